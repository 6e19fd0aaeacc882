#pragma once

#include <QString>

namespace zanvoro {

// An exclusive lock on the folder that holds a file, taken while the file is being replaced there.
// Another copy of the program that starts meanwhile sees it held and leaves the folder alone,
// instead of taking the replacement under way for what a killed one left behind. Advisory: only
// this program asks for it.
class FolderLock {
public:
    enum class Wait { UntilFree, Never };

    // Takes the lock on the folder of filePath. With Wait::Never, held() is false when another
    // process holds it. A folder that cannot be opened is not locked (held() false).
    FolderLock(const QString& filePath, Wait wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace zanvoro
