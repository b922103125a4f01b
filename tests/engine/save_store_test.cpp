// The save store's semantics: what reads back after each way of ending a session (for a
// kept save and a scratch one), absent keys and the other type, case-sensitive keys, a
// closed store, many threads, and the default path.
#include "engine/save_store.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ios>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/save_store_support.hpp"

namespace {

using engine::SaveStore;
using engine::SaveValue;
using savetest::RawDb;
using savetest::ScratchDir;
using Entries = std::vector<std::pair<std::string, SaveValue>>;

// What a session writes: the 32-bit extremes, a stored 0 (present, unlike an absent key),
// strings that are empty, non-ASCII or hold a NUL, and two keys that differ only in case.
void writeSession(SaveStore& store) {
    store.setInt("cash", 2147483647);
    // 2147483648 does not fit in an int, so a minus sign in front of it would act on a wider type.
    // Subtracting 1 from -2147483647 reaches the lowest int with int arithmetic alone.
    store.setInt("debt", -2147483647 - 1);
    store.setInt("zero", 0);
    store.setInt("Gloves0", 1);
    store.setInt("gloves0", 2);
    store.setString("name", "Test2r4d");
    store.setString("empty", "");
    store.setString("motto", "Vorwärts ✓ \"quoted\"\nsecond line");
    // The explicit lengths carry the NUL through: 3 + 1 + 3 = 7 bytes for the key, 3 for the
    // value. Built from the bare literals, the strings would end at "nul" and "a".
    store.setString(std::string("nul\0key", 7), std::string("a\0b", 3));
}

// Kept in byte order of the keys, since entries() is compared with it as a whole vector. Capital G
// sorts before every lower-case letter, so Gloves0 leads while gloves0 follows empty. A new key in
// writeSession() needs its row here at the sorted place.
const Entries kSession = {
    {"Gloves0", 1},
    {"cash", 2147483647},
    {"debt", -2147483647 - 1},
    {"empty", std::string()},
    {"gloves0", 2},
    {"motto", std::string("Vorwärts ✓ \"quoted\"\nsecond line")},
    {"name", std::string("Test2r4d")},
    {std::string("nul\0key", 7), std::string("a\0b", 3)},
    {"zero", 0},
};

// Runs every ending against both durabilities: write the session, end it one way, reopen the same
// file and compare all of its entries.
TEST(SaveStore, WhatReachesTheFileForEachWayOfEnding) {
    struct Case {
        const char* name;
        // Takes the owning pointer by reference so that the destructor case can reset it; the
        // other cases only call through it.
        std::function<void(std::unique_ptr<SaveStore>&)> end;
        // Whether the whole session is expected after reopening. False expects an empty store, not
        // a part of the session.
        bool kept;
    };
    const Case cases[] = {
        {"flush, then crash",
         [](auto& s) {
             // abandon() plays the crash. The last case shows that it drops unwritten values, so
             // whatever is found later was put there by this flush.
             EXPECT_TRUE(s->flush());
             s->abandon();
         },
         true},
        {"explicit save, then crash",
         [](auto& s) {
             EXPECT_TRUE(s->save());
             s->abandon();
         },
         true},
        {"orderly close", [](auto& s) { s->close(); }, true},
        {"destructor", [](auto& s) { s.reset(); }, true},
        {"crash before any flush", [](auto& s) { s->abandon(); }, false},
    };
    // A scratch save is never synced, which only a power cut could tell: a crash of the
    // program keeps what it committed, and the file is the same WAL save.
    for (const auto durability : {engine::SaveDurability::Full, engine::SaveDurability::Scratch}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (durability == engine::SaveDurability::Scratch ? ", scratch save" : ""));
            // A folder per case keeps one case's file from satisfying the next. It is declared
            // before the stores, so they are destroyed before the folder is removed.
            ScratchDir dir;
            auto store = SaveStore::open(dir.save(), {}, durability);
            writeSession(*store);
            EXPECT_EQ(store->entries(), kSession) << "the copy in memory";
            // From here on the store may be null, closed or abandoned, so the checks below use
            // only the file.
            c.end(store);

            // Opened with the default durability even after a scratch session, so both kinds must
            // be readable in the same way.
            auto reopened = SaveStore::open(dir.save());
            EXPECT_EQ(reopened->entries(), c.kept ? kSession : Entries{});
            EXPECT_EQ(RawDb(dir.save()).value("PRAGMA integrity_check"), "ok");
            EXPECT_EQ(RawDb(dir.save()).value("PRAGMA journal_mode"), "wal");
        }
    }
}

