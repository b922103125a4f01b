#include "engine/save_store.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include <sqlite3.h>

#include "engine/prefs_store.hpp"

namespace engine {
namespace fs = std::filesystem;

std::string escapeControls(std::string_view text, std::string_view also) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || also.find(c) != std::string_view::npos) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Every value written to any store, and every store loaded: SaveStore::changes().
std::atomic<std::uint64_t> changeCount{0};

// A frame's flush must not stall the game behind a lock someone else holds (a player's sqlite3
// shell in a write transaction): it gives up quickly and the next frame tries again. An
// explicit save or the quit can afford to wait.
constexpr int kFrameBusyTimeoutMs = 10;
constexpr int kSaveBusyTimeoutMs = 1000;
// A hand-edited save with many bad values should not flood the log.
constexpr int kMaxBadValueLines = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// SQLite's reasons can quote the file's own bytes (it echoes a bad schema back), and these
// messages are printed on the player's terminal.
std::string withoutControls(std::string_view text) { return escapeControls(text); }

std::string damagedMessage(const fs::path& path, const std::string& reason) {
    return "SAVE: " + path.string() + " is damaged or is not a Vornhelm save (" + withoutControls(reason) +
           "); it was left untouched. Move it aside to start a new save, or restore a backup.";
}

std::string unopenableMessage(const fs::path& path, const std::string& reason) {
    return "SAVE: " + path.string() + " cannot be opened (" + withoutControls(reason) +
           "). Check that its folder exists and may be written to, or choose another save file.";
}

// Keys come from a file anyone can edit; a log line shows them quoted, without control characters.
std::string printable(std::string_view text) { return "\"" + escapeControls(text, "\"\\") + "\""; }

std::string counted(size_t n, const std::string& thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// Whether a CREATE TABLE statement holds the word CHECK outside quotes and comments.
bool hasCheckConstraint(std::string_view sql) {
    const auto isWordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    };
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const size_t end = sql.find(close, i + 1);
            if (end == std::string_view::npos) return false;
            i = end + 1;  // a doubled quote is two quoted parts in a row: the same here
        } else if (sql.compare(i, 2, "--") == 0) {
            const size_t end = sql.find('\n', i);
            if (end == std::string_view::npos) return false;
            i = end + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            const size_t end = sql.find("*/", i + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
        } else if (isWordChar(c)) {
            size_t end = i;
            while (end < sql.size() && isWordChar(sql[end])) ++end;
            if (equalsNoCase(sql.substr(i, end - i), "CHECK")) return true;
            i = end;
        } else {
            ++i;
        }
    }
    return false;
}

// An Inspector could not read the file (as opposed to finding it damaged).
class Unreadable : public SaveError {
public:
    Unreadable(const fs::path& shown, std::string reason)
        : SaveError(unopenableMessage(shown, reason)), reason_(std::move(reason)) {}
    // SQLite's words, without the advice around them.
    [[nodiscard]] const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A read-only connection that closes itself, for looking at a file before trusting it.
// Messages name `shown`, the player's file, which may be elsewhere than the one looked at.
class Inspector {
public:
    // `writable` only for a copy: a hot rollback journal beside the file is rolled back by the
    // first connection that may write, and a read-only one cannot read the file at all.
    Inspector(const fs::path& file, const fs::path& shown, bool writable = false)
        : file_(file), path_(shown) {
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string what = db_ == nullptr ? "out of memory" : sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw Unreadable(path_, what);
        }
        sqlite3_busy_timeout(db_, kSaveBusyTimeoutMs);
    }
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;
    ~Inspector() { sqlite3_close(db_); }

