#pragma once

#include <QString>
#include <QStringList>

namespace zanvoro {

// A new file written under a temporary name beside its target and renamed over the target once it
// is complete and on disk: the target is always either the file it was or the whole new one. The
// new file is readable and writable by its owner alone. A file never committed is removed.
class ReplacingFile {
public:
    // The temporary files of target a write killed before its commit left: <target>.part-XXXXXX.
    static QStringList leftoversOf(const QString& target);
    // Removes them; one that cannot be removed goes to the log.
    static void removeLeftoversOf(const QString& target);

    // Creates the temporary file; raises AppError with the system's reason.
    explicit ReplacingFile(QString target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The temporary file, open for writing.
    int descriptor() const { return m_fd; }
    const QString& temporaryPath() const { return m_temporary; }
    // Flushes what was written so far to disk; raises AppError.
    void flush();
    // Flushes the file to disk and renames it over the target; raises AppError when the target is
    // still what it was. Once the rename is done the new file is in force: a failure to make the
    // rename itself durable goes to the log, and the commit stands.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    int m_fd = -1;
};

} // namespace zanvoro
