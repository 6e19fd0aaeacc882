/*
 * Wraps the engine's default file-system layer in a pass-through layer that counts how far files
 * grow, and refuses growth past a budget with SQLITE_FULL. Each file the layer opens holds a small
 * header followed by the engine's own file, and every file method forwards to that inner file.
 * Only write, truncate and delete touch the shared budget in room. install registers the layer
 * once and makes it the default; the FullDisk constructor sets a budget and turns the limit on,
 * the destructor turns it off, and refusedAny reports whether any growth was turned down in
 * between.
 */
#include "FullDisk.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>

namespace zanvoro::test {
namespace {

// The one budget shared by every file of the layer, on any thread; each member is read and changed
// only while mutex is held. While limited is false, any growth is allowed and left does not move.
struct Room {
    std::mutex mutex;
    bool limited = false;
    qint64 left = 0;
    bool refused = false;

    // Takes bytes of room; false (and nothing taken) when there are not enough left.
    bool take(qint64 bytes) {
        const std::lock_guard lock(mutex);
        // Zero or negative growth (an overwrite inside the file, or a shrink) takes nothing and
        // always succeeds.
        if (!limited || bytes <= 0)
            return true;
        // The refusal takes nothing. For example, with 100 bytes left, take(150) fails and 100
        // stay left. refused stays set until the next FullDisk constructor clears it.
        if (bytes > left) {
            refused = true;
            return false;
        }
        left -= bytes;
        return true;
    }
    // While the budget is off, freed bytes are dropped, so the next FullDisk starts from exactly
    // the room it is given.
    void giveBack(qint64 bytes) {
        const std::lock_guard lock(mutex);
        if (limited && bytes > 0)
            left += bytes;
    }
};

Room room;
// Set by install; every forwarding function below relies on install having run before the first
// open.
sqlite3_vfs* engine = nullptr; // the engine's own default layer
sqlite3_vfs layer;

// A file of the layer: its own header, then the engine's file in the space the layer asked for.
struct LayerFile {
    sqlite3_file base;
    // The engine's file starts right after the header, in the extra space that szOsFile in install
    // reserves.
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* innerOf(sqlite3_file* file) {
    return reinterpret_cast<LayerFile*>(file)->inner();
}

// A failed size query counts as size zero, so growth is then measured from the file's start.
qint64 sizeOf(sqlite3_file* inner) {
    sqlite3_int64 size = 0;
    return inner->pMethods->xFileSize(inner, &size) == SQLITE_OK ? size : 0;
}

int fileClose(sqlite3_file* file) {
    return innerOf(file)->pMethods->xClose(innerOf(file));
}
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return innerOf(file)->pMethods->xRead(innerOf(file), buffer, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* inner = innerOf(file);
    // Growth is the number of bytes past the current end, and any gap before offset counts too.
    // For a 4096-byte file, a write of 1024 at offset 4096 grows it by 1024, while the same write
    // at offset 0 gives -3072 and takes nothing.
    const qint64 growth = offset + amount - sizeOf(inner);
    if (!room.take(growth))
        return SQLITE_FULL;
    return inner->pMethods->xWrite(inner, buffer, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* inner = innerOf(file);
    const qint64 before = sizeOf(inner);
    // Growing by truncation takes room like a write does; shrinking passes a negative amount,
    // which take lets through.
    if (!room.take(size - before))
        return SQLITE_FULL;
    const int rc = inner->pMethods->xTruncate(inner, size);
    // Bytes are returned only once the engine has actually shrunk the file. Going from 8192 to
    // 4096 gives 4096 back; after a growth the difference is negative and giveBack ignores it.
    if (rc == SQLITE_OK)
        room.giveBack(before - size);
    return rc;
}
int fileSync(sqlite3_file* file, int flags) {
    return innerOf(file)->pMethods->xSync(innerOf(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return innerOf(file)->pMethods->xFileSize(innerOf(file), size);
}
int fileLock(sqlite3_file* file, int level) {
    return innerOf(file)->pMethods->xLock(innerOf(file), level);
}
int fileUnlock(sqlite3_file* file, int level) {
    return innerOf(file)->pMethods->xUnlock(innerOf(file), level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
    return innerOf(file)->pMethods->xCheckReservedLock(innerOf(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
    return innerOf(file)->pMethods->xFileControl(innerOf(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) {
    return innerOf(file)->pMethods->xSectorSize(innerOf(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    return innerOf(file)->pMethods->xDeviceCharacteristics(innerOf(file));
}
int fileShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return innerOf(file)->pMethods->xShmMap(innerOf(file), page, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return innerOf(file)->pMethods->xShmLock(innerOf(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    innerOf(file)->pMethods->xShmBarrier(innerOf(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return innerOf(file)->pMethods->xShmUnmap(innerOf(file), deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return innerOf(file)->pMethods->xFetch(innerOf(file), offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return innerOf(file)->pMethods->xUnfetch(innerOf(file), offset, page);
}

// One table of methods per version the engine's file gives, so that the engine never calls a
// method the file under it does not have.
sqlite3_io_methods methodsFor(int version) {
    // Zero-initialised, so the methods a lower version lacks stay null.
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = fileClose;
    methods.xRead = fileRead;
    methods.xWrite = fileWrite;
    methods.xTruncate = fileTruncate;
    methods.xSync = fileSync;
    methods.xFileSize = fileSize;
    methods.xLock = fileLock;
    methods.xUnlock = fileUnlock;
    methods.xCheckReservedLock = fileCheckReservedLock;
    methods.xFileControl = fileControl;
    methods.xSectorSize = fileSectorSize;
    methods.xDeviceCharacteristics = fileDeviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = fileShmMap;
        methods.xShmLock = fileShmLock;
        methods.xShmBarrier = fileShmBarrier;
        methods.xShmUnmap = fileShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = fileFetch;
        methods.xUnfetch = fileUnfetch;
    }
    return methods;
}

// Indexed by version minus one and built once at static initialisation, so the pointers handed to
// files stay valid for the whole process.
const sqlite3_io_methods methodsByVersion[] = {methodsFor(1), methodsFor(2), methodsFor(3)};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* own = reinterpret_cast<LayerFile*>(file);
    // The engine calls xClose only on a file whose pMethods is not null, so the layer file gets
    // methods only if the inner open produced some.
    own->base.pMethods = nullptr;
    const int rc = engine->xOpen(engine, name, own->inner(), flags, outFlags);
    const sqlite3_io_methods* inner = own->inner()->pMethods;
    if (inner != nullptr)
        own->base.pMethods = &methodsByVersion[std::min(std::max(inner->iVersion, 1), 3) - 1];
    return rc;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat status {};
    // The size is read before the delete, while the file still exists; a file that cannot be
    // stat'd gives nothing back.
    const qint64 size = ::stat(name, &status) == 0 ? status.st_size : 0;
    const int rc = engine->xDelete(engine, name, syncDir);
    if (rc == SQLITE_OK)
        room.giveBack(size);
    return rc;
}

// The remaining layer functions pass straight to the engine's default layer.
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return engine->xAccess(engine, name, flags, out);
}
int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return engine->xFullPathname(engine, name, size, out);
}
void* layerDlOpen(sqlite3_vfs*, const char* name) {
    return engine->xDlOpen(engine, name);
}
void layerDlError(sqlite3_vfs*, int size, char* out) {
    engine->xDlError(engine, size, out);
}
void (*layerDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return engine->xDlSym(engine, handle, symbol);
}
void layerDlClose(sqlite3_vfs*, void* handle) {
    engine->xDlClose(engine, handle);
}
int layerRandomness(sqlite3_vfs*, int size, char* out) {
    return engine->xRandomness(engine, size, out);
}
int layerSleep(sqlite3_vfs*, int microseconds) {
    return engine->xSleep(engine, microseconds);
}
int layerCurrentTime(sqlite3_vfs*, double* out) {
    return engine->xCurrentTime(engine, out);
}
int layerGetLastError(sqlite3_vfs*, int size, char* out) {
    return engine->xGetLastError(engine, size, out);
}
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return engine->xCurrentTimeInt64(engine, out);
}

} // namespace

void FullDisk::install() {
    static std::once_flag once;
    // call_once makes sure that FullDisks created at the same time on several threads register the
    // layer only once.
    std::call_once(once, [] {
        // Initialising first ensures that sqlite3_vfs_find(nullptr) returns the engine's default
        // layer.
        sqlite3_initialize();
        engine = sqlite3_vfs_find(nullptr);
        layer = sqlite3_vfs{};
        layer.iVersion = 2;
        // The engine allocates this many bytes for each open file, which covers the LayerFile
        // header plus the engine's own file.
        layer.szOsFile = int(sizeof(LayerFile)) + engine->szOsFile;
        layer.mxPathname = engine->mxPathname;
        layer.zName = "zanvoro-full-disk";
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        layer.xDlOpen = layerDlOpen;
        layer.xDlError = layerDlError;
        layer.xDlSym = layerDlSym;
        layer.xDlClose = layerDlClose;
        layer.xRandomness = layerRandomness;
        layer.xSleep = layerSleep;
        layer.xCurrentTime = layerCurrentTime;
        layer.xGetLastError = layerGetLastError;
        layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
        // The 1 makes the layer the default, so connections opened from now on use it.
        sqlite3_vfs_register(&layer, 1);
    });
}

// Each new FullDisk overwrites the budget and clears refused, so when FullDisks overlap, the
// latest one sets the limit.
FullDisk::FullDisk(qint64 bytes) {
    install();
    const std::lock_guard lock(room.mutex);
    room.limited = true;
    room.left = bytes;
    room.refused = false;
}

// Only the limit is lifted; refused is kept, so refusedAny still answers after the disk is gone.
FullDisk::~FullDisk() {
    const std::lock_guard lock(room.mutex);
    room.limited = false;
}

bool FullDisk::refusedAny() {
    const std::lock_guard lock(room.mutex);
    return room.refused;
}

} // namespace zanvoro::test