    // Runs `sql` and returns its rows, each column as text.
    std::vector<std::vector<std::string>> rows(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) fail();
        std::vector<std::vector<std::string>> result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto& row = result.emplace_back();
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) row.push_back(columnText(stmt, i));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail();
        return result;
    }

    // Header, pages and table shape; throws SaveError when the file is not a sound save.
    // Returns false for a database with nothing in it yet (an empty file), which becomes a
    // new save.
    bool check() {
        checkFormatBytes();
        const auto integrity = rows("PRAGMA integrity_check(1)");
        if (integrity.empty() || integrity[0].empty() || integrity[0][0] != "ok") {
            std::string what = integrity.empty() || integrity[0].empty() ? "no answer" : integrity[0][0];
            std::replace(what.begin(), what.end(), '\n', ' ');
            throw SaveError(damagedMessage(path_, "integrity check: " + what));
        }
        if (rows("SELECT 1 FROM sqlite_schema LIMIT 1").empty()) return false;

        const auto table =
            rows("SELECT type, ncol, wr, strict FROM pragma_table_list('prefs') WHERE schema = 'main'");
        if (table.empty()) throw SaveError(damagedMessage(path_, "it has no prefs table"));
        const auto columns = rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
        const bool shapeRight = table[0] == std::vector<std::string>{"table", "2", "0", "1"} &&
                                columns.size() == 2 && columns[0][0] == "key" &&
                                equalsNoCase(columns[0][1], "TEXT") && columns[0][2] == "1" &&
                                columns[0][3] == "1" && columns[1][0] == "value" &&
                                equalsNoCase(columns[1][1], "ANY") && columns[1][3] == "0";
        if (!shapeRight)
            throw SaveError(damagedMessage(path_, "its prefs table is not the one the game makes"));
        // A CHECK could refuse the game's writes; the table's columns do not show it, its SQL does.
        const auto sql = rows("SELECT sql FROM sqlite_schema WHERE type = 'table' AND lower(name) = 'prefs'");
        if (!sql.empty() && !sql[0].empty() && hasCheckConstraint(sql[0][0]))
            throw SaveError(
                damagedMessage(path_, "its prefs table has a CHECK constraint the game does not make"));
        // A trigger could quietly drop or change every write while the commits succeed; a view
        // or another table is not the game's either. SQLite's own tables (ANALYZE) are harmless.
        // Table names are not case-sensitive in SQL: "PREFS" made by hand is the game's table.
        const auto extra = rows(
            "SELECT type, name FROM sqlite_schema WHERE NOT (type = 'table' AND lower(name) = 'prefs') AND "
            "NOT (type = 'index' AND lower(tbl_name) = 'prefs' AND name LIKE "
            "'sqlite\\_autoindex\\_prefs\\_%' "
            "ESCAPE '\\') AND "
            "NOT (type = 'table' AND name LIKE 'sqlite\\_stat%' ESCAPE '\\') ORDER BY type, name LIMIT 1");
        if (!extra.empty()) {
            throw SaveError(
                damagedMessage(path_, "it holds " + std::string(extra[0][0] == "index" ? "an " : "a ") +
                                          extra[0][0] + " \"" + extra[0][1] + "\" the game does not make"));
        }
        return true;
    }

private:
    // Header bytes 18 and 19 say which journal the file was written with (1 rollback, 2 WAL).
    // SQLite opens a file with any other value read-only or not at all, and the integrity
    // check does not look at them: such a save would start and then fail every write, or have
    // its header rewritten by the switch to WAL before the game wrote anything.
    void checkFormatBytes() const {
        std::ifstream in(file_, std::ios::binary);
        char header[100];
        if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) return;
        for (const int at : {18, 19}) {
            if (header[at] != 1 && header[at] != 2) {
                throw SaveError(
                    damagedMessage(path_, "its header names a file format version (" +
                                              std::to_string(static_cast<unsigned char>(header[at])) +
                                              ") SQLite does not write"));
            }
        }
    }

    [[noreturn]] void fail() {
        const int code = sqlite3_errcode(db_) & 0xff;
        const std::string what = sqlite3_errmsg(db_);
        // SQLITE_ERROR: what the file holds made SQLite fail ("unsupported file format").
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR)
            throw SaveError(damagedMessage(path_, what));
        throw Unreadable(path_, what);
    }

    const fs::path file_;
    const fs::path& path_;
    sqlite3* db_ = nullptr;
};

