// The save store: the player's persistent key-value store (what the game calls PrefsStore,
// see engine/prefs_store.hpp), kept in one SQLite file.
//
// Values are 32-bit signed integers or strings under case-sensitive keys. Reads come from an
// in-memory copy loaded at open; writes change the copy and mark the key. The engine calls
// flush() at the end of every frame, which writes every marked key in ONE transaction, so a
// purchase (balance down, owned flag up) is all or nothing on disk and a crash loses at most
// the frame in progress. save() (the game's explicit save) and close() (an orderly quit) write
// at once. A write that fails (disk full, I/O error, the file locked by someone else) keeps
// every change pending in memory and is retried by the next flush; nothing reports success
// that did not reach the file.
//
// On disk, for a player who opens the file with the sqlite3 shell:
//     CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT;
// one row per key, `value` an INTEGER or a TEXT. A value of any other storage type (REAL, BLOB,
// NULL, an integer outside 32 bits: a hand-edited save) reads as absent, is logged once at
// open, and is replaced the next time the game writes that key. Keys are never deleted.
//
// Durability: WAL journal with synchronous=NORMAL. A commit is in the operating system's hands
// when flush() returns, so the program crashing or being killed loses nothing committed; a
// power cut may lose the last few commits (never half of one), as the WAL is synced only at a
// checkpoint. save() also checkpoints, so what an explicit save wrote survives a power cut.
// A scratch save (SaveDurability::Scratch) is the same but never synced, see below.
//
// A save that exists but is not a sound save is never written to: open() first reads it
// through a read-only connection (header, PRAGMA integrity_check, the shape of the prefs
// table) and throws SaveError, naming the file and what to do, when any of it is wrong. A
// refused save keeps its -wal and -shm byte for byte too.
// The full integrity check rather than quick_check: it also compares the key index with the
// table, which catches a damaged key, and a save of a few hundred keys takes about 0.15 ms.
// It finds broken pages, a file cut short and a mismatched index; nothing can find a flipped
// byte inside a stored text, as SQLite pages carry no checksum, and a flipped type code just
// makes that value read as absent (see above).
//
// One game per save: open() takes an advisory lock (flock) on the file and holds it until
// close(), and a second program that finds it taken is refused at once. The kernel drops the
// lock with the process, so a killed game leaves nothing behind that could refuse the next.
// The lock holds on a local file system; on a network or FUSE one it may not reach a game on
// another machine, which lockNotice() says for the front end to tell the player once.
// SQLite's own locks are per transaction and would let two games each keep their own copy
// and overwrite each other's keys.
//
// A save moved, replaced (a backup put back with mv, or copied over it with cp) or deleted while
// the game runs is noticed at the next write (a copy by the file's bytes changing while the
// store's own commits go to the -wal): the store stops writing there, closes its connection without touching
// the file now at that path, removes the -wal and -shm it made, and keeps every change in
// memory; writeState() says so (Problem::Replaced) for the front end to tell the player.
//
// A refused open leaves nothing the game made: no new save, -wal, -shm or folder.
//
// Threads: one mutex inside; any thread may call any operation. Log lines ("SAVE: ...") go to
// the sink given at open, on the calling thread, never with the lock held.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save cannot be opened; what() is a line for the player: the file and what to do.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using SaveValue = std::variant<int32_t, std::string>;

// What the store does to keep its writes through a power cut.
enum class SaveDurability {
    // A player's save, or any save someone keeps: WAL with synchronous=NORMAL (see above).
    Full,
    // A save deleted when the program ends (`vornhelm run` without --save): synchronous=OFF,
    // so no write waits for the disk. A power cut takes the save away with the program, so
    // syncing it buys nothing; what a crash or a kill of the program may lose is the same as
    // with Full (nothing committed: the operating system holds the writes), and so is every
    // check at open, the lock and the handling of a file replaced under the game.
    Scratch,
};

// Control characters (and any byte of `also`) as \xNN, so text that came from a save (a key,
// a stored value, SQLite echoing the file's schema) never acts on the terminal it is printed to.
std::string escapeControls(std::string_view text, std::string_view also = {});
using SaveLog = std::function<void(const std::string& line)>;

// How writing to the save goes, for a front end that tells the player when the game cannot
// save. A run of failures lasts until a write works again; frames with nothing to write
// leave it as it was.
struct SaveWriteState {
    // Replaced: the file was moved, replaced or deleted under the game, which writes no more.
    enum class Problem { None, DiskFull, Locked, Replaced, Other };
    bool failing = false;             // the last write failed: changes wait in memory
    int failedAttempts = 0;           // writes failed since the last one that worked
    Problem problem = Problem::None;  // of the last failure
    std::string lastError;            // SQLite's words for the last failure
    size_t pendingKeys = 0;           // changed keys not yet in the file
};

// The owner of one open save file. Neither copied nor moved: PrefsStore and other threads
// hold its address, so it lives where open() put it and the unique_ptr is what moves.
class SaveStore {
public:
    // Opens the save at `path`, creating its folders and the file when absent. Throws
    // SaveError when the file exists but is damaged or is not a save (left untouched), or
    // cannot be opened or created.
    static std::unique_ptr<SaveStore> open(const std::filesystem::path& path, SaveLog log = {},
                                           SaveDurability durability = SaveDurability::Full);

    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;
    SaveStore(SaveStore&&) = delete;
    SaveStore& operator=(SaveStore&&) = delete;
    // An orderly quit: writes what is pending, as close() does.
    ~SaveStore();

