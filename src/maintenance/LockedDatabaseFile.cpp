#include "LockedDatabaseFile.h"

#include "DbError.h"
#include "EngineHandle.h"
#include "FileIo.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zanvoro {
namespace {

constexpr qint64 kBlock = qint64{4} << 20;

// A descriptor of the file at path that the engine holds open for reading, or -1. While any
// connection of this process holds a lock on the file, the engine closes none of its descriptors
// of it (it puts off closing them until the last lock is released, since closing would drop the
// locks), so one found while the read lock is held stays valid until the lock is released.
int engineDescriptor(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return -1;
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files);
    for (const QString& entry : entries) {
        bool number = false;
        const int fd = entry.toInt(&number);
        struct stat held {};
        if (!number || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_dev != file.st_dev ||
            held.st_ino != file.st_ino)
            continue;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) != O_WRONLY)
            return fd;
    }
    return -1;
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
    m_descriptor = engineDescriptor(path);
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
    if (!copyInKernel(out, total))
        copyThroughEngine(out, total);
}

// The kernel copies from the engine's descriptor, at offsets of its own (the descriptor's position
// is left alone); false when it cannot copy between these files.
bool LockedDatabaseFile::copyInKernel(int out, qint64 total) const {
    if (m_descriptor < 0)
        return false;
    loff_t offset = 0;
    while (offset < total) {
        const ssize_t n = ::copy_file_range(m_descriptor, &offset, out, nullptr,
                                            static_cast<std::size_t>(total - offset), 0);
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && offset == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return false;
        if (n == 0)
            throw DbError(QStringLiteral("The database file ended before its size"));
        FileIo::fail(QStringLiteral("Cannot copy the database file"));
    }
    return true;
}

void LockedDatabaseFile::copyThroughEngine(int out, qint64 total) const {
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