// The save and its -wal or -journal copied to a folder of their own, removed when done. The
// first connection to open a save after a crash rebuilds the -shm the crash left, even a
// read-only one, and a crash in the middle of a rollback-journal write (a new save switching
// to WAL, or a file system without WAL) leaves a journal only a writer can roll back; looking
// at a copy leaves the player's files as they were whatever is found.
class InspectionCopy {
public:
    InspectionCopy(const fs::path& save, bool withWal, bool withJournal, std::error_code& error) {
        std::string pattern = (fs::temp_directory_path(error) / "vornhelm-check-XXXXXX").string();
        if (error) return;
        if (mkdtemp(pattern.data()) == nullptr) {
            error = std::error_code(errno, std::generic_category());
            return;
        }
        dir_ = pattern;
        fs::copy_file(save, path(), error);
        if (!error && withWal) fs::copy_file(save.string() + "-wal", path().string() + "-wal", error);
        if (!error && withJournal)
            fs::copy_file(save.string() + "-journal", path().string() + "-journal", error);
    }
    InspectionCopy(const InspectionCopy&) = delete;
    InspectionCopy& operator=(const InspectionCopy&) = delete;
    ~InspectionCopy() {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }
    [[nodiscard]] fs::path path() const { return dir_ / "save.sqlite3"; }

private:
    fs::path dir_;
};

// Looks at an existing file before trusting it, so that a refused save is left exactly as
// the player had it. With no -shm beside it, in place: a read-only connection to a file
// whose header says WAL creates the -wal and -shm, which a refused file gets taken away
// again. With a -shm or a rollback journal (a crash), through a copy (see InspectionCopy),
// and in place only when the copy cannot be made. A sound save's journal is then
// rolled back by the store's own connection: SQLite's recovery, back to the last commit.
bool checkExisting(const fs::path& path) {
    const fs::path wal = path.string() + "-wal";
    const fs::path shm = path.string() + "-shm";
    std::error_code error;
    const bool hadWal = fs::exists(wal, error);
    const bool hadShm = fs::exists(shm, error);
    const auto journalSize = fs::file_size(path.string() + "-journal", error);
    const bool hadJournal = !error && journalSize > 0;
    if (hadShm || hadJournal) {
        InspectionCopy copy(path, hadWal, hadJournal, error);
        if (!error) {
            try {
                return Inspector(copy.path(), path, hadJournal).check();
            } catch (const Unreadable& e) {
                // The copy was made, so its folder works: what SQLite cannot read is in the
                // files themselves. Looking again in place would rebuild the player's -shm.
                throw SaveError(damagedMessage(path, e.reason()));
            }
        }
    }
    try {
        return Inspector(path, path).check();
    } catch (const SaveError&) {
        if (!hadWal && fs::file_size(wal, error) == 0 && !error) fs::remove(wal, error);
        if (!hadShm) fs::remove(shm, error);
        throw;
    }
}

}  // namespace

// [SECTION] Opening

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// What was in place before the game looked at a save. A refused open takes away what it
// made (the file, its -wal, -shm or -journal, the folders), so the player finds the folder as
// they left it; once the store is open, release() keeps everything.
class Leftovers {
public:
    explicit Leftovers(const fs::path& path) : path_(path) {
        std::error_code error;
        had_[0] = fs::exists(fs::symlink_status(path, error));
        for (size_t i = 0; i < std::size(kCompanions); ++i)
            had_[i + 1] = fs::exists(fs::symlink_status(path.string() + kCompanions[i], error));
    }
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;
    ~Leftovers() {
        if (kept_) return;
        std::error_code ignored;
        if (!had_[0]) fs::remove(path_, ignored);
        for (size_t i = 0; i < std::size(kCompanions); ++i)
            if (!had_[i + 1]) fs::remove(path_.string() + kCompanions[i], ignored);
        // Newest first. Not a reverse_view: clang-tidy's parser does not take it with this
        // standard library.
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fs::remove(*it, ignored);
    }
    // Creates the folders the save goes in, remembering the ones that were not there.
    void createFolders(std::error_code& error) {
        if (!path_.has_parent_path()) return;
        std::vector<fs::path> missing;
        for (fs::path p = path_.parent_path(); !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
            missing.push_back(p);
            if (p == p.parent_path()) break;
        }
        fs::create_directories(path_.parent_path(), error);
        folders_.assign(missing.rbegin(), missing.rend());
    }
    // The files belong to someone else (another game holds the save): touch nothing.
    void release() { kept_ = true; }

private:
    fs::path path_;
    bool had_[1 + std::size(kCompanions)] = {};
    std::vector<fs::path> folders_;
    bool kept_ = false;
};

