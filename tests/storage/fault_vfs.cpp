/*
 * Wraps SQLite's default VFS so that tests can make a chosen write, sync or truncate fail, or let
 * the disk run full. The constructor registers the shim as the default, so a connection opened
 * afterwards without naming a VFS goes through it. xOpen places a header before the wrapped file's
 * own object, and the file callbacks find the shim and the wrapped file from it. Write, truncate
 * and sync first ask decide, and a write also asks reserve; the other calls are forwarded. Rules,
 * counters and file sizes are shared by all connections under one mutex. Connections must be
 * closed before the shim is destroyed.
 */
#include "tests/storage/fault_vfs.hpp"

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string_view>

#include <gtest/gtest.h>

namespace storagetest {

namespace {

size_t index(FileOp op) { return static_cast<size_t>(op); }

// What the default VFS itself answers when the system call behind `op` fails.
int naturalError(FileOp op) {
    // Used when a rule is armed with error 0, so SQLite sees the same extended code as from a real
    // failure of that call.
    switch (op) {
        case FileOp::Write:
            return SQLITE_IOERR_WRITE;
        case FileOp::Sync:
            return SQLITE_IOERR_FSYNC;
        case FileOp::Truncate:
            return SQLITE_IOERR_TRUNCATE;
    }
    return SQLITE_IOERR;
}

}  // namespace

// The shim's part of the block SQLite allocates per file. xOpen builds it with placement new, and
// xClose or a failed xOpen must run its destructor by hand: SQLite frees the block as raw bytes,
// which would leak the string.
struct FaultVfs::File {
    sqlite3_file file;  // first, so SQLite's pointer is ours; pMethods is the shim's
    FaultVfs* owner;
    FileKind kind;
    std::string name;  // empty for a temporary file, which no budget counts
};

namespace {

// SQLite hands xOpen a block of szOsFile bytes aligned for any scalar; the wrapped file
// lives after our header, at an offset that keeps that alignment.
constexpr size_t kHeaderBytes = (sizeof(FaultVfs::File) + alignof(std::max_align_t) - 1) /
                                alignof(std::max_align_t) * alignof(std::max_align_t);

FaultVfs::File* self(sqlite3_file* file) { return reinterpret_cast<FaultVfs::File*>(file); }
// Steps over the header with the same kHeaderBytes that szOsFile was enlarged by; the two must
// stay in step or the wrapped file would overrun the block.
sqlite3_file* inner(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHeaderBytes);
}
const sqlite3_io_methods& innerMethods(sqlite3_file* file) { return *inner(file)->pMethods; }

}  // namespace

// [SECTION] Set-up

