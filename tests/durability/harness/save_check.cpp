/*
 * Judges the save a killed player left, working on copies so that the original bytes stay as they
 * are. readSave makes the copies, opens one through SaveStore and the other through plain SQLite,
 * and requires the same keys from both. checkSave touches no file: it weighs that reading against
 * the acknowledged keys, frame number first, then key by key, then the books. Problems travel as
 * text, and the first one found ends the check.
 */
#include "tests/durability/harness/save_check.hpp"

#include <limits>
#include <memory>

#include <sqlite3.h>

#include "tests/durability/common/ledger.hpp"

namespace durability {

namespace fs = std::filesystem;

namespace {

// No frame key reads as 0, which agrees with a save of which no frame was acknowledged yet. A
// frame key that holds text reads as -1, below every acknowledged count, so checkSave reports it
// instead of taking it for a new save.
std::int64_t frameIn(const Keys& keys) {
    const auto it = keys.find(kFrameKey);
    if (it == keys.end()) return 0;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : -1;
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The copy through plain SQLite: the integrity check, then every row.
std::string readRaw(const fs::path& copy, Keys& keys) {
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing copy is an error, not a new empty database. Write
    // access lets SQLite roll back a journal or recover the WAL as it reads.
    const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before the result is looked at: SQLite usually hands back a connection even when the
    // open fails, and it both carries the error text and has to be closed.
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK)
        return std::string("SQLite cannot open it: ") + (raw ? sqlite3_errmsg(raw) : "no memory");

    // Runs one statement and gives each row to `row`, which returns an empty string to go on or a
    // problem to stop. The result is that problem, SQLite's own error, or empty when the rows ran
    // out.
    const auto query = [&](const char* sql, auto&& row) -> std::string {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &stmt, nullptr) != SQLITE_OK)
            return std::string(sql) + ": " + sqlite3_errmsg(db.get());
        int step;
        std::string problem;
        while (problem.empty() && (step = sqlite3_step(stmt)) == SQLITE_ROW) problem = row(stmt);
        if (problem.empty() && step != SQLITE_DONE)
            problem = std::string(sql) + ": " + sqlite3_errmsg(db.get());
        // Needed on the failing paths too: sqlite3_close refuses a connection that still has an
        // unfinalized statement.
        sqlite3_finalize(stmt);
        return problem;
    };

    std::string integrity;
    std::string problem = query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // A sound file gives the single row "ok", a damaged one a row for each fault. Joining them
        // keeps every fault in the message, and the joined text equals "ok" only in the sound
        // case.
        integrity += (integrity.empty() ? "" : "; ") + std::string(text ? text : "");
        return std::string();
    });
    if (!problem.empty()) return "the integrity check did not run: " + problem;
    if (integrity != "ok") return "PRAGMA integrity_check says \"" + integrity + "\"";

    bool hasTable = false;
    problem = query("SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", [&](sqlite3_stmt*) {
        hasTable = true;
        return std::string();
    });
    // A kill before the table was made leaves a valid database without it. That returns no problem
    // and no keys, as an empty save.
    if (!problem.empty() || !hasTable) return problem;
    return query("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) -> std::string {
        const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
            // SQLite stores 64-bit integers while a save value has 32. The range is tested before
            // the cast, or 4294967297 would pass as 1.
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return "key " + key + " holds " + std::to_string(v) + ", outside 32 bits";
            keys.emplace(key, static_cast<int32_t>(v));
        } else if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
            keys.emplace(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                          static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
        } else {
            return "key " + key + " holds neither an integer nor a text";
        }
        return {};
    });
}

}  // namespace

// Text is quoted, so a message tells the text "7" from the integer 7.
std::string describe(const engine::SaveValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    return "\"" + std::get<std::string>(value) + "\"";
}