std::pair<std::uint64_t, std::uint64_t> fileId(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {0, 0};
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::open(const fs::path& path, SaveLog log, SaveDurability durability) {
    if (path.empty())
        throw SaveError(
            "SAVE: no save file was named; name a file, or leave the option out to use your own save");
    std::unique_ptr<SaveStore> store(new SaveStore(path, std::move(log), durability));
    Leftovers leftovers(path);
    std::error_code error;
    leftovers.createFolders(error);
    if (error) throw SaveError(unopenableMessage(path, "cannot create its folder: " + error.message()));
    bool created = false;
    try {
        created = store->lockFile();
    } catch (const SaveError&) {
        // Taken by another game: its -wal and -shm are live; nothing here is ours to remove.
        if (store->lockFd_ == -2) leftovers.release();
        throw;
    }
    const bool hasTable = created ? false : checkExisting(path);
    store->openReadWrite(!hasTable);
    store->load();
    store->noteCompanions();
    store->noteStamp();
    leftovers.release();
    return store;
}

SaveStore::SaveStore(fs::path path, SaveLog log, SaveDurability durability)
    : path_(std::move(path)), log_(std::move(log)), durability_(durability) {}

SaveStore::~SaveStore() {
    // A destructor must not throw; close() only could through the log sink or memory.
    try {
        PrefsStore::unbindIfBound(this);
        close();
    } catch (...) {
        finish();
    }
}

bool SaveStore::lockFile() {
    const std::string shown = path_.string();
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            throw SaveError("SAVE: " + shown + " is a folder, not a save file; name a file, such as " +
                            (path_ / "save.sqlite3").string());
        }
        if (!S_ISREG(info.st_mode)) {
            throw SaveError(
                "SAVE: " + shown +
                " is not a regular file (a pipe or a device?); name an ordinary file for the save");
        }
    }
    bool created = false;
    int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0644);
        created = fd >= 0;
        // Someone made it in between: open theirs, and the lock below settles who plays.
        if (fd < 0 && errno == EEXIST) fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    if (fd < 0) {
        const int why = errno;
        // SQLite would open a write-protected file read-only, and every write would then fail.
        if (why == EACCES || why == EPERM || why == EROFS)
            throw SaveError(unopenableMessage(path_, "it is write-protected"));
        throw SaveError(unopenableMessage(path_, std::strerror(why)));
    }
    lockFd_ = fd;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw SaveError("SAVE: " + shown +
                        " is not a regular file (a pipe or a device?); name an ordinary file for the save");
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    struct statfs where {};
    if (locked && ::fstatfs(fd, &where) == 0) {
        const std::string kind = networkFileSystemName(static_cast<std::int64_t>(where.f_type));
        if (!kind.empty()) {
            lockNotice_ =
                "The save " + shown + " is on a " + kind +
                " file system: the lock that keeps a second game off it holds on this machine only, "
                "so do not play on it from another machine at the same time";
            emit("SAVE: " + lockNotice_);
        }
    }
    if (!locked) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            ::close(lockFd_);
            lockFd_ = -2;  // tells open() the files are someone else's
            throw SaveError("SAVE: " + shown +
                            " is already in use by another Vornhelm; close that game first, or choose "
                            "another save file");
        }
        // A file system without locks: the game still plays, unguarded.
        emit("SAVE: cannot lock " + shown + " (" + std::strerror(why) +
             "); two games on this save at once would overwrite each other's progress");
    }
    return created;
}