TEST(SaveStore, AbsentKeysAndTheOtherTypeReadAsDefaults) {
    ScratchDir dir;
    auto store = SaveStore::open(dir.save());
    EXPECT_EQ(store->getInt("gems"), 0);
    EXPECT_EQ(store->getString("name"), "");
    EXPECT_FALSE(store->hasKey("gems"));
    EXPECT_TRUE(store->entries().empty()) << "reading an absent key must not create it";

    // A text that holds a whole 32-bit number (a hand edit typed '1' for 1) reads as that number;
    // any other text is absent for getInt.
    const std::pair<std::string, int32_t> texts[] = {{"12", 12},        {"-2147483648", INT32_MIN},
                                                     {"2147483648", 0}, {"1.0", 0},
                                                     {" 1", 0},         {"+1", 0},
                                                     {"1x", 0},         {"", 0}};
    for (const auto& [text, read] : texts) {
        store->setString("level", text);
        EXPECT_EQ(store->getInt("level"), read) << '"' << text << '"';
    }
    store->setString("level", "12");
    EXPECT_EQ(store->getString("level"), "12");
    store->setInt("level", 7);
    EXPECT_EQ(store->getString("level"), "") << "the int replaced the string";
    EXPECT_EQ(store->getInt("level"), 7);
    store->setInt("Gloves0", 1);
    EXPECT_FALSE(store->hasKey("gloves0"));
    EXPECT_FALSE(store->hasKey("GLOVES0"));
    store->close();

    RawDb raw(dir.save());
    EXPECT_EQ(raw.rows("SELECT key, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"Gloves0", "integer", "1"}, {"level", "integer", "7"}}))
        << "one row per key, stored as INTEGER";
}

TEST(SaveStore, FileIsAPlainWalDatabaseInFoldersItCreates) {
    ScratchDir dir;
    // ScratchDir makes only its own folder; open() has to create both levels below it.
    const auto path = dir.path() / "deep" / "er" / "save.sqlite3";
    auto store = SaveStore::open(path);
    EXPECT_EQ(store->path(), path);
    store->setInt("gems", 40);
    store->setString("name", "Ann");
    // Fatal on failure, because everything below reads the file and the values would not be there
    // yet.
    ASSERT_TRUE(store->flush());

    // Read while the game has it open, as a curious player would.
    RawDb raw(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.value("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.rows("SELECT key, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"gems", "integer", "40"}, {"name", "text", "Ann"}}));
}

// After close(), reads, writes and flushes throw, while close(), abandon() and path() can still be
// called.
TEST(SaveStore, ClosedStoreRefusesUseAndClosesOnce) {
    ScratchDir dir;
    auto store = SaveStore::open(dir.save());
    store->setInt("gems", 1);
    // Nothing was flushed before this, so the 1 read back at the end was written by close()
    // itself.
    store->close();
    EXPECT_THROW((void)store->getInt("gems"), std::logic_error);
    EXPECT_THROW(store->setInt("gems", 2), std::logic_error);
    EXPECT_THROW((void)store->flush(), std::logic_error) << "a flush after close must not claim it wrote";
    EXPECT_NO_THROW(store->close());
    EXPECT_NO_THROW(store->abandon());
    EXPECT_EQ(store->path(), dir.save());
    store.reset();
    // Finding 1 also shows that the refused write of 2 left no trace.
    EXPECT_EQ(SaveStore::open(dir.save())->getInt("gems"), 1);
}

