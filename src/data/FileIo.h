#pragma once

#include <QString>

namespace zanvoro {

// Plain file operations that raise AppError with the system's reason instead of returning codes.
class FileIo {
public:
    // Copies everything from the descriptor in (from where it stands) to out.
    static void copyAll(int in, int out);
    // Copies the whole file at source to out.
    static void copyFile(const QString& source, int out);
    static void writeAll(int out, const char* data, qint64 size);
    // Renames from over to, replacing a file at to.
    static void rename(const QString& from, const QString& to);
    // Gives the file at from a second name, to; false where the file system cannot.
    static bool hardLink(const QString& from, const QString& to);
    // Removes the file if there is one.
    static void remove(const QString& path);
    // Makes the names in the directory of path durable.
    static void syncDirectoryOf(const QString& path);
    // Whether the two paths name the same file (false when either is missing).
    static bool sameFile(const QString& a, const QString& b);
    // Raises AppError with the text, a colon and the reason of errno.
    [[noreturn]] static void fail(const QString& text);

    // For tests: from now on syncDirectoryOf fails with the system error given (0: it works again).
    static void failDirectorySyncs(int error);
};

} // namespace zanvoro