void SaveStore::openReadWrite(bool createTable) {
    const auto fail = [this](const std::string& what) {
        const std::string reason = db_ == nullptr ? what : what + ": " + sqlite3_errmsg(db_);
        throw SaveError(unopenableMessage(path_, reason));
    };
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        fail("open for writing");
    }
    // SQLite quietly opens a write-protected file read-only; every flush would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1)
        throw SaveError(unopenableMessage(path_, "it is write-protected"));
    sqlite3_busy_timeout(db_, kSaveBusyTimeoutMs);

    // A scratch save is deleted when the program ends, so a power cut loses it whatever is
    // synced, and nothing else can: a program crash loses nothing committed without syncs
    // either. So it is never synced, from the switch to WAL on (which syncs the new file
    // three or four times). The syncs were a third of a headless run's time.
    const bool scratch = durability_ == SaveDurability::Scratch;
    if (scratch && sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("set synchronous");

    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        journal = columnText(mode, 0);
    }
    sqlite3_finalize(mode);
    if (journal.empty()) fail("switch to WAL");
    // Some file systems cannot share memory between processes; the rollback journal is still
    // transactional, only slower.
    if (journal != "wal")
        emit("SAVE: " + path_.string() + " stays in " + journal + " journal mode (no WAL here)");

    if (!scratch && sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("set synchronous");
    if (createTable && sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("create table");
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &upsert_}, {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_}, {"ROLLBACK", &rollback_}};
    for (const auto& [sql, stmt] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK)
            fail("prepare");
    }
    sqlite3_busy_timeout(db_, kFrameBusyTimeoutMs);
}

// Only from open(): nobody else can see the store yet.
void SaveStore::load() {
    changeCount.fetch_add(1, std::memory_order_relaxed);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        throw SaveError(unopenableMessage(path_, std::string("read: ") + sqlite3_errmsg(db_)));
    }
    std::vector<std::string> lines;
    int badValues = 0;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const std::string key = columnText(select, 0);
        const char* bad = nullptr;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(select, 1);
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    bad = "an integer outside 32 bits";
                } else {
                    values_.insert_or_assign(key, static_cast<int32_t>(v));
                }
                break;
            }
            case SQLITE_TEXT:
                values_.insert_or_assign(key, columnText(select, 1));
                break;
            case SQLITE_FLOAT:
                bad = "a real number";
                break;
            case SQLITE_BLOB:
                bad = "a blob";
                break;
            default:
                bad = "NULL";
                break;
        }
        if (bad != nullptr && ++badValues <= kMaxBadValueLines) {
            lines.push_back("SAVE: key " + printable(key) + " in " + path_.string() + " holds " + bad +
                            ", not an integer or a text; it reads as absent until the game writes it");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE)
        throw SaveError(unopenableMessage(path_, std::string("read: ") + sqlite3_errmsg(db_)));
    if (badValues > kMaxBadValueLines) {
        lines.push_back("SAVE: " + counted(static_cast<size_t>(badValues - kMaxBadValueLines), "more key") +
                        " with values of another type read as absent");
    }
    for (const auto& line : lines) emit(line);
}

// [SECTION] Reads and writes

// A value of the other type is a hand-edited save (a `1` typed as '1'): the game gets its
// default, as the rules say, but the player's edit should not vanish without a word.
void SaveStore::noteMistyped(const std::string& key, const char* stored, const char* read,
                             std::string& line) const {
    if (!mistyped_.insert(key).second) return;
    line = "SAVE: key " + printable(key) + " in " + path_.string() + " holds " + stored +
           " where the game reads " + read +
           "; the game uses its default and the stored value stays until the game writes the key";
}

