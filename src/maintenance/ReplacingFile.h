#pragma once

#include <QString>

namespace zanvoro {

// A new file written under a temporary name beside its target and renamed over the target once it
// is complete and on disk: the target is always either the file it was or the whole new one. The
// new file is readable and writable by its owner alone. A file never committed is removed.
class ReplacingFile {
public:
    // Creates the temporary file; raises AppError with the system's reason.
    explicit ReplacingFile(QString target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The temporary file, open for writing.
    int descriptor() const { return m_fd; }
    const QString& temporaryPath() const { return m_temporary; }
    // Flushes the file to disk and renames it over the target; raises AppError.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    int m_fd = -1;
};

} // namespace zanvoro
