/*
 * Opens the folder that holds a file and takes an exclusive flock on it, waiting or not as asked.
 * The lock lasts until the destructor closes the descriptor.
 */
#include "FolderLock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zanvoro {

FolderLock::FolderLock(const QString& filePath, Wait wait) {
    m_fd = ::open(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    const int operation = wait == Wait::UntilFree ? LOCK_EX : LOCK_EX | LOCK_NB;
    int result = 0;
    // A call interrupted by a signal (EINTR) is retried.
    do
        result = ::flock(m_fd, operation);
    while (result != 0 && errno == EINTR);
    m_held = result == 0;
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace zanvoro
