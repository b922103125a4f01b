/*
 * Makes broken copies of real save files and checks how the store copes with them. The builders
 * copy or recombine the files of a RealSaves and pair the result with a verdict, a closure that
 * gives "" for an acceptable state and a reason otherwise. checkDamaged then writes one such case
 * to disk, opens it, and judges either the refusal or the state that came out, before letting the
 * game write and start again. Outcomes gather in a Tallies map that report prints. The random
 * choices draw on the caller's generator, so for one seed the order of the builder calls decides
 * which cases come out.
 */
#include "tests/storage/damage_cases.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"

namespace storagetest {

namespace {

// The step between page cuts in cutDatabases. It also bounds the made-up files of notDatabases,
// which have at most 3 * 4096 = 12288 random or zero bytes.
constexpr size_t kPage = 4096;

// [SECTION] What an open may give

std::function<std::string(const Entries&)> exactly(Entries want) {
    return [want = std::move(want)](const Entries& got) { return difference(got, want); };
}

// A flip inside a stored value changes that value and nothing else; no check can see it, as
// SQLite pages carry no checksum.
std::function<std::string(const Entries&)> atMostOneKeyOff(Entries want) {
    // A changed value counts as one key off. A renamed key counts as two, the old name missing and
    // the new one extra, so it is turned down.
    return [want = std::move(want)](const Entries& got) {
        if (got == want) return std::string();
        // The maps point into got and want, which both outlive the call, so no value is copied.
        std::map<std::string, const engine::SaveValue*> a, b;
        for (const auto& [k, v] : got) a[k] = &v;
        for (const auto& [k, v] : want) b[k] = &v;
        std::set<std::string> off;
        for (const auto& [k, v] : a) {
            // The count test must come first: b[k] on a missing key would insert a null pointer,
            // which the comparison would then follow.
            if (!b.count(k) || *b[k] != *v) off.insert(k);
        }
        // Only keys lost from got are left to find; changed and extra ones are already in the set.
        for (const auto& [k, v] : b) {
            if (!a.count(k)) off.insert(k);
        }
        return off.size() <= 1 ? std::string() : "more than one key off: " + difference(got, want);
    };
}

// A damaged or cut -wal loses the commits from the damage on: what is left is one of the
// states the save was committed in.
std::function<std::string(const Entries&)> oneOf(std::vector<Entries> states) {
    // The list must not be empty, since the message reads states.back(). The lists made by prefix
    // hold at least one state.
    return [states = std::move(states)](const Entries& got) {
        for (const auto& s : states) {
            if (s == got) return std::string();
        }
        return "not one of the " + std::to_string(states.size()) +
               " committed states; against the last: " + difference(got, states.back());
    };
}

// A stray -wal is replayed page by page over a database it was not written for: each value
// is one some known state held, but the mix is nothing the game ever committed.
std::function<std::string(const Entries&)> knownValues(std::vector<Entries> states) {
    // Key and value must occur together in one state, but different keys may come from different
    // states. Missing keys are not reported, so an empty result passes too.
    return [states = std::move(states)](const Entries& got) {
        for (const auto& [k, v] : got) {
            bool known = false;
            for (const auto& s : states) {
                for (const auto& [sk, sv] : s) known = known || (sk == k && sv == v);
            }
            if (!known) return "key " + k + " holds a value no known state held";
        }
        return std::string();
    };
}

std::string hex(size_t n) {
    std::ostringstream out;
    out << "0x" << std::hex << n;
    return out.str();
}

std::string randomBytes(std::mt19937& rng, size_t n) {
    std::string bytes(n, '\0');
    // The cast keeps the low eight bits of each number drawn.
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// Gives 0 to n - 1, both ends included. n must be at least 1, because n - 1 wraps round to the
// largest size_t at zero. The standard leaves the distribution's algorithm open, so one seed can
// give other cases under another standard library.
size_t below(std::mt19937& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// The crash images whose -wal holds commits.
std::vector<const RealSaves::Crash*> withCommits(const RealSaves& save) {
    // The pointers lead into save.crashes, so the save must outlive them and its list must stay
    // unchanged. Callers read the -wal through them without testing for it, relying on the filter
    // here.
    std::vector<const RealSaves::Crash*> out;
    for (const auto& c : save.crashes) {
        if (c.files.wal && !c.files.wal->empty()) out.push_back(&c);
    }
    return out;
}

std::vector<Entries> prefix(const RealSaves& save, size_t last) {
    // The state at last is included: last = 2 gives the three states 0, 1 and 2. last must be a
    // valid index into committed.
    return {save.committed.begin(), save.committed.begin() + static_cast<long>(last) + 1};
}

// std::nullopt stands for a file that is not there, unlike an empty string, which is a file of no
// bytes.
SaveFiles dbOnly(std::string bytes) { return {std::move(bytes), std::nullopt, std::nullopt}; }

// The files of `base` changed by SQL through a plain connection; closing it leaves one file.
SaveFiles withSql(const fs::path& work, const SaveFiles& base, const std::string& sql) {
    writeFiles(work, base);
    // The temporary is destroyed at the end of this statement, so the connection is closed before
    // readFiles looks at the result.
    savetest::RawDb(work).exec(sql);
    return readFiles(work);
}

std::string valueText(const engine::SaveValue& v) {
    return std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v))
                                              : std::get<std::string>(v);
}

}  // namespace

// [SECTION] Budget

int damageBudget() {
    const char* env = std::getenv("VORNHELM_DAMAGE_SAVES");
    if (env == nullptr || *env == '\0') return 600;
    // atoi gives 0 for a text that does not start with a number, so "abc", "0" and "-5" all fall
    // back to 600, while "2000x" counts as 2000.
    const int n = std::atoi(env);
    return n > 0 ? n : 600;
}

// Integer division: 600 and 999 give one save, 1000 gives two, 5000 gives six.
int realSaveCount() { return damageBudget() / 1000 + 1; }

// [SECTION] Files that are no save

std::vector<DamagedSave> notDatabases(const RealSaves& save, std::mt19937& rng, int count) {
    const std::string& db = *save.quit.db;
    std::vector<DamagedSave> out;
    // One case is added on each pass, so i keeps step with out.size() and the eight kinds take
    // turns: a count of 10 makes kinds 0 and 1 twice and the others once.
    for (int i = 0; static_cast<int>(out.size()) < count; ++i) {
        // Between 1 and 12288, never zero, as SQLite takes a file of no bytes for a new, empty
        // database. It is drawn on every pass, also for the kinds that do not use it.
        const size_t n = 1 + below(rng, 3 * kPage);
        std::string bytes, what;
        switch (i % 8) {
            case 0:
                bytes = randomBytes(rng, n);
                what = std::to_string(n) + " random bytes";
                break;
            case 1:
                bytes = std::string(n, '\0');
                what = std::to_string(n) + " zero bytes";
                break;
            case 2:
                bytes = describe(save.quitState);
                what = "the save written out as text";
                break;
            case 3:
                bytes = db;
                what = "the save with its first 16 bytes replaced";
                // These bytes are the magic string by which SQLite knows its files. Everything
                // after them stays whole, so the case rests on that one check.
                for (size_t k = 0; k < 16; ++k) bytes[k] = static_cast<char>(rng());
                break;
            case 4: {
                bytes = db;
                what = "the save scrambled with a key stream";
                // The key byte runs from 1 to 255 and is never 0, so every byte of the save
                // changes.
                for (auto& b : bytes) b = static_cast<char>(b ^ static_cast<char>(1 + rng() % 255));
                break;
            }
            case 5:
                // Needs at least one crash image with commits, as back() on an empty list is
                // undefined. The list is a temporary, but its pointers lead into save, and the
                // bytes are copied before the statement ends.
                bytes = *withCommits(save).back()->files.wal;
                what = "a -wal in the place of the save";
                break;
            case 6:
                // Even when the random byte is an S, the file starts with "SSQLite format 3",
                // which is still not the magic string.
                bytes = std::string(1, static_cast<char>(rng())) + db;
                what = "the save shifted by one byte";
                break;
            // The magic string is right here, so the refusal has to come from what follows it.
            // With n = 1 the whole file is 17 bytes long.
            case 7:
                // NOLINTNEXTLINE(bugprone-string-constructor): the header's 16 bytes end in its NUL
                bytes = std::string("SQLite format 3", 16) + randomBytes(rng, n);
                what = "an SQLite header on " + std::to_string(n) + " random bytes";
                break;
        }
        // No verdict and no reference state are given: opening such a file at all is the failure.
        DamagedSave d{"not a database", what, dbOnly(bytes), true, nullptr, {}, {}};
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<DamagedSave> wrongTables(const RealSaves& save, const fs::path& work) {
    struct Variant {
        const char* what;
        const char* sql;
        bool sound;  // the prefs table is the game's: the rest is no business of the save
    };
    // Rebuilds prefs under another definition, keeping its rows where the new shape takes them.
    const auto remake = [](const std::string& definition, bool copy) {
        // Rows are copied by position, key first and then value. That is why the definition with
        // swapped columns is made without them: the keys would land in value. The old table has to
        // be dropped before the rename, which needs its name free.
        return "CREATE TABLE remade " + definition + ";" +
               (copy ? "INSERT INTO remade SELECT key, value FROM prefs;" : "") +
               "DROP TABLE prefs; ALTER TABLE remade RENAME TO prefs";
    };
    // These need strings of their own: Variant holds bare pointers, which would dangle once the
    // text remake returns is gone.
    const std::vector<std::pair<std::string, std::string>> remade = {
        {"prefs not STRICT", remake("(key TEXT PRIMARY KEY NOT NULL, value ANY)", true)},
        {"prefs WITHOUT ROWID",
         remake("(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID", true)},
        {"prefs without a primary key", remake("(key TEXT NOT NULL, value ANY) STRICT", true)},
        {"prefs with an integer key", remake("(key INTEGER PRIMARY KEY NOT NULL, value ANY) STRICT", false)},
        {"prefs with TEXT values", remake("(key TEXT PRIMARY KEY NOT NULL, value TEXT) STRICT", false)},
        {"prefs with its columns swapped",
         remake("(value ANY, key TEXT PRIMARY KEY NOT NULL) STRICT", false)},
    };
    // The 12 variants here and the 6 above are applied to two saves each, which makes 36 cases
    // whatever the budget.
    const Variant plain[] = {
        {"prefs renamed", "ALTER TABLE prefs RENAME TO prefs_old", false},
        {"prefs dropped for another program's table",
         "DROP TABLE prefs; CREATE TABLE scores (player TEXT, points INTEGER)", false},
        {"prefs' value column renamed", "ALTER TABLE prefs RENAME COLUMN value TO amount", false},
        {"prefs with a third column", "ALTER TABLE prefs ADD COLUMN note TEXT", false},
        {"prefs a view of another table",
         "ALTER TABLE prefs RENAME TO kept; CREATE VIEW prefs AS SELECT key, value FROM kept", false},
        // Anything beside the key table and its index is not the game's: a trigger can drop
        // every write while the commits succeed.
        {"an extra table beside prefs", "CREATE TABLE notes (line TEXT)", false},
        {"an index on prefs' values", "CREATE INDEX by_value ON prefs (value)", false},
        {"a trigger that drops every write",
         "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END", false},
        {"a trigger that rewrites every new key",
         "CREATE TRIGGER zero AFTER INSERT ON prefs BEGIN UPDATE prefs SET value = 0 WHERE key = new.key; "
         "END",
         false},
        {"a view beside prefs", "CREATE VIEW everything AS SELECT * FROM prefs", false},
        // The statistics a player's ANALYZE leaves are SQLite's own.
        {"statistics from ANALYZE", "ANALYZE", true},
        // A STRICT table's primary key is NOT NULL whether it says so or not.
        {"prefs without NOT NULL on its key",
         "CREATE TABLE remade (key TEXT PRIMARY KEY, value ANY) STRICT; INSERT INTO remade SELECT key, value "
         "FROM prefs;"
         "DROP TABLE prefs; ALTER TABLE remade RENAME TO prefs",
         true},
    };
    std::vector<DamagedSave> out;
    // Pairs each set of files with the entries it holds, so that a variant is always compared with
    // the state of the save it was made from.
    const std::pair<const SaveFiles*, const Entries*> sources[] = {{&save.quit, &save.quitState},
                                                                   {&save.later, &save.laterState}};
    for (const auto& [files, state] : sources) {
        for (const Variant& v : plain) {
            // withSql writes the base files out again for each variant, so every statement starts
            // from the untouched save and not from the variant before.
            DamagedSave d{"wrong tables", v.what, withSql(work, *files, v.sql), !v.sound, nullptr,
                          *state,         {}};
            // A sound variant needs both settings: mustOpen makes a refusal fail, and the verdict
            // makes sure no entry was lost on the way.
            if (v.sound) {
                d.acceptable = exactly(*state);
                d.mustOpen = true;
            }
            out.push_back(std::move(d));
        }
        for (const auto& [what, sql] : remade) {
            out.push_back({"wrong tables", what, withSql(work, *files, sql), true, nullptr, *state, {}});
        }
    }
    return out;
}

// [SECTION] Cut and flipped files

std::vector<DamagedSave> cutDatabases(const RealSaves& save, std::mt19937& rng, int count) {
    const std::string& db = *save.quit.db;
    std::vector<DamagedSave> out;
    // Such a cut leaves only whole pages, so no torn page gives it away. A database of 20480 bytes
    // is cut at 4096, 8192, 12288 and 16384. These cases are made even when they come to more than
    // count.
    for (size_t at = kPage; at < db.size(); at += kPage) {
        out.push_back({"cut database",
                       "the save cut at page boundary " + std::to_string(at),
                       dbOnly(db.substr(0, at)),
                       true,
                       nullptr,
                       save.quitState,
                       {}});
    }
    const auto crashes = withCommits(save);
    while (static_cast<int>(out.size()) < count) {
        // Goes by the cases made so far, page cuts included: after four page cuts the first random
        // case is one beside a -wal, then every fifth one.
        if (out.size() % 5 == 4) {
            // The -wal holds the pages its commits changed; the rest must come from the file.
            const RealSaves::Crash& crash = *crashes[below(rng, crashes.size())];
            // Works on a copy, as the same crash image may be drawn again and must still be whole.
            SaveFiles files = crash.files;
            // From 1 to size - 1, so the file is neither emptied nor left at full length.
            const size_t at = 1 + below(rng, files.db->size() - 1);
            files.db->resize(at);
            // Both outcomes pass here: a refusal, or an open to the full state of the crash, which
            // is possible when the -wal holds the pages that were cut off. An open with entries
            // missing fails.
            out.push_back({"cut database beside its -wal",
                           "a crash image's database cut at " + std::to_string(at),
                           files,
                           false,
                           exactly(crash.state),
                           crash.state,
                           {}});
            continue;
        }
        const size_t at = 1 + below(rng, db.size() - 1);
        out.push_back({"cut database",
                       "the save cut at " + std::to_string(at),
                       dbOnly(db.substr(0, at)),
                       true,
                       nullptr,
                       save.quitState,
                       {}});
    }
    return out;
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the std::function in each case is freed with it

std::vector<DamagedSave> flippedDatabases(const RealSaves& save, std::mt19937& rng, int count) {
    const std::string& db = *save.quit.db;
    const auto crashes = withCommits(save);
    std::vector<DamagedSave> out;
    for (int i = 0; i < count; ++i) {
        // Of every ten passes, eight flip a bit of the plain save, one replaces a whole byte, and
        // this one flips a bit of a database that has a -wal beside it, where a page held in the
        // -wal can hide the flip.
        if (i % 10 == 9) {
            const RealSaves::Crash& crash = *crashes[below(rng, crashes.size())];
            SaveFiles files = crash.files;
            const size_t at = below(rng, files.db->size());
            const int bit = static_cast<int>(below(rng, 8));
            (*files.db)[at] = static_cast<char>((*files.db)[at] ^ (1 << bit));
            out.push_back({"flipped bit beside a -wal",
                           "a crash image's database, bit " + std::to_string(bit) + " of byte " + hex(at),
                           files,
                           false,
                           atMostOneKeyOff(crash.state),
                           crash.state,
                           {}});
            continue;
        }
        std::string bytes = db;
        const size_t at = below(rng, bytes.size());
        std::string what;
        if (i % 10 == 8) {
            // Draws again until the byte differs, so that no case is an undamaged save by chance.
            const char was = bytes[at];
            while (bytes[at] == was) bytes[at] = static_cast<char>(rng());
            what = "byte " + hex(at) + " replaced";
        } else {
            const int bit = static_cast<int>(below(rng, 8));
            // For example, bit 5 of 0x41, the letter A, gives 0x61, a small a.
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            what = "bit " + std::to_string(bit) + " of byte " + hex(at) + " flipped";
        }
        // Refusing and opening are both allowed, since a flip may hit the structure, a value or
        // unused space. In the last case the open counts as unchanged.
        out.push_back(
            {"flipped bit", what, dbOnly(bytes), false, atMostOneKeyOff(save.quitState), save.quitState, {}});
    }
    return out;
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the std::function in each case is freed with it

std::vector<DamagedSave> flippedHeaders(const RealSaves& save) {
    std::vector<DamagedSave> out;
    // Makes 100 * 8 = 800 cases in a long run and 200 otherwise.
    const bool everyBit = damageBudget() >= 2000;
    for (size_t at = 0; at < 100; ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            // Byte 6 gets bits 6 and 1, as (6 + 3) % 8 is 1. The two are three apart and so never
            // the same, and over eight bytes in a row each bit position is used twice.
            if (!everyBit && bit != static_cast<int>(at % 8) && bit != static_cast<int>((at + 3) % 8))
                continue;
            std::string bytes = *save.quit.db;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            // The header holds no entries, so unlike flips elsewhere not even one key may be off:
            // the store refuses the file or reads the whole state.
            out.push_back({"flipped bit in the header",
                           "bit " + std::to_string(bit) + " of header byte " + std::to_string(at),
                           dbOnly(bytes),
                           false,
                           exactly(save.quitState),
                           save.quitState,
                           {}});
        }
    }
    return out;
}

// [SECTION] The -wal

std::vector<DamagedSave> damagedWals(const RealSaves& save, std::mt19937& rng, int count) {
    const auto crashes = withCommits(save);
    std::vector<DamagedSave> out;
    for (int i = 0; i < count; ++i) {
        const RealSaves::Crash& crash = *crashes[below(rng, crashes.size())];
        SaveFiles files = crash.files;
        // A reference into the copy in files, so the edits below reach the case and not the crash
        // image.
        std::string& wal = *files.wal;
        std::string what;
        std::string kind;
        // Three passes in five flip a bit, the other two cut the file.
        if (i % 5 < 3) {
            const size_t at = below(rng, wal.size());
            const int bit = static_cast<int>(below(rng, 8));
            wal[at] = static_cast<char>(wal[at] ^ (1 << bit));
            kind = "flipped bit in the -wal";
            what = "bit " + std::to_string(bit) + " of -wal byte " + hex(at);
        } else {
            // May be 0, which leaves an empty -wal, but never the full size, so something is
            // always lost.
            const size_t at = below(rng, wal.size());
            wal.resize(at);
            kind = "cut -wal";
            what = "-wal cut at " + std::to_string(at);
        }
        // Accepts the states up to and including the crash's own commit. The reference is the
        // crash's state, so a fall back to an earlier, different state is counted as changed.
        out.push_back({kind, what, files, false, oneOf(prefix(save, crash.commit)), crash.state, {}});
    }
    return out;
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the std::function in each case is freed with it

std::vector<DamagedSave> missingWals(const RealSaves& save) {
    std::vector<DamagedSave> out;
    for (const RealSaves::Crash* crash : withCommits(save)) {
        SaveFiles files = crash->files;
        // The commits made since the quit are only in the -wal, so the database file alone must
        // read as the quit state. That stops being true if a crash image is ever taken after its
        // -wal was copied back into the database.
        files.wal.reset();
        out.push_back({"missing -wal",
                       "a crash image without its -wal",
                       files,
                       false,
                       exactly(save.quitState),
                       crash->state,
                       {},
                       true});
        // The first case keeps the -shm, an index of a -wal that is gone; this one goes without it
        // too.
        files.shm.reset();
        out.push_back({"missing -wal",
                       "a crash image without its -wal and -shm",
                       files,
                       false,
                       exactly(save.quitState),
                       crash->state,
                       {},
                       true});
    }
    return out;
}

std::vector<DamagedSave> strayWals(const RealSaves& save, const RealSaves& other, std::mt19937& rng) {
    // The states of both saves go into one pool, because a replay can mix pages of either into the
    // result.
    std::vector<Entries> known = save.committed;
    known.push_back(save.laterState);
    known.insert(known.end(), other.committed.begin(), other.committed.end());
    std::vector<DamagedSave> out;
    for (const RealSaves::Crash* crash : withCommits(save)) {
        // No -shm is given with a stray -wal, so SQLite has to build its index from the -wal
        // itself. A refusal passes as well.
        out.push_back({"stray -wal (older, same save)",
                       "an older -wal of the same save beside its later state",
                       {save.later.db, crash->files.wal, std::nullopt},
                       false,
                       knownValues(known),
                       save.laterState,
                       {}});
        // The database here is the one of other and the -wal comes from save, which is why the
        // reference is other.quitState.
        out.push_back({"stray -wal (another player's)",
                       "another player's -wal beside this save",
                       {other.quit.db, crash->files.wal, std::nullopt},
                       false,
                       knownValues(known),
                       other.quitState,
                       {}});
        // Takes the size of a real -wal, so only the content tells them apart. Random bytes do not
        // pass the checksum in a -wal's header, and SQLite then ignores the file, so a refusal
        // would be wrong.
        const size_t n = crash->files.wal->size();
        out.push_back({"stray -wal (ignored)",
                       std::to_string(n) + " random bytes as the -wal",
                       {save.later.db, randomBytes(rng, n), std::nullopt},
                       false,
                       exactly(save.laterState),
                       save.laterState,
                       {},
                       true});
        // A -wal starts with a header of 32 bytes. With no frame behind it there is nothing to
        // replay, and the later state must come out whole.
        out.push_back({"stray -wal (ignored)",
                       "a real -wal's header alone",
                       {save.later.db, crash->files.wal->substr(0, 32), std::nullopt},
                       false,
                       exactly(save.laterState),
                       save.laterState,
                       {},
                       true});
    }
    // Depends on no crash image, so it is made once, outside the loop. The empty string makes a
    // file of no bytes, where std::nullopt would make none.
    out.push_back({"stray -wal (ignored)",
                   "an empty -wal",
                   {save.later.db, std::string(), std::nullopt},
                   false,
                   exactly(save.laterState),
                   save.laterState,
                   {},
                   true});
    return out;
}

// [SECTION] Values of the wrong type

std::vector<DamagedSave> foreignValues(const RealSaves& save, const fs::path& work, std::mt19937& rng,
                                       int count) {
    // SQL literals, put into the statements as they are: a real, a blob, a NULL, and integers
    // outside 32 bits, the first two of them just one past either end of the range. The draw below
    // counts on there being six.
    static const char* const kForeign[] = {"1.5",        "x'00ff'",     "NULL",
                                           "2147483648", "-2147483649", "1099511627776"};
    std::vector<DamagedSave> out;
    for (int i = 0; i < count; ++i) {
        const bool later = i % 2 == 1;
        const Entries& state = later ? save.laterState : save.quitState;
        // A shuffled list of indexes picks keys without repeats. Up to 14 foreign values and 2
        // texts are taken from its front with no bounds check, so a state must hold at least 16
        // entries.
        std::vector<size_t> order(state.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::shuffle(order.begin(), order.end(), rng);
        const size_t foreign = 1 + below(rng, 14);  // past the store's ten log lines now and then
        const size_t texts = below(rng, 3);
        std::string sql;
        std::vector<std::string> foreignKeys;
        // What the store should read, changed in step with the SQL. The map hands its entries back
        // in key order.
        std::map<std::string, engine::SaveValue> expected(state.begin(), state.end());
        size_t next = 0;
        for (; next < foreign; ++next) {
            const std::string& key = state[order[next]].first;
            sql += "UPDATE prefs SET value = " + std::string(kForeign[below(rng, 6)]) + " WHERE key = '" +
                   key + "';";
            foreignKeys.push_back(key);
            // A foreign value must read as absent, so its key leaves the expected entries.
            expected.erase(key);
        }
        // A number written as text stays a text, which the game's integer reads take as its number.
        for (size_t t = 0; t < texts; ++t, ++next) {
            const auto& [key, value] = state[order[next]];
            if (!std::holds_alternative<int32_t>(value)) continue;
            sql += "UPDATE prefs SET value = '" + valueText(value) + "' WHERE key = '" + key + "';";
            // An integer 42 becomes the text "42": entries() must then show a string, while getInt
            // still gives 42.
            expected[key] = valueText(value);
        }
        // At least one key is lost, so an open that meets the verdict always counts as changed
        // against state.
        out.push_back(
            {"values of a foreign type",
             std::to_string(foreign) + " foreign values in the " + (later ? "later" : "first") + " save",
             withSql(work, later ? save.later : save.quit, sql), false,
             exactly(Entries(expected.begin(), expected.end())), state, foreignKeys, true});
    }
    return out;
}  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the std::function in each case is freed with it

// [SECTION] Checking one case

std::string report(const Tallies& tallies) {
    std::ostringstream out;
    int made = 0, refused = 0, same = 0, changed = 0;
    // The tallies are a std::map, so the kinds come out in alphabetical order from run to run.
    for (const auto& [kind, t] : tallies) {
        out << "  " << kind << ": " << t.made << " made, " << t.refused << " refused, " << t.openedUnchanged
            << " opened unchanged, " << t.openedChanged << " opened changed\n";
        made += t.made;
        refused += t.refused;
        same += t.openedUnchanged;
        changed += t.openedChanged;
    }
    out << "  in all: " << made << " made, " << refused << " refused, " << same << " opened unchanged, "
        << changed << " opened changed\n";
    return out.str();
}

// What an integer read makes of a text: the whole 32-bit decimal number it holds, else 0.
int32_t numberOrZero(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test turns down trailing characters and the error test turns down overflow: "-5"
    // gives -5, while "12a", " 12", "2147483648" and "" give 0.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : 0;
}

void checkDamaged(const DamagedSave& damaged, const fs::path& path, Tallies& tallies) {
    SCOPED_TRACE(damaged.kind + ": " + damaged.what);
    Tally& tally = tallies[damaged.kind];
    // Counted before the open, so the case shows in the report however it ends.
    ++tally.made;
    writeFiles(path, damaged.files);
    // Read back from disk, so the later comparisons set what readFiles saw before against what it
    // sees after.
    const SaveFiles before = readFiles(path);
    // Declared before the store and so destroyed after it: the sink stays valid for as long as the
    // store may log.
    savetest::LogLines log;
    std::unique_ptr<engine::SaveStore> store;
    try {
        store = engine::SaveStore::open(path, log.sink());
    } catch (const engine::SaveError& e) {
        ++tally.refused;
        const std::string message = e.what();
        // A result of 0 means the message starts with this text; the path must come straight after
        // the prefix.
        EXPECT_EQ(message.rfind("SAVE: " + path.string() + " ", 0), 0U) << message;
        EXPECT_NE(message.find("Move it aside to start a new save, or restore a backup"), std::string::npos)
            << message;
        EXPECT_EQ(describeChange(before, readFiles(path)), "") << "a refused save was modified";
        // A case that can open needs a verdict. This catches a builder that set neither mustRefuse
        // nor acceptable.
        EXPECT_FALSE(damaged.acceptable == nullptr && !damaged.mustRefuse) << "no verdict for this case";
        if (damaged.mustOpen) ADD_FAILURE() << "a sound save was refused: " << message;
        return;
    }
    // Does not end the check: the remaining tests still run, and the case is tallied as opened.
    if (damaged.mustRefuse) ADD_FAILURE() << "a damaged save was opened";

    // A copy of its own, as it is still compared after the store has been abandoned.
    const Entries got = store->entries();
    for (const auto& [key, value] : got) {
        EXPECT_TRUE(store->hasKey(key));
        const auto* i = std::get_if<int32_t>(&value);
        EXPECT_EQ(store->getInt(key), i ? *i : numberOrZero(std::get<std::string>(value))) << key;
        // An integer is not turned into digits: a key holding 7 reads as 7 and as "", a key
        // holding the text "12" reads as 12 and as "12".
        EXPECT_EQ(store->getString(key), i ? std::string() : std::get<std::string>(value)) << key;
    }
    for (const auto& key : damaged.foreignKeys) {
        EXPECT_FALSE(store->hasKey(key)) << key;
        EXPECT_EQ(store->getInt(key), 0) << key;
        EXPECT_EQ(store->getString(key), "") << key;
    }
    if (damaged.acceptable) {
        EXPECT_EQ(damaged.acceptable(got), "");
    }
    // The loop above reads every key as both types on purpose; each read of the type a key
    // does not hold is a line of its own, apart from the lines about foreign values at open.
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.rfind("SAVE: ", 0), 0U) << line;
        if (line.find("where the game reads") == std::string::npos) lines.push_back(line);
    }
    if (!damaged.foreignKeys.empty()) {
        const size_t n = damaged.foreignKeys.size();
        // One line for each of the first ten keys, and a single further line when there are more:
        // 3 keys give 3 lines, 10 give 10, 14 give 11.
        EXPECT_EQ(lines.size(), std::min<size_t>(n, 10) + (n > 10 ? 1 : 0))
            << "a foreign value went unlogged";
        // The line that follows the tenth is only counted, not read. The second bound keeps the
        // loop inside lines when the count above was already wrong.
        for (size_t i = 0; i < std::min<size_t>(n, 10) && i < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(path.string()), std::string::npos) << lines[i];
            EXPECT_NE(lines[i].find("reads as absent"), std::string::npos) << lines[i];
        }
    }
    ++(got == damaged.reference ? tally.openedUnchanged : tally.openedChanged);

    // Until the game writes, the save is as it was (its -shm is SQLite's index of the -wal,
    // rebuilt by every first connection after a crash).
    store->abandon();
    const SaveFiles after = readFiles(path);
    EXPECT_TRUE(after.db == before.db)
        << "opening changed the file before the game wrote: " << describeChange(before, after);
    // A -wal that was there must keep every byte. Where there was none, an empty one may appear,
    // as SQLite creates the file when it opens a database in WAL mode.
    EXPECT_TRUE(after.wal == before.wal || (!before.wal && after.wal && after.wal->empty()))
        << describeChange(before, after);

    // And the game goes on with it.
    try {
        auto again = engine::SaveStore::open(path);
        // The first store wrote nothing, so a second one has to arrive at the same entries from
        // the same files.
        EXPECT_EQ(difference(again->entries(), got), "") << "a second start read it otherwise";
        again->setInt("afterDamage", 7);
        EXPECT_TRUE(again->flush());
        again->close();
        // The next start runs the integrity check again, on what the game wrote.
        Entries want = got;
        want.emplace_back("afterDamage", 7);
        // The new key was added at the end, while the entries are compared in key order.
        std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(difference(engine::SaveStore::open(path)->entries(), want), "");
    } catch (const std::exception& e) {
        // Catches a throw from either open or from the write between them, so the case is reported
        // as failed and the caller can go on to the next.
        ADD_FAILURE() << "the next start failed: " << e.what();
    }
}

}  // namespace storagetest
