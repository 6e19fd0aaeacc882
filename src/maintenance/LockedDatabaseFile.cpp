#include "LockedDatabaseFile.h"

#include "DbError.h"
#include "FileIo.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace zanvoro {
namespace {

constexpr qint64 kBlock = qint64{4} << 20;

sqlite3* engineHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The database driver gives no engine handle"));
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

LockedDatabaseFile::LockedDatabaseFile(const QString& path)
    : m_connection(path) {
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        throw DbError::fromSql(db.lastError());
    // The first read of a deferred transaction takes the shared lock, and the transaction keeps it
    // until it ends.
    QSqlQuery read(db);
    if (!read.exec(QStringLiteral("select count(*) from sqlite_master")) || !read.next())
        throw DbError::fromSql(read.lastError());
    read.finish();
    sqlite3* handle = engineHandle(db);
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file ||
        !m_file->pMethods)
        throw DbError(QStringLiteral("The database file cannot be read"));
}

LockedDatabaseFile::~LockedDatabaseFile() {
    if (m_connection.isOpen())
        m_connection.database().rollback();
}

qint64 LockedDatabaseFile::size() const {
    sqlite3_int64 size = 0;
    if (m_file->pMethods->xFileSize(m_file, &size) != SQLITE_OK)
        throw DbError(QStringLiteral("The size of the database file cannot be read"));
    return size;
}

void LockedDatabaseFile::copyTo(int out) const {
    const qint64 total = size();
    std::vector<char> buffer(static_cast<std::size_t>(std::min(total, kBlock)));
    for (qint64 offset = 0; offset < total;) {
        const int n = static_cast<int>(std::min(total - offset, kBlock));
        if (m_file->pMethods->xRead(m_file, buffer.data(), n, offset) != SQLITE_OK)
            throw DbError(QStringLiteral("The database file cannot be read"));
        FileIo::writeAll(out, buffer.data(), n);
        offset += n;
    }
}

} // namespace zanvoro
