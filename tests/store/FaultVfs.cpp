/*
 * Puts a layer over SQLite's default VFS that forwards file calls, and fails them or kills the
 * process when the file matches the plan. Open places a FaultFile before the real file and records
 * the match; Read, Write and Truncate then consult the plan on each call. So the target must be
 * set before the save is opened, while read and write errors can be switched on later. The plan
 * and both VFS pointers are globals, so only one FaultVfs may live at a time, and its connections
 * must close before it goes.
 */
#include "store/FaultVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace ct::testing {

namespace {

FaultPlan g_plan;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// SQLite sees only the base, which must stay the first member for the casts between the two types
// to work.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool target;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }
bool Target(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->target; }

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (Target(f) && g_plan.readError) return g_plan.readError;
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (Target(f)) {
        // With killAtWrite = 2, writes 0 and 1 reach the file and the process dies before the
        // third. pause keeps the thread from going on until the signal lands.
        if (g_plan.killAtWrite >= 0 && g_plan.writes == g_plan.killAtWrite) {
            kill(getpid(), SIGKILL);
            pause();
        }
        // Counted before the error check, so failed writes count too.
        ++g_plan.writes;
        if (g_plan.writeError) return g_plan.writeError;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Target(f) && g_plan.writeError) return g_plan.writeError;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// No memory-mapped reads: they would slip past xRead.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // A null pointer with SQLITE_OK tells SQLite to use xRead instead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,        Close,  Read,      Write,   Truncate, Sync,       FileSize,          Lock,  Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch,    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FaultFile* f = reinterpret_cast<FaultFile*>(file);
    // Cleared first, so that after an injected open error SQLite does not call xClose on a file
    // that was never opened.
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Matching by prefix takes in sidecars: a target ending in save.db also matches save.db-wal.
    // Temporary files may have no name, and an empty target would otherwise match everything.
    f->target = name && !g_plan.target.empty() && std::strncmp(name, g_plan.target.c_str(), g_plan.target.size()) == 0;
    if (f->target && g_plan.openError) return g_plan.openError;
    int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite calls xClose only when pMethods is set.
        if (f->real->pMethods) f->base.pMethods = &kMethods;
        return rc;
    }
    f->base.pMethods = &kMethods;
    return rc;
}

} // namespace

FaultVfs::FaultVfs() {
    g_real = sqlite3_vfs_find(nullptr);
    g_plan = FaultPlan{};
    g_vfs = *g_real;
    g_vfs.zName = "ct-fault";
    // SQLite allocates this many bytes per file, leaving room for the real file right behind the
    // FaultFile.
    g_vfs.szOsFile = int(sizeof(FaultFile)) + g_real->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = Open;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs() {
    // Connections opened from now on get the real VFS, made the default again.
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
    g_plan = FaultPlan{};
}

FaultPlan& FaultVfs::plan() { return g_plan; }

} // namespace ct::testing
