// Saves the store must not trust: files that are not saves, damaged saves, hand-edited
// values. A refused file is left byte for byte as it was; a value of a foreign type reads as
// absent; nothing crashes.
#include <functional>
#include <random>
#include <string>
#include <vector>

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

// The damage cases use this to aim at whole pages. It is SQLite's default page size and is not
// read from the file's header, so the offsets below only hit page starts while saves keep that
// size.
constexpr size_t kPageSize = 4096;

// The seed fixes the result: mt19937 yields the same sequence on every platform, and each draw
// keeps only its low byte, so a failing case can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// The RawDb is a temporary that is destroyed before this returns, so the test holds none of its
// own when the store opens the file.
void makeDatabase(const fs::path& path, const std::string& sql) { RawDb(path).exec(sql); }

// Each case builds its file in a fresh directory, and the refusal is judged three ways: by the
// message, by the file's bytes and by what lies beside it.
TEST(SaveStoreDamage, RefusedFilesAreLeftByteIdentical) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;  // part of the message that says what is wrong
    };
    const Case cases[] = {
        {"random bytes", [](auto& p) { writeBytes(p, randomBytes(65536, 7)); }, "not a database"},
        {"a text file", [](auto& p) { writeBytes(p, "gems=100000\ncash=5\n"); }, "not a database"},
        {"a real save cut in half",
         [](auto& p) {
             savetest::writeRealSave(p);
             const std::string bytes = readBytes(p);
             // More than four pages means that the half kept still has the first page whole, so
             // the file is recognised as a database and fails for its missing pages instead. A
             // failed ASSERT here leaves only this lambda, not the test.
             ASSERT_GT(bytes.size(), 4 * kPageSize);
             writeBytes(p, bytes.substr(0, bytes.size() / 2));
         },
         "malformed"},
        {"a real save with a page header in the middle flipped",
         [](auto& p) {
             savetest::writeRealSave(p);
             std::string bytes = readBytes(p);
             // Whole pages are counted first, then halved: a file of 10 pages gives page 5, at
             // offset 20480. Page 0 is ruled out because it begins with the database header, whose
             // damage would be another case.
             const size_t page = bytes.size() / kPageSize / 2;
             ASSERT_GT(page, 0U);
             for (size_t i = 0; i < 4; ++i) bytes[page * kPageSize + i] ^= static_cast<char>(0xa5);
             writeBytes(p, bytes);
         },
         "integrity check"},
        {"a real save with the bytes of one key changed",  // only the full integrity check sees this
         [](auto& p) {
             savetest::writeRealSave(p);
             std::string bytes = readBytes(p);
             // A TEXT primary key is stored twice, in the table row and in its index. Changing one
             // copy without changing its length leaves the pages well formed but makes the two
             // disagree.
             const size_t at = bytes.find("gun200");
             ASSERT_NE(at, std::string::npos);
             bytes[at] = 'G';
             writeBytes(p, bytes);
         },
         "integrity check"},
        {"another program's database",
         [](auto& p) { makeDatabase(p, "CREATE TABLE scores (player TEXT, points INTEGER)"); },
         "no prefs table"},
        {"prefs with other columns",
         [](auto& p) {
             makeDatabase(p, "CREATE TABLE prefs (name TEXT PRIMARY KEY NOT NULL, value ANY) STRICT");
         },
         "not the one the game makes"},
        {"prefs that is not STRICT",
         [](auto& p) {
             makeDatabase(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER)");
         },
         "not the one the game makes"},
        {"prefs with a CHECK on a column",
         [](auto& p) {
             // The columns and STRICT are right here, yet the database would reject a later write
             // of the value 5.
             makeDatabase(
                 p,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY check (value <> 5)) STRICT");
         },
         "has a CHECK constraint"},
        {"prefs with a CHECK of its own",
         [](auto& p) {
             // The constraint stands after the columns, behind a comment and a name, so finding it
             // takes more than looking at each column's definition.
             makeDatabase(
                 p,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY, /* x */ CONSTRAINT c "
                 "CHECK (key <> 'gems')) STRICT");
         },
         "has a CHECK constraint"},
        {"prefs as a view",
         [](auto& p) { makeDatabase(p, "CREATE VIEW prefs AS SELECT 'gems' AS key, 5 AS value"); },
         "not the one the game makes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.make(dir.save());
        const std::string before = readBytes(dir.save());
        try {
            (void)SaveStore::open(dir.save());
            // This failure does not end the test, so the checks on the bytes and the directory
            // below still run.
            ADD_FAILURE() << "opened";
        } catch (const SaveError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(message.rfind("SAVE: " + dir.save().string() + " ", 0), 0U) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("left untouched"), std::string::npos) << message;
            EXPECT_NE(message.find("Move it aside"), std::string::npos) << message;
        }
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure output, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(readBytes(dir.save()) == before) << "the file changed";
        // The one entry is the save itself; a journal or write-ahead log left behind would raise
        // the count.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "files were left beside the refused one";
    }
}

