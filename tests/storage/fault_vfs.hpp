// A storage that fails on demand, for the save store's tests: an SQLite VFS that wraps the
// default one and, while an object of FaultVfs lives, is the default itself, so every
// connection opened meanwhile (the store's, the game's through a Session, a test's peek)
// goes through it.
//
// It can fail the Nth call of xWrite, xSync or xTruncate counted from when the fault is
// armed, once or on every call from the Nth on, and it can act as a nearly full disk: the
// files it sees may grow by a budget of bytes in total, and a write that would take them
// past it fails with SQLITE_FULL, as the default VFS reports ENOSPC. Overwriting bytes a
// file already has costs nothing, as on a real disk.
//
// Faults may be limited to one kind of file (the database or its WAL), so a test can aim at
// a commit (WAL writes) or at a checkpoint (database writes and syncs).
//
// A sync the shim lets through returns at once without reaching the disk: no test here cuts
// the power, and a real fsync costs milliseconds on a busy machine.
//
// Connections opened while the shim is the default keep using it; the destructor puts the
// previous default back and fails the test if any file is still open through the shim.
// Calls may come from any thread: the state is behind one mutex.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <sqlite3.h>

namespace storagetest {

enum class FileOp { Write, Sync, Truncate };
enum class FileKind { Any, Database, Wal };

class FaultVfs {
public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // The `nth` call of `op` (1 = the next one) on files of `kind` fails with `error`, once;
    // error 0 is the I/O error the default VFS gives for that call (SQLITE_IOERR_WRITE...).
    void failOnce(FileOp op, int nth, int error = 0, FileKind kind = FileKind::Any);
    // The `nth` call and every later one fail, until heal().
    void failFrom(FileOp op, int nth, int error = 0, FileKind kind = FileKind::Any);
    // From now on the files may grow by `bytes` in total; nullopt: no limit.
    void setFreeSpace(std::optional<std::int64_t> bytes);
    // No more faults and no limit on space; the counts go on.
    void heal();

    // Calls of `op` seen since the shim was made, failed ones included.
    [[nodiscard]] int calls(FileOp op) const;
    // Calls the shim failed, by any rule.
    [[nodiscard]] int failures() const;
    // Files open through the shim now.
    [[nodiscard]] int openFiles() const;

    static constexpr const char* kName = "vornhelm-fault";

    // What the shim puts before each wrapped file; its own callbacks use it.
    struct File;

private:
    struct Rule {
        bool armed = false;
        bool persistent = false;
        int countdown = 0;  // calls to let through before the first failure
        int error = SQLITE_IOERR;
        FileKind kind = FileKind::Any;
    };
    // Whether this call fails, and with what; counts it.
    int decide(FileOp op, FileKind kind);
    // A write of `amount` bytes at `offset` to the file `name`: SQLITE_FULL when it would
    // grow the files past the budget, else SQLITE_OK.
    int reserve(const std::string& name, std::int64_t offset, int amount);
    void grew(const std::string& name, std::int64_t end);
    void truncated(const std::string& name, std::int64_t size);

    static int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int xClose(sqlite3_file* file);
    static int xWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    static int xTruncate(sqlite3_file* file, sqlite3_int64 size);
    static int xSync(sqlite3_file* file, int flags);

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_[4]{};  // by the wrapped file's iVersion, 1..3

    mutable std::mutex mutex_;
    std::array<Rule, 3> rules_{};
    std::array<int, 3> calls_{};
    int failures_ = 0;
    int openFiles_ = 0;
    std::optional<std::int64_t> capacity_;  // total bytes the files may reach
    // Sizes of the files as the shim last saw them, by name: a file opened by two
    // connections is one file on the disk.
    std::unordered_map<std::string, std::int64_t> sizes_;
};

}  // namespace storagetest