namespace {

// A text that is a whole 32-bit number in decimal, as a hand edit that typed '1' for 1 leaves.
std::optional<int32_t> numberInText(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

int32_t SaveStore::getInt(const std::string& key) const {
    std::string line;
    int32_t result = 0;
    {
        const std::lock_guard lock(mutex_);
        checkOpen();
        const auto it = values_.find(key);
        if (it == values_.end()) return 0;
        if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
        // A number typed as text is the number the player meant: reading it as 0 would, for
        // "once", run the first start again over the player's progress.
        if (const auto number = numberInText(std::get<std::string>(it->second))) {
            result = *number;
            if (numbersInText_.insert(key).second) {
                line = "SAVE: key " + printable(key) + " in " + path_.string() + " holds the text \"" +
                       std::to_string(result) + "\" where the game reads an integer; the game reads it as " +
                       std::to_string(result) + " and stores an integer the next time it writes the key";
            }
        } else {
            noteMistyped(key, "a text", "an integer", line);
        }
    }
    if (!line.empty()) emit(line);
    return result;
}

std::string SaveStore::getString(const std::string& key) const {
    std::string line;
    {
        const std::lock_guard lock(mutex_);
        checkOpen();
        const auto it = values_.find(key);
        if (it == values_.end()) return {};
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
        noteMistyped(key, "an integer", "a text", line);
    }
    if (!line.empty()) emit(line);
    return {};
}

std::vector<std::string> SaveStore::mistypedKeys() const {
    const std::lock_guard lock(mutex_);
    return {mistyped_.begin(), mistyped_.end()};
}

bool SaveStore::hasKey(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    checkOpen();
    return values_.find(key) != values_.end();
}

// Writing the value a key already holds changes nothing on disk, so it marks nothing: games
// write their settings every frame, and an idle frame should cost no transaction.
void SaveStore::setInt(const std::string& key, int32_t value) {
    const std::lock_guard lock(mutex_);
    checkOpen();
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == SaveValue(value)) return;
    values_.insert_or_assign(key, value);
    dirty_.insert(key);
    changeCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t SaveStore::changes() noexcept { return changeCount.load(std::memory_order_relaxed); }

void SaveStore::setString(const std::string& key, std::string value) {
    const std::lock_guard lock(mutex_);
    checkOpen();
    const auto it = values_.find(key);
    if (it != values_.end()) {
        const auto* current = std::get_if<std::string>(&it->second);
        if (current != nullptr && *current == value) return;
    }
    values_.insert_or_assign(key, std::move(value));
    dirty_.insert(key);
    changeCount.fetch_add(1, std::memory_order_relaxed);
}

SaveWriteState SaveStore::writeState() const {
    const std::lock_guard lock(mutex_);
    SaveWriteState state;
    state.failing = failedWrites_ > 0;
    state.failedAttempts = failedWrites_;
    if (state.failing) {
        state.problem = lastProblem_;
        state.lastError = lastError_;
    }
    state.pendingKeys = dirty_.size();
    return state;
}

std::vector<std::pair<std::string, SaveValue>> SaveStore::entries() const {
    std::vector<std::pair<std::string, SaveValue>> result;
    {
        const std::lock_guard lock(mutex_);
        checkOpen();
        result.assign(values_.begin(), values_.end());
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

// [SECTION] Writing to the file

bool SaveStore::writePending(std::string& logLine) {
    if (dirty_.empty()) return true;
    if (!replaced_ && fileReplaced()) {
        detachReplaced();
        logLine =
            "SAVE: " + path_.string() +
            " was moved, replaced or deleted while the game ran; the game no longer writes to it and keeps " +
            counted(dirty_.size(), "changed key") + " in memory until the quit";
    }
    if (replaced_) {
        ++failedWrites_;
        lastProblem_ = SaveWriteState::Problem::Replaced;
        lastError_ = "the file was moved, replaced or deleted";
        return false;
    }

    const auto step = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = step(begin_);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const SaveValue& value = values_.at(*it);
        sqlite3_bind_text(upsert_, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(upsert_, 2, *i);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text64(upsert_, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        ok = step(upsert_);
    }
    ok = ok && step(commit_);

    if (ok) {
        // A checkpoint inside the commit (or a file system without WAL) writes the file itself.
        noteStamp();
        if (failedWrites_ > 0) {
            logLine = "SAVE: writing to " + path_.string() + " works again; pending changes saved after " +
                      counted(static_cast<size_t>(failedWrites_), "failed attempt");
        }
        failedWrites_ = 0;
        dirty_.clear();
        return true;
    }
    lastError_ = sqlite3_errmsg(db_);
    switch (sqlite3_errcode(db_) & 0xff) {
        case SQLITE_FULL:
            lastProblem_ = SaveWriteState::Problem::DiskFull;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            lastProblem_ = SaveWriteState::Problem::Locked;
            break;
        default:
            lastProblem_ = SaveWriteState::Problem::Other;
            break;
    }
    // Some errors (a full disk, an I/O error) end the transaction by themselves; a busy lock
    // leaves it open.
    if (sqlite3_get_autocommit(db_) == 0) step(rollback_);
    if (failedWrites_++ == 0) {
        logLine = "SAVE: could not write " + counted(dirty_.size(), "changed key") + " to " + path_.string() +
                  " (" + lastError_ + "); they stay pending and later flushes will try again";
    }
    return false;
}

bool SaveStore::flush() {
    std::string logLine;
    bool ok;
    {
        const std::lock_guard lock(mutex_);
        checkOpen();
        ok = writePending(logLine);
    }
    if (!logLine.empty()) emit(logLine);
    return ok;
}

bool SaveStore::save() {
    std::string logLine, checkpointLine;
    bool ok;
    {
        const std::lock_guard lock(mutex_);
        checkOpen();
        if (db_ != nullptr) sqlite3_busy_timeout(db_, kSaveBusyTimeoutMs);
        ok = writePending(logLine);
        // The checkpoint syncs the WAL and copies it into the main file. Busy means a reader
        // holds an old snapshot: the commit stands, the next save or the quit finishes it.
        if (ok && db_ != nullptr) {
            const int rc =
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            noteStamp();
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                checkpointLine = "SAVE: checkpoint of " + path_.string() + " failed (" + sqlite3_errmsg(db_) +
                                 "); the changes are written and the next save or the quit tries again";
            }
        }
        if (db_ != nullptr) sqlite3_busy_timeout(db_, kFrameBusyTimeoutMs);
    }
    if (!logLine.empty()) emit(logLine);
    if (!checkpointLine.empty()) emit(checkpointLine);
    return ok;
}

void SaveStore::abandon() {
    const std::lock_guard lock(mutex_);
    if (closed_) return;
    dirty_.clear();
    // Leave the WAL as a crash would, so the next open goes through the same recovery.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    finish();
}

void SaveStore::close() {
    std::string logLine, replacedLine;
    {
        const std::lock_guard lock(mutex_);
        if (closed_) return;
        const size_t pending = dirty_.size();
        // A refused open: nothing was read, nothing can be pending.
        if (db_ == nullptr && !replaced_) {
            finish();
            return;
        }
        if (!replaced_ && fileReplaced()) {
            detachReplaced();
            replacedLine = "SAVE: " + path_.string() +
                           " was moved, replaced or deleted while the game ran; the game left the file now "
                           "there untouched";
        }
        if (replaced_) {
            lastError_ = "the file was moved, replaced or deleted while the game ran";
        } else {
            sqlite3_busy_timeout(db_, kSaveBusyTimeoutMs);
        }
        std::string ignored;
        if (replaced_ ? pending > 0 : !writePending(ignored)) {
            const std::string what =
                counted(pending, "changed key") + " could not be written to " + path_.string();
            const char* lost = pending == 1 ? ") and is lost" : ") and are lost";
            lossAtClose_ = what + " (" + lastError_ + lost;
            logLine = "SAVE: " + what + " at close (" + lastError_ + lost;
        } else if (!replaced_) {
            // Closing checkpoints too, but says nothing when that fails; a failing disk at the
            // quit is worth a line even though the commits are safe in the WAL.
            const int rc =
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                logLine = "SAVE: checkpoint of " + path_.string() + " failed at close (" +
                          sqlite3_errmsg(db_) + "); nothing is lost, the next start finishes it";
            }
        }
        finish();
    }
    if (!replacedLine.empty()) emit(replacedLine);
    if (!logLine.empty()) emit(logLine);
}

std::string SaveStore::lossAtClose() const {
    const std::lock_guard lock(mutex_);
    return lossAtClose_;
}

void SaveStore::finish() {
    for (sqlite3_stmt** stmt : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    // After SQLite has let go of the file: closing any descriptor of it would drop the
    // locks SQLite holds on it in this process.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    closed_ = true;
    values_.clear();
    dirty_.clear();
}

// [SECTION] A save replaced under the game

namespace {

// The size and the time of the last change of the file's bytes, to the nanosecond.
std::array<std::int64_t, 3> contentStamp(const struct stat& info) {
    return {static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace

bool SaveStore::fileReplaced() const {
    if (lockFd_ < 0) return false;
    struct stat held {
    }, named{};
    if (::fstat(lockFd_, &held) != 0) return false;
    if (held.st_nlink == 0) return true;
    if (::stat(path_.c_str(), &named) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) return true;
    // A backup copied over it (cp writes into the same file): its bytes changed while only
    // the -wal should have.
    return stamp_ != std::array<std::int64_t, 3>{} && contentStamp(held) != stamp_;
}

void SaveStore::noteStamp() {
    struct stat held {};
    if (lockFd_ >= 0 && ::fstat(lockFd_, &held) == 0) stamp_ = contentStamp(held);
}

void SaveStore::noteCompanions() {
    walId_ = fileId(path_.string() + "-wal");
    shmId_ = fileId(path_.string() + "-shm");
}

void SaveStore::detachReplaced() {
    replaced_ = true;
    for (sqlite3_stmt** stmt : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // No checkpoint: it would end by deleting whatever -wal now sits beside the path.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
    // Ours only if it is still the very file the store had: a backup put back with its own
    // -wal keeps it.
    const std::pair<std::uint64_t, std::uint64_t> none{0, 0};
    for (const auto& [suffix, id] : {std::pair{"-wal", walId_}, std::pair{"-shm", shmId_}}) {
        const std::string companion = path_.string() + suffix;
        if (id != none && fileId(companion) == id) ::unlink(companion.c_str());
    }
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

std::string SaveStore::lockNotice() const {
    const std::lock_guard lock(mutex_);
    return lockNotice_;
}

void SaveStore::checkOpen() const {
    if (closed_) throw std::logic_error("SaveStore: " + path_.string() + " is closed");
}

void SaveStore::emit(const std::string& line) const {
    if (log_) log_(line);
}

// [SECTION] Telling a save by its first bytes

std::string saveFileKind(std::string_view firstBytes) {
    if (firstBytes.starts_with(std::string_view("SQLite format 3\0", 16)))
        return "a save (an SQLite database)";
    // A -wal begins with its magic number, big-endian: 0x377f0682 or 0x377f0683.
    if (firstBytes.size() >= 4 && firstBytes.substr(0, 3) == std::string_view("\x37\x7f\x06", 3) &&
        (firstBytes[3] == '\x82' || firstBytes[3] == '\x83'))
        return "a save's -wal";
    return {};
}

// [SECTION] File systems shared between machines

std::string networkFileSystemName(std::int64_t statfsType) {
    // The magic numbers statfs reports (linux/magic.h and the file systems' own sources).
    static constexpr std::pair<std::int64_t, const char*> kShared[] = {
        {0x6969, "network (NFS)"},
        {0x517B, "network (SMB)"},
        {0xFE534D42, "network (SMB)"},
        {0xFF534D42, "network (CIFS)"},
        {0x65735546, "FUSE"},
        {0x00C36400, "network (Ceph)"},
        {0x01021997, "network (9P)"},
        {0x5346414F, "network (AFS)"},
        {0x6B414653, "network (AFS)"},
        {0x73757245, "network (Coda)"},
        {0x7461636F, "cluster (OCFS2)"},
        {0x01161970, "cluster (GFS2)"},
    };
    // f_type is a signed word: the high magic numbers come back negative from a 32-bit one.
    const std::int64_t type = statfsType & 0xFFFFFFFF;
    for (const auto& [magic, name] : kShared) {
        if (magic == type) return name;
    }
    return {};
}

// [SECTION] Default path

fs::path defaultSavePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) return fs::path(xdg) / "vornhelm" / "save.sqlite3";

    fs::path home;
    const char* envHome = std::getenv("HOME");
    if (envHome != nullptr && fs::path(envHome).is_absolute()) {
        home = envHome;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && fs::path(found->pw_dir).is_absolute()) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        throw SaveError(
            "SAVE: there is no place for the save: neither XDG_DATA_HOME nor HOME names a folder; "
            "choose a save file explicitly");
    }
    return home / ".local" / "share" / "vornhelm" / "save.sqlite3";
}

}  // namespace engine
