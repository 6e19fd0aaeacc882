/*
 * Creates a unique temporary file beside the target and keeps its descriptor open for the writer.
 * commit flushes the file, renames it over the target, closes it and syncs the directory.
 */
#include "ReplacingFile.h"

#include "FileIo.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <unistd.h>

namespace zanvoro {

ReplacingFile::ReplacingFile(QString target)
    : m_target(std::move(target)) {
    // mkstemp makes the file with mode 0600.
    QByteArray pattern = QFile::encodeName(m_target) + ".part-XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        FileIo::fail(
            QStringLiteral("Cannot create a file beside %1").arg(QDir::toNativeSeparators(m_target)));
    m_temporary = QFile::decodeName(pattern);
}

ReplacingFile::~ReplacingFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_temporary).constData());
    }
}

void ReplacingFile::commit() {
    if (::fsync(m_fd) != 0)
        FileIo::fail(QStringLiteral("Cannot store %1").arg(QDir::toNativeSeparators(m_target)));
    FileIo::rename(m_temporary, m_target);
    ::close(m_fd);
    // Marks the file as committed, so the destructor neither closes nor removes it; if the rename
    // throws, the destructor still removes the temporary.
    m_fd = -1;
    FileIo::syncDirectoryOf(m_target);
}

} // namespace zanvoro
