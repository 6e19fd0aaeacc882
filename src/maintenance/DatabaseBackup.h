#pragma once

#include <QString>

namespace zanvoro {

// Copies the card database to a backup archive: the archive is the database file byte for byte,
// taken under a read lock, so it is always one whole consistent database.
class DatabaseBackup {
public:
    // Writes the archive beside its destination under a temporary name and renames it over the
    // destination when complete, so a failed copy leaves an earlier archive there as it was. The
    // archive is readable by its owner alone. Temporary files of an earlier backup to the same name
    // that was stopped halfway are removed. Raises AppError (DbError for the engine's errors).
    static void copy(const QString& databasePath, const QString& archivePath);
};

} // namespace zanvoro
