/*
 * Wraps POSIX file calls so that each failure raises AppError carrying strerror(errno). The calls
 * cover copying between descriptors, writing, renaming, linking, removing, syncing a directory and
 * comparing two paths. copyAll() tries the kernel's copy_file_range first and falls back to a 1
 * MiB read/write loop, and writeAll() keeps going after short writes. A process-wide atomic lets
 * tests make syncDirectoryOf() fail with an error they choose.
 */
#include "FileIo.h"

#include "AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zanvoro {
namespace {

// Zero lets directory syncs run; any other value is the errno they report instead.
std::atomic<int> directorySyncFailure{0};

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The kernel copies between the two files itself where it can; false when it cannot for these files.
bool copyInKernel(int in, int out) {
    bool copiedAny = false;
    for (;;) {
        // Each call asks for up to 1 GiB (1 << 30 bytes), and the loop repeats until a call
        // returns 0 at the end of the file.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0) {
            copiedAny = true;
            continue;
        }
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A refusal before any byte is copied, such as EXDEV across file systems, falls back to
        // the read/write loop; once bytes have been copied, any error raises.
        if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return false;
        FileIo::fail(QStringLiteral("Cannot copy the file"));
    }
}

} // namespace

void FileIo::fail(const QString& text) {
    throw AppError(text + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

void FileIo::writeAll(int out, const char* data, qint64 size) {
    while (size > 0) {
        // write() may take fewer bytes than asked, so the pointer and count advance by what it
        // took and the loop writes the rest.
        const ssize_t n = ::write(out, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Cannot write the file"));
        }
        data += n;
        size -= n;
    }
}

void FileIo::copyAll(int in, int out) {
    if (copyInKernel(in, out))
        return;
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Cannot read the file"));
        }
        writeAll(out, buffer.data(), n);
    }
}

void FileIo::copyFile(const QString& source, int out) {
    const int in = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(source)));
    // The input descriptor is closed on both paths, so a failed copy does not leak it.
    try {
        copyAll(in, out);
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

void FileIo::rename(const QString& from, const QString& to) {
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        fail(QStringLiteral("Cannot rename %1 to %2")
                 .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
}

bool FileIo::hardLink(const QString& from, const QString& to) {
    return ::link(native(from).constData(), native(to).constData()) == 0;
}

void FileIo::remove(const QString& path) {
    // A file that is already missing (ENOENT) counts as removed.
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot remove %1").arg(QDir::toNativeSeparators(path)));
}

void FileIo::syncDirectoryOf(const QString& path) {
    const int dir =
        ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        fail(QStringLiteral("Cannot open the directory of %1").arg(QDir::toNativeSeparators(path)));
    const int injected = directorySyncFailure.load();
    const int result = injected != 0 ? -1 : ::fsync(dir);
    // errno is saved before close(), which may change it, and then restored so that fail() reports
    // the fsync's reason.
    const int error = injected != 0 ? injected : errno;
    ::close(dir);
    errno = error;
    if (result != 0)
        fail(QStringLiteral("Cannot store the directory of %1").arg(QDir::toNativeSeparators(path)));
}

void FileIo::failDirectorySyncs(int error) {
    directorySyncFailure.store(error);
}

bool FileIo::sameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    // Equal device and inode numbers mean one file, so two hard links to the same file compare
    // equal.
    return ::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace zanvoro