// Flipped bytes land anywhere: in page structure (refused) or inside a stored text, which no
// check can see. Either way the store refuses cleanly or opens with every value readable.
TEST(SaveStoreDamage, RandomFlipsAreRefusedCleanlyOrReadSafely) {
    ScratchDir dir;
    const fs::path pristine = dir.path() / "pristine.sqlite3";
    savetest::writeRealSave(pristine);
    const std::string original = readBytes(pristine);
    std::mt19937 rng(2024);
    int refused = 0;
    for (int round = 0; round < 40; ++round) {
        std::string bytes = original;
        // The first page is skipped, so the header stays intact. The largest offset is the size
        // minus 9, so the three bytes changed always lie inside the file.
        const size_t at = kPageSize + rng() % (bytes.size() - kPageSize - 8);
        // The mask runs from 1 to 255 and is never 0, so every chosen byte really changes.
        for (size_t i = 0; i < 3; ++i) bytes[at + i] ^= static_cast<char>(1 + rng() % 255);
        const fs::path path = dir.path() / ("flip" + std::to_string(round) + ".sqlite3");
        writeBytes(path, bytes);
        SCOPED_TRACE("bytes flipped at " + std::to_string(at));
        try {
            auto store = SaveStore::open(path);
            for (const auto& [key, value] : store->entries()) {
                EXPECT_TRUE(store->hasKey(key));
                // A text value must read as 0 through getInt, while an integer must match what
                // entries() reported.
                EXPECT_EQ(store->getInt(key),
                          std::holds_alternative<int32_t>(value) ? std::get<int32_t>(value) : 0);
            }
            store->abandon();
        } catch (const SaveError&) {
            ++refused;
            EXPECT_TRUE(readBytes(path) == bytes) << "a refused file changed";
        }
    }
    EXPECT_GT(refused, 0) << "no flip hit the structure in 40 rounds; the check is not looking";
}

TEST(SaveStoreDamage, ForeignValueTypesReadAsAbsentAndAreLoggedOnce) {
    ScratchDir dir;
    // Ten rows: four the store accepts, including both ends of the 32-bit range, and six it does
    // not. Those are two reals, a blob, a NULL and the integers one past each end.
    makeDatabase(dir.save(),
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT;"
                 "INSERT INTO prefs VALUES ('gems', 12), ('name', 'Ann'), ('ratio', 1.5), ('icon', x'00ff'),"
                 " ('none', NULL), ('huge', 2147483648), ('tiny', -2147483649), ('bell\x07', 2.5),"
                 " ('min', -2147483648), ('max', 2147483647)");
    savetest::LogLines log;
    auto store = SaveStore::open(dir.save(), log.sink());

    // The expected order is by key, not by insertion. The minimum is written as a subtraction
    // because 2147483648 does not fit an int before the minus sign applies.
    const std::vector<std::pair<std::string, engine::SaveValue>> valid = {
        {"gems", 12}, {"max", 2147483647}, {"min", -2147483647 - 1}, {"name", std::string("Ann")}};
    EXPECT_EQ(store->entries(), valid);
    for (const char* key : {"ratio", "icon", "none", "huge", "tiny"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->hasKey(key));
        EXPECT_EQ(store->getInt(key), 0);
        EXPECT_EQ(store->getString(key), "");
    }
    const auto lines = log.lines();
    // One line for each foreign row, counted after the reads above, so reading such a key adds no
    // further line.
    ASSERT_EQ(lines.size(), 6U);
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind("SAVE: ", 0), 0U) << line;
        EXPECT_EQ(line.find('\x07'), std::string::npos)
            << "a control character from the file reached the log";
    }

    // The game writing such a key replaces the foreign value for good.
    store->setInt("ratio", 3);
    store->close();
    // Cleared so that the count below covers only the second opening, where five foreign rows
    // remain because ratio now holds an integer.
    log.clear();
    auto reopened = SaveStore::open(dir.save(), log.sink());
    EXPECT_EQ(reopened->getInt("ratio"), 3);
    EXPECT_EQ(log.lines().size(), 5U);
}

// The word in a quoted default, a comment or a name is no constraint: such a hand-made table
// is the game's.
TEST(SaveStoreDamage, ThePrefsTableMadeByHandWithTheWordCheckQuotedOpens) {
    ScratchDir dir;
    // The newline inside the SQL ends the comment; without it the value column would be swallowed
    // too.
    makeDatabase(dir.save(),
                 "CREATE TABLE \"prefs\" (key TEXT PRIMARY KEY NOT NULL -- check later\n, value ANY DEFAULT "
                 "'check (1)') STRICT; INSERT INTO prefs VALUES ('gems', 5)");
    auto store = SaveStore::open(dir.save());
    EXPECT_EQ(store->getInt("gems"), 5);
    // Writing and flushing as well shows that the table is usable, not merely readable.
    store->setInt("gems", 6);
    EXPECT_TRUE(store->flush());
}

TEST(SaveStoreDamage, AnEmptyFileBecomesANewSave) {
    ScratchDir dir;
    writeBytes(dir.save(), "");
    auto store = SaveStore::open(dir.save());
    EXPECT_TRUE(store->entries().empty());
    store->setInt("once", 1);
    store->close();
    // Reading through a second store proves that the value reached the file and not just the first
    // store's memory.
    EXPECT_EQ(SaveStore::open(dir.save())->getInt("once"), 1);
}

TEST(SaveStoreDamage, AFolderInThePlaceOfTheFileIsRefused) {
    ScratchDir dir;
    // This creates a directory at the save's own path, not just its parents.
    fs::create_directories(dir.save());
    try {
        (void)SaveStore::open(dir.save());
        ADD_FAILURE() << "opened";
    } catch (const SaveError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.save().string()), std::string::npos) << e.what();
    }
}

}  // namespace
