// Saves found by fuzzing the loader (fuzz/fuzz_save_file, fuzz/fuzz_save_wal) and by making
// its seed corpus, kept as tests so they stay fixed:
//   - a refusal quoted bytes of the file itself (SQLite echoes a bad schema), so a crafted
//     save could clear the player's terminal or retitle the window through the message the
//     game prints before it starts;
//   - a crash inside a transaction in rollback-journal mode (the store's mode where the
//     file system has no WAL) left a hot journal, and the next start refused the save as
//     "cannot be opened", though SQLite recovers such a save by rolling the journal back;
//   - a crash image whose -wal SQLite cannot read ("out of memory") was looked at again in
//     place after its copy failed, which rebuilt the player's -shm of a save then refused;
//   - the game's table made by hand as "PREFS" (SQL names ignore case) was refused as foreign
//     by its own key index, "sqlite_autoindex_PREFS_1"; an object beside it still is.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/engine/save_store_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SaveError;
using engine::SaveStore;
using savetest::RawDb;
using savetest::readBytes;
using savetest::ScratchDir;
using savetest::writeBytes;

bool hasControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// For failure messages: a test log is read on a terminal too.
std::string shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// A save whose schema row for a second table is rewritten behind SQLite's back.
void makeSchemaRow(const fs::path& path, const std::string& name, const std::string& sql) {
    RawDb db(path);
    db.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT; CREATE TABLE t (a)");
    db.exec("PRAGMA writable_schema = ON");
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "UPDATE sqlite_schema SET name = ?1, sql = ?2 WHERE name = 't'",
                                 -1, &update, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(update, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(update, 2, sql.data(), static_cast<int>(sql.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
}

TEST(SaveStoreFuzzRegressions, ARefusalShowsNoControlCharacterOfTheFile) {
    const std::string clearAndRetitle = "\x1b[2J\x1b]0;owned\x07";
    struct Case {
        const char* what;
        std::string name;
        std::string sql;
    };
    const Case cases[] = {
        {"a table name with escape sequences", clearAndRetitle, "CREATE TABLE t (a,"},
        {"an unterminated string in the schema", "t", "CREATE TABLE t (a, '" + clearAndRetitle + "red"},
        {"the fuzzer's input: a control byte as a token", "t", "CREATE TABLE t (a \x03)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        makeSchemaRow(dir.save(), c.name, c.sql);
        const std::string before = readBytes(dir.save());
        try {
            SaveStore::open(dir.save());
            ADD_FAILURE() << "a save with a broken schema opened";
        } catch (const SaveError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(dir.save().string()), std::string::npos) << shown(message);
            EXPECT_NE(message.find("is damaged"), std::string::npos) << shown(message);
            EXPECT_FALSE(hasControl(message)) << shown(message);
        }
        EXPECT_EQ(readBytes(dir.save()), before);
    }
}

TEST(SaveStoreFuzzRegressions, ACrashMidTransactionInRollbackModeIsRecovered) {
    ScratchDir dir;
    const fs::path journal = dir.save().string() + "-journal";
    {
        auto store = SaveStore::open(dir.save());
        store->setInt("gems", 40);
        store->setString("name", "Ada");
        for (int i = 0; i < 300; ++i) store->setString("note" + std::to_string(i), std::string(60, 'n'));
        store->close();
    }
    const std::string committed = readBytes(dir.save());
    std::string crashedSave, crashedJournal;
    {
        // The store's own writes in rollback-journal mode, killed before the commit: a tiny
        // page cache makes SQLite write changed pages into the file early, so the file is
        // half changed and the journal holds what it was.
        RawDb db(dir.save());
        db.exec("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1");
        db.exec("BEGIN IMMEDIATE; UPDATE prefs SET value = 999 WHERE key = 'gems'");
        db.exec("UPDATE prefs SET value = '" + std::string(200, 'x') + "' WHERE key LIKE 'note%'");
        crashedSave = readBytes(dir.save());
        crashedJournal = readBytes(journal);
        ASSERT_GT(crashedJournal.size(), 0u) << "no journal: the crash was not mid-transaction";
        ASSERT_NE(crashedSave, committed) << "the file was not half changed";
    }  // closing rolls back; the crash image goes back on disk below
    writeBytes(dir.save(), crashedSave);
    writeBytes(journal, crashedJournal);

    std::unique_ptr<SaveStore> store;
    try {
        store = SaveStore::open(dir.save());
    } catch (const SaveError& error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(store->getInt("gems"), 40);
    EXPECT_EQ(store->getString("name"), "Ada");
    EXPECT_EQ(store->getString("note7"), std::string(60, 'n'));
    EXPECT_FALSE(fs::exists(journal) && fs::file_size(journal) > 0) << "the journal was not rolled back";
}

TEST(SaveStoreFuzzRegressions, ACrashImageSQLiteCannotReadIsRefusedWithItsShmUntouched) {
    // The fuzzer's input as three files, kept under names no save pattern matches.
    const fs::path data = VORNHELM_ENGINE_TEST_DATA;
    struct File {
        const char* suffix;
        std::string bytes;
    };
    File files[] = {{"", readBytes(data / "bad_wal_save.main")},
                    {"-wal", readBytes(data / "bad_wal_save.wal")},
                    {"-shm", readBytes(data / "bad_wal_save.shm")}};
    ScratchDir dir;
    for (const File& f : files) {
        ASSERT_FALSE(f.bytes.empty()) << "the test's data is missing from " << data;
        writeBytes(dir.save().string() + f.suffix, f.bytes);
    }
    try {
        SaveStore::open(dir.save());
        ADD_FAILURE() << "the crash image opened";
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find("is damaged"), std::string::npos) << error.what();
    }
    for (const File& f : files) EXPECT_EQ(readBytes(dir.save().string() + f.suffix), f.bytes) << f.suffix;
}

}  // namespace

TEST(SaveStoreFuzzRegressions, TheGamesTableMadeByHandInCapitalsOpensAndAnythingBesideItIsRefused) {
    ScratchDir dir;
    {
        RawDb db(dir.save());
        db.exec(
            "CREATE TABLE PREFS (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT;"
            "INSERT INTO PREFS VALUES ('gems', 40)");
    }
    try {
        auto store = SaveStore::open(dir.save());
        EXPECT_EQ(store->getInt("gems"), 40);
        store->close();
    } catch (const SaveError& error) {
        FAIL() << error.what();
    }
    RawDb(dir.save()).exec("CREATE TRIGGER Prefs_Eat AFTER INSERT ON PREFS BEGIN SELECT 1; END");
    try {
        SaveStore::open(dir.save());
        ADD_FAILURE() << "a save with a trigger opened";
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find("trigger \"Prefs_Eat\""), std::string::npos) << error.what();
    }
}
