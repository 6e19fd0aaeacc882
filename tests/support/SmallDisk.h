#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zanvoro::test {

// A folder on a disk of its own that holds only `bytes` bytes (a tmpfs mounted on a temporary
// folder), for what a full disk does to a write. Mounting needs root: `mounted()` says whether it
// worked and `reason()` why not. Unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Writes a file of filler until the disk is full, then frees `room` bytes of it.
    void fill(qint64 room = 0) const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

} // namespace zanvoro::test