// Four writers on their own and on shared keys, a reader, and the frame flushes from yet
// another thread; run it under ThreadSanitizer too.
TEST(SaveStore, WritersOnSeveralThreadsLoseNothing) {
    // kWrites is a multiple of both key counts, so the last round covers each key once and the
    // final values can be worked out below.
    constexpr int kWriters = 4;
    constexpr int kWrites = 1000;
    constexpr int kOwnKeys = 100;
    constexpr int kSharedKeys = 10;
    ScratchDir dir;
    auto store = SaveStore::open(dir.save());

    std::atomic<bool> writing{true};
    std::atomic<int> failedFlushes{0};
    // Flushes and copies the entries for as long as the writers run, so that both overlap with
    // writes. The copy is thrown away; only the concurrent read matters.
    std::thread flusher([&] {
        while (writing) {
            if (!store->flush()) ++failedFlushes;
            (void)store->entries();
        }
    });
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    std::atomic<int> wrongReads{0};
    for (int t = 0; t < kWriters; ++t) {
        writers.emplace_back([&, t] {
            for (int j = 0; j < kWrites; ++j) {
                const std::string own = "t" + std::to_string(t) + "_" + std::to_string(j % kOwnKeys);
                store->setInt(own, j);
                // All writers use these keys, but each one's last write to key k is 990 + k.
                // Whichever writer comes last, that value stays.
                store->setInt("shared" + std::to_string(j % kSharedKeys), j);
                store->setString("who", "t" + std::to_string(t));
                // No other thread writes this writer's own keys, so a read straight after the
                // write must return j.
                if (store->getInt(own) != j) ++wrongReads;
            }
        });
    }
    // The writers finish first so that flushing goes on through all their work. The flusher must
    // then be joined before the reset, since it uses the store by reference.
    for (auto& w : writers) w.join();
    writing = false;
    flusher.join();
    EXPECT_EQ(failedFlushes, 0);
    EXPECT_EQ(wrongReads, 0);
    store.reset();

    auto reopened = SaveStore::open(dir.save());
    for (int t = 0; t < kWriters; ++t) {
        for (int k = 0; k < kOwnKeys; ++k) {
            // Key t0_7 receives 7, 107 and so on up to 907, which is 1000 - 100 + 7.
            EXPECT_EQ(reopened->getInt("t" + std::to_string(t) + "_" + std::to_string(k)),
                      kWrites - kOwnKeys + k);
        }
    }
    for (int k = 0; k < kSharedKeys; ++k) {
        EXPECT_EQ(reopened->getInt("shared" + std::to_string(k)), kWrites - kSharedKeys + k);
    }
    const std::string who = reopened->getString("who");
    EXPECT_TRUE(who == "t0" || who == "t1" || who == "t2" || who == "t3") << who;
    // 4 * 100 own keys, 10 shared ones and "who" make 411; a larger count would mean a key nobody
    // wrote.
    EXPECT_EQ(reopened->entries().size(), static_cast<size_t>(kWriters * kOwnKeys + kSharedKeys + 1));
}

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        // Copied into a string before the change, because setenv() and unsetenv() may invalidate
        // the pointer from getenv().
        saved_.emplace_back(name, old == nullptr ? std::nullopt : std::optional<std::string>(old));
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard() {
        // Newest first, so a name set twice ends with the value it had before the first set().
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    // Names with their earlier values; nullopt marks a variable that did not exist and has to be
    // unset again.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// statfs's f_type as a machine reports it: a signed word, so a 32-bit one gives the high
// magic numbers (SMB2, CIFS) as negative values. No network or FUSE file system can be
// mounted in a test here, so the notice itself is not seen end to end.
TEST(NetworkFileSystemName, KnowsSharedFileSystemsWhateverTheWordSize) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {0xEF53, ""},      // ext4
        {0x01021994, ""},  // tmpfs
        {0x6969, "network (NFS)"},
        {0x65735546, "FUSE"},
        {0xFF534D42, "network (CIFS)"},
        {static_cast<std::int32_t>(0xFF534D42), "network (CIFS)"},  // from a 32-bit f_type
        {static_cast<std::int32_t>(0xFE534D42), "network (SMB)"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(engine::networkFileSystemName(type), name) << std::hex << type;
}

TEST(DefaultSavePath, FollowsXdgDataHomeAndFallsBackToHome) {
    struct Case {
        std::optional<std::string> xdg;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts. A relative, empty or unset one gives the path under
    // HOME.
    const Case cases[] = {
        {"/srv/data", "/srv/data/vornhelm/save.sqlite3"},
        {"/srv/data/", "/srv/data/vornhelm/save.sqlite3"},
        {"relative/data", "/home/ann/.local/share/vornhelm/save.sqlite3"},
        {"", "/home/ann/.local/share/vornhelm/save.sqlite3"},
        {std::nullopt, "/home/ann/.local/share/vornhelm/save.sqlite3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        // Made anew on each pass, so the variables are restored before the next case and after a
        // failed check.
        EnvGuard env;
        env.set("HOME", "/home/ann");
        env.set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::defaultSavePath().lexically_normal(), std::filesystem::path(c.expected));
    }
}

}  // namespace
