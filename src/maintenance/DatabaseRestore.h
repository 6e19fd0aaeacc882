#pragma once

#include "CardDatabase.h"

#include <QString>

namespace zanvoro {

class TDM;

// Makes a backup archive the live card database again. Checking the archive and putting it in
// place are separate steps, so that a file can be prepared (converted, say) between the two.
class DatabaseRestore {
public:
    // Raises AppError unless the file at path is a card database: the engine opens it, and it holds
    // the six tables of the card database. The file is only read.
    static void checkCardDatabase(const QString& path);

    // Puts a copy of source in place of the database file of dm, through dm's replacement of the
    // file (which stops its readers and opens conn again). On any failure the previous database is
    // in force again and conn is open on it; raises AppError.
    static void putInPlace(TDM& dm, const QString& source);

    // The file steps of putInPlace, while no connection of the program has the file open:
    //  - a rollback journal a crash left beside the file is rolled back into the file it belongs
    //    to (or, when that cannot be done, kept with it), so it is never applied to the restored
    //    database;
    //  - the copy is written under a temporary name beside the file (readable by its owner alone)
    //    and flushed to disk;
    //  - the file it replaces is renamed to <file>.bak (one generation), a file of its own;
    //  - the copy is renamed into place, and the engine must be able to open it.
    // On any failure the previous file is back under its name; raises AppError.
    static void replaceFile(const QString& databasePath, const QString& source);

    static QString keptPath(const QString& databasePath) { return CardDatabase::keptPath(databasePath); }
    static QString journalPath(const QString& databasePath) {
        return CardDatabase::journalPath(databasePath);
    }
};

} // namespace zanvoro
