/*
 * Implements a backup's two steps: copying the connection's database file to the archive path,
 * then logging that path, dated now, as the last backup.
 */
#include "BackupRun.h"

#include "DatabaseBackup.h"
#include "DbConnection.h"
#include "SqlDataset.h"

namespace zanvoro {

BackupRun::BackupRun(DbConnection& database, QString archivePath)
    : m_database(database)
    , m_archivePath(std::move(archivePath)) {}

void BackupRun::copy() {
    DatabaseBackup::copy(m_database.filePath(), m_archivePath);
}

void BackupRun::log() {
    SqlDataset query(m_database);
    BackupLog::write(query, {BackupLog::now(), m_archivePath});
}

} // namespace zanvoro