SaveReading readSave(const fs::path& save, const fs::path& scratch) {
    SaveReading reading;
    std::error_code error;
    // Leftovers would mislead: a -wal from the previous check beside a new main file could be read
    // as part of it. A folder that does not exist yet is no error here.
    fs::remove_all(scratch, error);
    // Two copies: opening one recovers it (rolls back a journal, replays the WAL), and each
    // reader must see the bytes as the kill left them.
    const fs::path forGame = scratch / "game" / save.filename();
    const fs::path forSqlite = scratch / "sqlite" / save.filename();
    for (const fs::path& copy : {forGame, forSqlite}) {
        fs::create_directories(copy.parent_path());
        for (const char* suffix : {"", "-wal", "-journal"}) {
            const fs::path from = save.string() + suffix;
            if (!fs::exists(from)) continue;
            // Only the empty suffix, the main file itself, makes the save exist.
            if (*suffix == '\0') reading.exists = true;
            fs::copy_file(from, copy.string() + suffix, fs::copy_options::overwrite_existing);
        }
    }
    // A player killed before it created the file leaves nothing.
    if (!reading.exists) return reading;

    // What the next start of the game makes of these bytes.
    Keys opened;
    try {
        const auto store = engine::SaveStore::open(forGame);
        for (auto& [key, value] : store->entries()) opened.emplace(std::move(key), std::move(value));
        store->abandon();
    } catch (const std::exception& e) {
        reading.problem = std::string("the game cannot open it: ") + e.what();
        return reading;
    }
    // On a problem the keys may be only those read before it, so callers look at `problem` before
    // they use `keys`.
    reading.problem = readRaw(forSqlite, reading.keys);
    // The maps are compared by value as well as by key, so the message can show two equal counts
    // when a single value differs.
    if (reading.problem.empty() && opened != reading.keys)
        reading.problem = "SaveStore reads " + std::to_string(opened.size()) + " keys where SQLite reads " +
                          std::to_string(reading.keys.size());
    return reading;
}

// A save that does not exist arrives here with no keys and so as frame 0: fine while nothing is
// acknowledged, lost writes once lastAck is 1 or more.
Verdict checkSave(const SaveReading& reading, const Keys& model, std::int64_t lastAck) {
    Verdict v;
    if (!reading.problem.empty()) {
        v.problem = reading.problem;
        return v;
    }
    v.savedFrame = frameIn(reading.keys);
    if (v.savedFrame < lastAck) {
        v.problem = "frame " + std::to_string(lastAck) + " was acknowledged but the save holds frame " +
                    std::to_string(v.savedFrame) + ": acknowledged writes were lost";
        return v;
    }
    if (v.savedFrame > lastAck + 1) {
        v.problem = "the save holds frame " + std::to_string(v.savedFrame) + ", more than one past the " +
                    std::to_string(lastAck) + " acknowledged";
        return v;
    }
    // With lastAck 39, a saved frame of 40 is ahead. The model knows nothing of frame 40's writes,
    // so the key comparison is skipped and only the books are checked.
    v.ahead = v.savedFrame == lastAck + 1;
    if (!v.ahead) {
        for (const auto& [key, value] : model) {
            const auto it = reading.keys.find(key);
            if (it == reading.keys.end()) {
                v.problem =
                    "key " + key + " = " + describe(value) + " was acknowledged but is not in the save";
                return v;
            }
            if (it->second != value) {
                v.problem = "key " + key + " was acknowledged as " + describe(value) +
                            " but the save holds " + describe(it->second);
                return v;
            }
        }
        // The loop above finds keys that are missing or changed; this one finds the extra ones.
        // Together they require the save and the model to be equal.
        for (const auto& [key, value] : reading.keys) {
            if (!model.contains(key)) {
                v.problem = "key " + key + " = " + describe(value) +
                            " is in the save but in no acknowledged frame of the frame number it holds";
                return v;
            }
        }
    }
    if (const auto problem = unbalanced(reading.keys)) v.problem = *problem;
    return v;
}

}  // namespace durability
