#pragma once

#include <QtGlobal>

namespace zanvoro::test {

// A disk that is (nearly) full, as the engine meets it. The first FullDisk registers a file system
// layer over the engine's default one and makes it the default, for the engine's own interface and
// for QtSql's connections alike (both use the one system library); connections opened before that
// keep the layer they were opened with, so open (or close and reopen) them after.
//
// While a FullDisk lives, files may grow by `room` bytes in all; a write that would take more
// fails as on a full disk (SQLITE_FULL: "database or disk is full"). Overwriting bytes a file
// already has takes no room, and truncating or deleting a file gives its bytes back, as on a real
// disk. When it is destroyed, writes take no room again.
class FullDisk {
public:
    explicit FullDisk(qint64 room);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Registers the layer (once per process) without limiting anything.
    static void install();
    // Whether a write has been refused since this FullDisk was made.
    static bool refusedAny();
};

} // namespace zanvoro::test
