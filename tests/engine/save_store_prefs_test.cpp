// PrefsStore, the face the game's code calls: it reaches the bound store, refuses politely
// (std::logic_error) when none is bound, and never touches a store that is gone, even while
// other threads are calling it.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"

#include "tests/engine/save_store_support.hpp"

namespace {

using engine::PrefsStore;
using engine::SaveStore;
using savetest::RawDb;
using savetest::ScratchDir;

void expectNoSaveOpen() {
    const std::function<void()> calls[] = {
        [] { (void)PrefsStore::getInt("gems"); },     [] { (void)PrefsStore::getString("name"); },
        [] { (void)PrefsStore::hasKey("gems"); },     [] { PrefsStore::setInt("gems", 1); },
        [] { PrefsStore::setString("name", "Ann"); }, [] { (void)PrefsStore::save(); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "a call went through with no save open";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "PrefsStore: no save is open");
        }
    }
}

TEST(PrefsStore, ReachesTheBoundStoreOnly) {
    expectNoSaveOpen();

    ScratchDir dir;
    auto store = SaveStore::open(dir.save());
    PrefsStore::bind(store.get());
    PrefsStore::setInt("gems", 3);
    PrefsStore::setString("name", "Ann");
    EXPECT_EQ(store->getInt("gems"), 3);
    store->setInt("cash", 9);
    EXPECT_EQ(PrefsStore::getInt("cash"), 9);
    EXPECT_EQ(PrefsStore::getString("name"), "Ann");
    EXPECT_TRUE(PrefsStore::hasKey("gems"));
    EXPECT_FALSE(PrefsStore::hasKey("Gems"));
    EXPECT_TRUE(PrefsStore::save());
    EXPECT_EQ(RawDb(dir.save(), SQLITE_OPEN_READONLY).value("SELECT value FROM prefs WHERE key = 'gems'"),
              "3")
        << "an explicit save writes at once";

    PrefsStore::bind(nullptr);
    expectNoSaveOpen();
}

// A daily claim: a listener grants and saves, then the calendar records the claim. Both must
// reach the file in one write, or a crash between them offers the same claim again.
TEST(PrefsStore, ABatchHoldsExplicitSavesUntilItCommitsEverythingAtOnce) {
    ScratchDir dir;
    auto store = SaveStore::open(dir.save());
    PrefsStore::bind(store.get());
    const auto onDisk = [&](const std::string& key) {
        return RawDb(dir.save(), SQLITE_OPEN_READONLY)
            .rows("SELECT value FROM prefs WHERE key = '" + key + "'");
    };
    {
        PrefsStore::Batch claim;
        PrefsStore::setInt("cash", 500);
        {
            PrefsStore::Batch nested;
            EXPECT_FALSE(PrefsStore::save()) << "a save inside a batch reports that it wrote nothing";
        }
        EXPECT_FALSE(PrefsStore::save()) << "the outer batch is still open";
        EXPECT_TRUE(onDisk("cash").empty());
        PrefsStore::setInt("LastReward", 1);
        EXPECT_TRUE(claim.commit());
        EXPECT_EQ(onDisk("cash"), (std::vector<std::vector<std::string>>{{"500"}}));
        EXPECT_EQ(onDisk("LastReward"), (std::vector<std::vector<std::string>>{{"1"}}));
    }
    {
        PrefsStore::Batch abandoned;
        PrefsStore::setInt("cash", 600);
    }
    EXPECT_TRUE(PrefsStore::save()) << "a batch left without commit holds nothing after it";
    EXPECT_EQ(onDisk("cash"), (std::vector<std::vector<std::string>>{{"600"}}));
    PrefsStore::bind(nullptr);
}

TEST(PrefsStore, ADestroyedStoreUnbindsItselfAndNoOther) {
    ScratchDir dir;
    auto bound = SaveStore::open(dir.path() / "a.sqlite3");
    auto other = SaveStore::open(dir.path() / "b.sqlite3");
    PrefsStore::bind(bound.get());
    other.reset();
    PrefsStore::setInt("gems", 1);
    EXPECT_EQ(bound->getInt("gems"), 1);
    bound.reset();
    expectNoSaveOpen();
}

// Callers on other threads while the main thread opens, binds, unbinds and destroys stores:
// under AddressSanitizer and ThreadSanitizer a call that reached a store being destroyed shows.
// The change count moves with every value that changes, whoever writes it, and only then:
// a reader that keeps a balance reads it again exactly when it may differ.
TEST(PrefsStore, TheChangeCountMovesOnlyWhenAValueChanges) {
    ScratchDir dir;
    auto store = SaveStore::open(dir.save());
    PrefsStore::bind(store.get());
    std::uint64_t before = SaveStore::changes();
    PrefsStore::setInt("gems", 5);
    EXPECT_GT(SaveStore::changes(), before);
    before = SaveStore::changes();
    PrefsStore::setInt("gems", 5);  // the same value: nothing changed
    PrefsStore::setString("name", "");
    PrefsStore::setString("name", "");
    const std::uint64_t afterName = SaveStore::changes();
    EXPECT_EQ(afterName, before + 1) << "only the first write of the name changed a value";
    store->setInt("gems", 6);  // straight to the store, as a script does
    EXPECT_EQ(SaveStore::changes(), afterName + 1);
    PrefsStore::bind(nullptr);
}

TEST(PrefsStore, CallsFromOtherThreadsSurviveRebinding) {
    ScratchDir dir;
    std::atomic<bool> running{true};
    std::atomic<int> served{0};
    std::atomic<int> wrongErrors{0};
    std::vector<std::thread> callers;
    callers.reserve(3);
    for (int t = 0; t < 3; ++t) {
        callers.emplace_back([&, t] {
            const std::string key = "caller" + std::to_string(t);
            while (running) {
                try {
                    PrefsStore::setInt(key, PrefsStore::getInt(key) + 1);
                    ++served;
                } catch (const std::logic_error&) {
                    // nothing bound, or bound to a store that was just closed
                } catch (...) {
                    ++wrongErrors;
                }
            }
        });
    }
    for (int cycle = 0; cycle < 20; ++cycle) {
        auto store = SaveStore::open(dir.path() / ("s" + std::to_string(cycle % 2) + ".sqlite3"));
        PrefsStore::bind(store.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (cycle % 3 == 0) {
            PrefsStore::bind(nullptr);
        } else if (cycle % 3 == 1) {
            store->abandon();
        }
        store.reset();  // the third way: destroyed while still bound
    }
    running = false;
    for (auto& c : callers) c.join();
    EXPECT_EQ(wrongErrors, 0);
    EXPECT_GT(served, 0) << "no call ever reached a store";
    expectNoSaveOpen();
}

}  // namespace
