/*
 * Wraps SQLite's default file system and turns its calls into marks on a shared page.
 * installFlushWatch registers a copy whose xOpen puts a WatchedFile in front of the real file, so
 * later calls pass through kMethods. xWrite notes writes to the WAL and xShmLock reports granted
 * lock changes; lockChanged joins the two to recognise a commit and, if asked, kill the process
 * there. Rowids take a separate path, from an update hook into gRows until takeRowsWritten empties
 * it. The state is global, so the install must come before the first connection opens.
 */
#include "tests/durability/player/flush_watch_vfs.hpp"

#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill is POSIX, declared here
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include <sqlite3.h>

namespace durability {

namespace {

// The WAL's lock slots in the -shm file, as its file format fixes them.
constexpr int kWriteLock = 0;
constexpr int kCheckpointLock = 1;

// SQLite hands out this memory as a plain sqlite3_file, so base must stay the first member for the
// casts to hold.
struct WatchedFile {
    sqlite3_file base;   // its pMethods is kMethods
    sqlite3_file* real;  // the default file system's file, right behind this struct
    bool wal;
};
static_assert(sizeof(WatchedFile) % 8 == 0, "the real file follows the struct and needs 8-byte alignment");

// Null until the install, which also uses it to refuse a second call.
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
FlushWatch* gWatch = nullptr;
CrashPoints gCrash;
std::uint32_t gInputCommits = 0;
std::uint32_t gJournalDeletes = 0;
// Set by a write to the -wal file inside the current write transaction. One connection
// writes at a time (the write lock), so one flag serves every file.
bool gWalWritten = false;

// The hook runs on whichever thread executes the write, so gRows needs the lock.
std::mutex gRowsMutex;
std::vector<std::int64_t> gRows;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->real; }

// Keeps the rowid alone, without its table: the same rowid in two tables counts as one row later.
void rowWritten(void*, int, const char*, const char*, sqlite3_int64 rowid) {
    const std::lock_guard lock(gRowsMutex);
    gRows.push_back(rowid);
}

// SQLite runs this while opening a connection; a result other than SQLITE_OK would make the open
// fail.
int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, rowWritten, nullptr);
    return SQLITE_OK;
}

// Shared locks belong to readers and are ignored. The times are stamped even for a transaction
// that writes nothing, and Player::acknowledge sends them on as the flush's begin and end.
void lockChanged(int offset, int n, int flags) {
    const bool exclusive = (flags & SQLITE_SHM_EXCLUSIVE) != 0;
    const bool locking = (flags & SQLITE_SHM_LOCK) != 0;
    if (!exclusive) return;
    if (offset == kWriteLock) {
        if (locking) {
            gWalWritten = false;
            gWatch->lockedAtNs = monotonicNs();
            gWatch->writeLock = 1;
            return;
        }
        gWatch->writeLock = 0;
        gWatch->unlockedAtNs = monotonicNs();
        if (!gWalWritten) return;
        gWalWritten = false;
        // The stage is tested first, so commits inside a frame do not advance the count. With
        // afterInputCommit 2, a click's commit makes it 1, a frame's flush leaves it at 1, and the
        // next click's commit makes it 2 and kills. The count is at least 1 when compared, so 0
        // does not match.
        if (gWatch->stage == FlushWatch::kBetweenFrames && ++gInputCommits == gCrash.afterInputCommit)
            kill(getpid(), SIGKILL);
    } else if (offset == kCheckpointLock && n == 1) {
        // WAL recovery can lock a range starting at this slot; n == 1 keeps that from being marked
        // as a checkpoint.
        gWatch->checkpoint = locking ? 1 : 0;
    }
}

// [SECTION] The file's methods: forward, and mark

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}
// The mark surrounds the real write, so a kill during it leaves walWrite at 1. A failed write
// clears the mark but does not count towards a commit.
int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    const bool wal = reinterpret_cast<WatchedFile*>(f)->wal;
    if (wal) gWatch->walWrite = 1;
    const int rc = real(f)->pMethods->xWrite(real(f), buf, amount, offset);
    if (wal) {
        gWatch->walWrite = 0;
        if (rc == SQLITE_OK) gWalWritten = true;
    }
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
// Marks follow the real call: a refused lock changes nothing, and a release is marked just after
// it happened.
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const int rc = real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    if (rc == SQLITE_OK) lockChanged(offset, n, flags);
    return rc;
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* at) {
    return real(f)->pMethods->xUnfetch(real(f), offset, at);
}

// The order is that of sqlite3_io_methods, and version 3 tells SQLite that the shared-memory and
// fetch methods exist.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* watched = reinterpret_cast<WatchedFile*>(file);
    watched->real = reinterpret_cast<sqlite3_file*>(watched + 1);
    watched->wal = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = gReal->xOpen(gReal, name, watched->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even when the open failed.
    if (watched->real->pMethods == nullptr) {
        watched->base.pMethods = nullptr;
        return rc;
    }
    // The forwarders call version 3 methods unchecked, so an older file is refused. It is closed
    // here because null methods tell SQLite there is nothing to close.
    if (watched->real->pMethods->iVersion < 3) {
        watched->real->pMethods->xClose(watched->real);
        watched->base.pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    watched->base.pMethods = &kMethods;
    return rc;
}

// The kill comes before the delete, so the journal stays on disk for the next open to roll back
// from.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const std::string_view path(name);
    if (path.ends_with("-journal") && ++gJournalDeletes == gCrash.beforeJournalDelete)
        kill(getpid(), SIGKILL);
    return gReal->xDelete(gReal, name, syncDir);
}

}  // namespace

void installFlushWatch(FlushWatch& watch, CrashPoints crashPoints) {
    if (gReal) throw std::logic_error("the flush watch is installed once per process");
    // The callbacks use gWatch unchecked, so it is set before registration; the page must stay
    // mapped while connections live.
    gWatch = &watch;
    gCrash = crashPoints;
    if (sqlite3_initialize() != SQLITE_OK) throw std::runtime_error("SQLite does not start");
    gReal = sqlite3_vfs_find(nullptr);
    if (!gReal) throw std::runtime_error("SQLite has no default file system");
    // Everything but the open is the default file system's own: the copy keeps its app data.
    gVfs = *gReal;
    gVfs.pNext = nullptr;
    gVfs.zName = "durability-watch";
    // SQLite allocates this many bytes per file: the wrapper, 24 bytes on a 64-bit platform, then
    // the real file's own size.
    gVfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + gReal->szOsFile;
    gVfs.xOpen = xOpen;
    gVfs.xDelete = xDelete;
    if (sqlite3_vfs_register(&gVfs, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the flush watch");
    if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection)) != SQLITE_OK)
        throw std::runtime_error("cannot watch the connections' writes");
}

// Sorting happens after the swap, outside the lock. Writes to rows 7, 3, 7 come back as 3, 7;
// acknowledge relies on this when it tests for a single row.
std::vector<std::int64_t> takeRowsWritten() {
    std::vector<std::int64_t> rows;
    {
        const std::lock_guard lock(gRowsMutex);
        rows.swap(gRows);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace durability
