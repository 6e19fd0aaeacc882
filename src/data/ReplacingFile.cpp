/*
 * Writes a file safely over an old one: the constructor creates <target>.part-XXXXXX with mkstemp
 * and keeps its descriptor, and the caller writes through descriptor(). commit syncs the data,
 * renames the file over the target and gives up the descriptor. The destructor deletes the
 * temporary file whenever commit did not get through the rename, even when commit itself raised.
 * leftoversOf finds such files left behind by a process that died before either ran.
 */
#include "ReplacingFile.h"

#include "AppError.h"
#include "FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdlib>
#include <unistd.h>

namespace zanvoro {

QStringList ReplacingFile::leftoversOf(const QString& target) {
    // The name mkstemp gives: the pattern's six X replaced by letters and digits.
    const QFileInfo info(target);
    // The file name is escaped so its dots match only dots, and anchoring makes the whole name
    // match, so a longer name such as "a.db.part-abc1234" is not taken.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.part-[A-Za-z0-9]{6}")));
    QStringList found;
    const QDir folder = info.absoluteDir();
    // Hidden is included so temporary files of a target whose name starts with a dot are found as
    // well.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (pattern.match(name).hasMatch())
            found.append(folder.filePath(name));
    return found;
}

void ReplacingFile::removeLeftoversOf(const QString& target) {
    // Each leftover is tried on its own, so one that cannot be removed does not stop the rest.
    for (const QString& leftover : leftoversOf(target)) {
        try {
            FileIo::remove(leftover);
        } catch (const AppError& error) {
            qWarning("%s", qUtf8Printable(error.message()));
        }
    }
}

ReplacingFile::ReplacingFile(QString target)
    : m_target(std::move(target)) {
    // mkstemp makes the file with mode 0600.
    QByteArray pattern = QFile::encodeName(m_target) + ".part-XXXXXX";
    // mkstemp writes the six letters into pattern's own bytes, which is why the temporary name is
    // decoded from pattern only after the call.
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

void ReplacingFile::flush() {
    if (::fsync(m_fd) != 0)
        FileIo::fail(QStringLiteral("Cannot store %1").arg(QDir::toNativeSeparators(m_target)));
}

void ReplacingFile::commit() {
    // The data is synced before the rename, so the target never names a file whose contents are
    // not yet on disk.
    flush();
    FileIo::rename(m_temporary, m_target);
    ::close(m_fd);
    // m_fd is set to -1 only after the rename succeeded, so a raising rename leaves the destructor
    // to delete the temporary file, while after it the destructor leaves alone the path that is
    // now the target.
    m_fd = -1;
    try {
        FileIo::syncDirectoryOf(m_target);
    } catch (const AppError& error) {
        qWarning("%s is in place, but its folder was not flushed: %s",
                 qUtf8Printable(QDir::toNativeSeparators(m_target)), qUtf8Printable(error.message()));
    }
}

} // namespace zanvoro