FaultVfs::FaultVfs() {
    if (sqlite3_initialize() != SQLITE_OK) throw std::runtime_error("FaultVfs: sqlite3_initialize failed");
    // Must be looked up before the shim is registered, or it would find itself and forward every
    // call in a circle.
    base_ = sqlite3_vfs_find(nullptr);
    if (base_ == nullptr || std::string_view(base_->zName) == kName)
        throw std::runtime_error("FaultVfs: no default VFS to wrap, or one shim is already the default");

    // Everything but opening and deleting goes straight to the wrapped VFS.
    vfs_.iVersion = base_->iVersion < 3 ? base_->iVersion : 3;
    // SQLite allocates this many bytes for each file, so it has to cover the padded header and the
    // wrapped VFS's own object.
    vfs_.szOsFile = static_cast<int>(kHeaderBytes) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = kName;
    // The callbacks are plain functions, and this pointer is how they get back to the shim. SQLite
    // keeps the address of vfs_ too, so the object must stay where it is while registered.
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultVfs::xOpen;
    vfs_.xDelete = &FaultVfs::xDelete;
    // Each forwarder passes b and not v, because the wrapped VFS expects its own structure, with
    // its own pAppData, as first argument.
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xAccess(b, name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xFullPathname(b, name, n, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xDlOpen(b, name);
    };
    vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        b->xDlError(b, n, out);
    };
    vfs_.xDlSym = [](sqlite3_vfs* v, void* handle, const char* symbol) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xDlSym(b, handle, symbol);
    };
    vfs_.xDlClose = [](sqlite3_vfs* v, void* handle) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        b->xDlClose(b, handle);
    };
    vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xRandomness(b, n, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* v, int micros) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xSleep(b, micros);
    };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xCurrentTime(b, out);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
        sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
        return b->xGetLastError(b, n, out);
    };
    // The wrapped structure has these members only from version 2 on, and the version 3 ones below
    // likewise. SQLite checks iVersion before using them, so the shim claims no more than its base
    // offers.
    if (vfs_.iVersion >= 2) {
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
            return b->xCurrentTimeInt64(b, out);
        };
    }
    if (vfs_.iVersion >= 3) {
        vfs_.xSetSystemCall = [](sqlite3_vfs* v, const char* name, sqlite3_syscall_ptr call) {
            sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
            return b->xSetSystemCall(b, name, call);
        };
        vfs_.xGetSystemCall = [](sqlite3_vfs* v, const char* name) {
            sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
            return b->xGetSystemCall(b, name);
        };
        vfs_.xNextSystemCall = [](sqlite3_vfs* v, const char* name) {
            sqlite3_vfs* b = static_cast<FaultVfs*>(v->pAppData)->base_;
            return b->xNextSystemCall(b, name);
        };
    }

    // One method table per interface version, indexed by that version. Files of one VFS may differ
    // in version, so xOpen picks the table that matches the wrapped file; a higher one would
    // forward shared memory or mapping calls the file does not have.
    for (int version = 1; version <= 3; ++version) {
        sqlite3_io_methods& m = methods_[version];
        m.iVersion = version;
        m.xClose = &FaultVfs::xClose;
        m.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            return innerMethods(f).xRead(inner(f), out, n, at);
        };
        m.xWrite = &FaultVfs::xWrite;
        m.xTruncate = &FaultVfs::xTruncate;
        m.xSync = &FaultVfs::xSync;
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) {
            return innerMethods(f).xFileSize(inner(f), out);
        };
        m.xLock = [](sqlite3_file* f, int level) { return innerMethods(f).xLock(inner(f), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return innerMethods(f).xUnlock(inner(f), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return innerMethods(f).xCheckReservedLock(inner(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return innerMethods(f).xFileControl(inner(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return innerMethods(f).xSectorSize(inner(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return innerMethods(f).xDeviceCharacteristics(inner(f));
        };
        if (version >= 2) {
            m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return innerMethods(f).xShmMap(inner(f), page, size, extend, out);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return innerMethods(f).xShmLock(inner(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { innerMethods(f).xShmBarrier(inner(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return innerMethods(f).xShmUnmap(inner(f), deleteFlag);
            };
        }
        if (version >= 3) {
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return innerMethods(f).xFetch(inner(f), at, n, out);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return innerMethods(f).xUnfetch(inner(f), at, p);
            };
        }
    }

    // The 1 makes the shim the default VFS. Connections already open keep the VFS they were opened
    // with.
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("FaultVfs: register failed");
}

FaultVfs::~FaultVfs() {
    // A connection still open would call into a shim that is gone.
    if (openFiles() != 0)
        ADD_FAILURE() << "FaultVfs: " << openFiles() << " files still open through the shim";
    // The old default is restored first, so that it does not fall to SQLite to pick a new one when
    // the shim is unregistered.
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&vfs_);
}

// [SECTION] Arming

void FaultVfs::failOnce(FileOp op, int nth, int error, FileKind kind) {
    const std::lock_guard lock(mutex_);
    // The countdown holds the matching calls still to be let through: nth 3 gives 2, so two calls
    // succeed and the third fails. Each operation has one slot, so arming it again replaces the
    // earlier rule and its countdown.
    rules_[index(op)] = Rule{true, false, nth - 1, error == 0 ? naturalError(op) : error, kind};
}

void FaultVfs::failFrom(FileOp op, int nth, int error, FileKind kind) {
    const std::lock_guard lock(mutex_);
    // As in failOnce, but the second flag keeps the rule armed, so the nth matching call and those
    // after it fail until heal or a new rule.
    rules_[index(op)] = Rule{true, true, nth - 1, error == 0 ? naturalError(op) : error, kind};
}

void FaultVfs::setFreeSpace(std::optional<std::int64_t> bytes) {
    const std::lock_guard lock(mutex_);
    if (!bytes) {
        capacity_.reset();
        return;
    }
    std::int64_t total = 0;
    for (const auto& [name, size] : sizes_) total += size;
    // The budget is fixed as a total: with 8192 bytes tracked and 4096 free, the capacity is
    // 12288. Only named files opened through the shim are in the sum, and deleting or truncating
    // one gives its bytes back.
    capacity_ = total + *bytes;
}

void FaultVfs::heal() {
    const std::lock_guard lock(mutex_);
    // Drops the rules and the space limit but keeps the call and failure counters and the tracked
    // sizes, which must go on matching the files on disk.
    rules_ = {};
    capacity_.reset();
}

int FaultVfs::calls(FileOp op) const {
    const std::lock_guard lock(mutex_);
    return calls_[index(op)];
}

int FaultVfs::failures() const {
    const std::lock_guard lock(mutex_);
    return failures_;
}

int FaultVfs::openFiles() const {
    const std::lock_guard lock(mutex_);
    return openFiles_;
}

// [SECTION] Deciding

int FaultVfs::decide(FileOp op, FileKind kind) {
    const std::lock_guard lock(mutex_);
    // Counted before the rule is looked at, so calls() includes calls on files of other kinds and
    // calls that fail.
    ++calls_[index(op)];
    Rule& rule = rules_[index(op)];
    // A call on a file of another kind passes without using up the countdown.
    if (!rule.armed || (rule.kind != FileKind::Any && rule.kind != kind)) return SQLITE_OK;
    if (rule.countdown > 0) {
        --rule.countdown;
        return SQLITE_OK;
    }
    // A persistent rule stays armed with its countdown at 0, so the next matching call lands here
    // again.
    if (!rule.persistent) rule.armed = false;
    ++failures_;
    return rule.error;
}

int FaultVfs::reserve(const std::string& name, std::int64_t offset, int amount) {
    const std::lock_guard lock(mutex_);
    if (!capacity_ || name.empty()) return SQLITE_OK;
    std::int64_t total = 0;
    for (const auto& [file, size] : sizes_) total += size;
    const auto it = sizes_.find(name);
    const std::int64_t size = it == sizes_.end() ? 0 : it->second;
    // Only bytes past the current end cost space. For an 8192-byte file, 4096 bytes at offset 4096
    // grow it by 0, and at offset 8192 by 4096.
    const std::int64_t growth = offset + amount > size ? offset + amount - size : 0;
    if (total + growth <= *capacity_) return SQLITE_OK;
    ++failures_;
    return SQLITE_FULL;
}

void FaultVfs::grew(const std::string& name, std::int64_t end) {
    if (name.empty()) return;
    const std::lock_guard lock(mutex_);
    std::int64_t& size = sizes_[name];
    // A write inside the file must not shrink the recorded size, so only a later end replaces it.
    if (end > size) size = end;
}

void FaultVfs::truncated(const std::string& name, std::int64_t size) {
    if (name.empty()) return;
    const std::lock_guard lock(mutex_);
    sizes_[name] = size;
}

// [SECTION] The wrapped calls

int FaultVfs::xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = static_cast<FaultVfs*>(vfs->pAppData);
    // Files that are neither a main database nor a -wal, such as journals and temporary files,
    // stay Any, and only a rule for Any reaches them.
    FileKind kind = FileKind::Any;
    if (flags & SQLITE_OPEN_MAIN_DB) kind = FileKind::Database;
    if (flags & SQLITE_OPEN_WAL) kind = FileKind::Wal;
    File* f = new (file) File{{nullptr}, shim, kind, name == nullptr ? std::string() : std::string(name)};
    sqlite3_file* real = inner(file);
    // Cleared so that the test below can tell whether the wrapped xOpen set its methods.
    real->pMethods = nullptr;
    const int rc = shim->base_->xOpen(shim->base_, name, real, flags, outFlags);
    if (real->pMethods == nullptr) {
        // Nothing to close: SQLite will not call xClose on this file.
        f->~File();
        file->pMethods = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    const int version =
        real->pMethods->iVersion < 1 ? 1 : (real->pMethods->iVersion > 3 ? 3 : real->pMethods->iVersion);
    // Set even when rc is an error: SQLite then still calls xClose, which closes the wrapped file
    // and balances openFiles_.
    file->pMethods = &shim->methods_[version];
    {
        // The block releases the mutex before truncated takes it again.
        const std::lock_guard lock(shim->mutex_);
        ++shim->openFiles_;
    }
    sqlite3_int64 size = 0;
    // Records the size the file already has, so that overwriting its old content does not count as
    // growth.
    if (rc == SQLITE_OK && !f->name.empty() && real->pMethods->xFileSize(real, &size) == SQLITE_OK)
        shim->truncated(f->name, size);
    return rc;
}

int FaultVfs::xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* shim = static_cast<FaultVfs*>(vfs->pAppData);
    const int rc = shim->base_->xDelete(shim->base_, name, syncDir);
    if (rc == SQLITE_OK && name != nullptr) {
        const std::lock_guard lock(shim->mutex_);
        shim->sizes_.erase(name);
    }
    return rc;
}

int FaultVfs::xClose(sqlite3_file* file) {
    File* f = self(file);
    // Read before the header is destroyed, since the counter below is still needed afterwards.
    FaultVfs* shim = f->owner;
    const int rc = innerMethods(file).xClose(inner(file));
    f->~File();
    const std::lock_guard lock(shim->mutex_);
    --shim->openFiles_;
    return rc;
}

int FaultVfs::xWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File* f = self(file);
    // An injected failure returns before the wrapped write, so no byte of it reaches the file. The
    // rule comes before the space check, so a write that the rule fails is counted as one failure,
    // not two.
    if (const int rc = f->owner->decide(FileOp::Write, f->kind); rc != SQLITE_OK) return rc;
    if (const int rc = f->owner->reserve(f->name, offset, amount); rc != SQLITE_OK) return rc;
    const int rc = innerMethods(file).xWrite(inner(file), data, amount, offset);
    // The size is recorded only after a successful write, so a failed one takes nothing from the
    // budget.
    if (rc == SQLITE_OK) f->owner->grew(f->name, offset + amount);
    return rc;
}

int FaultVfs::xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = self(file);
    if (const int rc = f->owner->decide(FileOp::Truncate, f->kind); rc != SQLITE_OK) return rc;
    const int rc = innerMethods(file).xTruncate(inner(file), size);
    if (rc == SQLITE_OK) f->owner->truncated(f->name, size);
    return rc;
}

int FaultVfs::xSync(sqlite3_file* file, int flags) {
    File* f = self(file);
    (void)flags;
    // The wrapped xSync is not called: without a matching rule the sync reports success at once,
    // so tests here show nothing about surviving a power loss.
    return f->owner->decide(FileOp::Sync, f->kind);
}

}  // namespace storagetest
