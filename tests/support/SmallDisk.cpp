/*
 * Mounts a tmpfs of the given size over the temporary folder, so writes there meet a disk that is
 * really full. fill writes filler until the disk refuses more, then trims the filler to leave the
 * asked-for room.
 */
#include "SmallDisk.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace zanvoro::test {

SmallDisk::SmallDisk(qint64 bytes) {
    // Without root no mount is tried; mounted() stays false and reason() says why.
    if (::geteuid() != 0) {
        m_reason = QStringLiteral("mounting a small disk (tmpfs) needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts lazily, so the unmount goes ahead even if files on the disk are still
    // open.
    if (m_mounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

void SmallDisk::fill(qint64 room) const {
    const QString filler = file(QStringLiteral("filler"));
    QFile out(filler);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    // The file is opened unbuffered, so each write reaches the disk at once, and a short write
    // shows that the disk is full.
    while (out.write(block) == block.size()) {
    }
    // A last part block: the disk is full to the byte.
    while (out.write(block.constData(), 1) == 1) {
    }
    // For example, room 4096 shortens the filler by 4096 bytes, but never to below zero length.
    out.resize(std::max<qint64>(0, out.size() - room));
}

} // namespace zanvoro::test
