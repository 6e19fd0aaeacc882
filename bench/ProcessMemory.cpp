/*
 * Reads one field of /proc/self/status and converts its kilobytes to MB.
 */
#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>

namespace zanvoro::bench {

double ProcessMemory::residentMb() {
    return statusFieldMb("VmRSS:");
}

double ProcessMemory::peakResidentMb() {
    return statusFieldMb("VmHWM:");
}

double ProcessMemory::statusFieldMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray name(field);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith(name))
            continue;
        // "VmRSS:     12345 kB"
        const QByteArray kilobytes = line.mid(name.size()).trimmed().split(' ').value(0);
        // For example, 12345 kB gives about 12.06 MB. Both functions return -1 when the file
        // cannot be read or the field is absent.
        return kilobytes.toDouble() / 1024.0;
    }
    return -1.0;
}

} // namespace zanvoro::bench
