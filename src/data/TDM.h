#pragma once

#include "CardChangeFeed.h"
#include "CardTextCopy.h"
#include "DbConnection.h"
#include "UndoRecorder.h"

#include <QList>
#include <QString>
#include <functional>

namespace zanvoro {

// The data module: owns the shared connection conn to the card database beside the program.
class TDM {
public:
    explicit TDM(QString appDir);

    // Finds (or, when there is none, creates) the card database and opens conn. First puts right
    // what a write stopped halfway left beside it (InterruptedWrites).
    // Raises DbError with the engine's message (AppError when a database a stopped restore left
    // under its kept name cannot be put back); conn then stays closed.
    void DataModuleCreate();
    QString databasePath() const { return conn.filePath(); }
    // The program's directory, where the database and the settings are kept.
    QString appDir() const { return m_appDir; }
    // Where the database is said to be: the program's directory, then "DataBase/NameCardV20.mdb",
    // spelled so whatever the letter case of the directory actually found.
    QString shownDatabasePath() const;

    // Puts another file in place of the database: stops every background reader of it (see
    // DatabaseReaders) and the reading of the quick search's copy, closes conn, runs swap, which
    // replaces the file at databasePath(), opens conn again and lets the readers start again; the
    // copy is read anew from the file then in place. When swap raises, it must have left the file
    // as it was: conn is opened on it again and the error goes on to the caller. Before
    // DataModuleCreate nothing is opened afterwards. Once swap has put a file in place, no earlier
    // action can be undone. Raises DbError when conn
    // cannot be opened on the file swap put in place.
    void replaceDatabaseFile(const std::function<void()>& swap);

    DbConnection conn;
    // Read from the file after DataModuleCreate, on a worker thread; kept equal to the file by
    // cardChanges.
    CardTextCopy cardText{conn};
    // Every change to the cards committed on conn, whoever made it.
    CardChangeFeed cardChanges{conn,
                               [this](const CardChangeFeed::Changes& changes) { applyCardChanges(changes); },
                               CardTextCopy::kMaxChangedCards};
    // The undo of the last destructive action on the cards (撤销).
    UndoRecorder undo{conn, cardChanges};

private:
    void applyCardChanges(const CardChangeFeed::Changes& changes);

    QString m_appDir;
    bool m_created = false; // DataModuleCreate has opened conn
};

} // namespace zanvoro
