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

    DbConnection conn;

private:
    QString m_appDir;
};

} // namespace zanvoro
