#pragma once

#include "BackupLog.h"

#include <QString>

namespace zanvoro {

class DbConnection;

// One backup of the card database: the archive written, then logged as the last backup in the
// database itself. The two steps can be run apart, so that the user is told of the archive before
// the log is written, and an archive stays when its log cannot be written.
class BackupRun {
public:
    // database is the connection the log is written through; its file is what is copied.
    BackupRun(DbConnection& database, QString archivePath);

    // Writes the archive (see DatabaseBackup::copy). Raises AppError (DbError for the engine's).
    void copy();
    // Logs the archive as the last backup, dated now. Raises DbError.
    void log();
    // Both, in that order.
    void run() {
        copy();
        log();
    }

private:
    DbConnection& m_database;
    QString m_archivePath;
};

} // namespace zanvoro
