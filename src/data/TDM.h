#pragma once

#include "DbConnection.h"

#include <QString>

namespace zanvoro {

// The data module: owns the shared connection conn to the card database beside the program.
class TDM {
public:
    explicit TDM(QString appDir);

    // Finds (or, when there is none, creates) the card database and opens conn.
    // Raises DbError with the engine's message; conn then stays closed.
    void DataModuleCreate();
    QString databasePath() const { return conn.filePath(); }
    // Where the database is said to be: the program's directory, then "DataBase/NameCardV20.mdb",
    // spelled so whatever the letter case of the directory actually found.
    QString shownDatabasePath() const;

    DbConnection conn;

private:
    QString m_appDir;
};

} // namespace zanvoro