    // 0 / "" when the key is absent or holds the other type, except that getInt reads a text
    // holding a whole 32-bit decimal number ("1", a hand edit) as that number. A key of the
    // other type (a hand-edited save) is logged once per key while the store is open, and
    // unless it was read as its number, listed by mistypedKeys(). Every operation but path(), close(),
    // abandon(), writeState(), lossAtClose() and mistypedKeys() throws std::logic_error once the store is
    // closed.
    [[nodiscard]] int32_t getInt(const std::string& key) const;
    [[nodiscard]] std::string getString(const std::string& key) const;
    [[nodiscard]] bool hasKey(const std::string& key) const;
    // A key holds one value: writing an int over a string replaces it, and the other way.
    void setInt(const std::string& key, int32_t value);
    void setString(const std::string& key, std::string value);
    // A count that moves whenever a value of any store may have changed (a value written, a
    // store loaded), so code that keeps a value it read reads it again only then. Any thread.
    [[nodiscard]] static std::uint64_t changes() noexcept;

    // Writes every changed key in one transaction. False when the write failed: the changes
    // stay pending and the next flush tries again. The first failure of a run of failures is
    // logged, and so is the first success after it, so a full disk costs two lines, not one
    // a frame.
    bool flush();
    // The game's explicit save: flush, waiting longer for a lock held by another program,
    // then a checkpoint so the write survives a power cut. True once the changes are
    // committed; a checkpoint that fails after that is logged and left to the next save or
    // the quit, as the commit stands and nothing is pending.
    bool save();
    // A crash, for scripts and tests: pending changes are dropped and the file is closed
    // without another write.
    void abandon();
    // An orderly quit: writes what is pending (logging what could not be written), then
    // closes the file and drops the lock. Later calls do nothing.
    void close();
    // After close(): a line for the player saying what could not be written and why; empty
    // when nothing was lost.
    [[nodiscard]] std::string lossAtClose() const;
    // Keys read as the type they do not hold, sorted.
    [[nodiscard]] std::vector<std::string> mistypedKeys() const;

    // Cheap (one lock, a short copy) and safe from any thread, so a front end may ask every
    // frame. Still answers after close().
    [[nodiscard]] SaveWriteState writeState() const;

    // A line for the player when the lock cannot keep games on other machines off the save
    // (a network or FUSE file system); empty otherwise. Also logged at open.
    [[nodiscard]] std::string lockNotice() const;

    // Every key with its value, sorted by key.
    [[nodiscard]] std::vector<std::pair<std::string, SaveValue>> entries() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    SaveStore(std::filesystem::path path, SaveLog log, SaveDurability durability);

    // Opens or creates the file itself, refuses what is not a writable regular file, and
    // takes the lock. True when it created the file.
    bool lockFile();
    void openReadWrite(bool fresh);
    void load();
    // Writes the pending keys in one transaction, with the lock held; sets `logLine` to a line
    // for the caller to emit once it has unlocked.
    bool writePending(std::string& logLine);
    // The path no longer names the file the store holds open.
    [[nodiscard]] bool fileReplaced() const;
    // Stops using a replaced file: closes the connection without a checkpoint and removes
    // the -wal and -shm that were its own, leaving the file now at the path alone.
    void detachReplaced();
    // The -wal and -shm as they are now, to know them later.
    void noteCompanions();
    // The file's size and change time after the store's own writes, to notice someone else's.
    void noteStamp();
    void noteMistyped(const std::string& key, const char* stored, const char* read, std::string& line) const;
    void checkOpen() const;
    void finish();
    void emit(const std::string& line) const;

    const std::filesystem::path path_;
    const SaveLog log_;
    const SaveDurability durability_;

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool closed_ = false;
    int lockFd_ = -1;
    bool replaced_ = false;
    // Device and inode of the -wal and -shm while they were the store's own; {0, 0} for none.
    std::pair<std::uint64_t, std::uint64_t> walId_{}, shmId_{};
    std::array<std::int64_t, 3> stamp_{};  // size, seconds, nanoseconds; all 0 before the first note
    std::string lossAtClose_;
    std::string lockNotice_;
    mutable std::set<std::string> mistyped_;
    mutable std::set<std::string> numbersInText_;  // texts read as the number they hold, logged once
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unordered_map<std::string, SaveValue> values_;
    // Changed since the last successful write; a std::set so the order on disk is stable.
    std::set<std::string> dirty_;
    int failedWrites_ = 0;
    std::string lastError_;
    SaveWriteState::Problem lastProblem_ = SaveWriteState::Problem::None;
};

// What a file that starts with these bytes is to a save: "a save (an SQLite database)", "a
// save's -wal", or empty for anything else. For a writer that must never write over one.
std::string saveFileKind(std::string_view firstBytes);

// "network (NFS)", "FUSE" and the like for a file system (statfs's f_type) whose locks may not
// reach other machines; empty for a local one.
std::string networkFileSystemName(std::int64_t statfsType);

// Where the save lives by default: $XDG_DATA_HOME/vornhelm/save.sqlite3, or
// $HOME/.local/share/vornhelm/save.sqlite3 when XDG_DATA_HOME is unset, empty or relative
// (the XDG rules ignore a relative one). Throws SaveError when no home folder can be found.
std::filesystem::path defaultSavePath();

}  // namespace engine
