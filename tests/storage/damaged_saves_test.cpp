// Damaged saves made from real ones: saves a Session wrote while a player claimed the daily
// reward, shopped and started a mission, then cut, flipped, stripped of their -wal, given
// another's -wal, replaced by files that are no database, given the wrong tables or values
// of a foreign type. A save that is structurally damaged is refused with a message naming
// it and saying what to do, and is left byte for byte with its -wal and -shm. Damage no
// check can see (a flipped byte inside a stored value, a lost or stray -wal) opens to a
// state bounded by what the game committed, and nothing is changed until the game writes.
//
// Each test prints its tally per kind of damage. VORNHELM_DAMAGE_SAVES sets the number of
// cases (600 in all by default; 5000 for a long run).
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"

#include "tests/storage/damage_cases.hpp"
#include "tests/storage/fault_vfs.hpp"
#include "tests/storage/storage_support.hpp"

namespace storagetest {
namespace {

class DamagedSaves : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        delete saves_;
        saves_ = nullptr;
        delete scratch_;
        scratch_ = nullptr;
    }

    // The real saves, made on first use: each takes a second or two of the game.
    static const RealSaves& save(size_t i) {
        if (scratch_ == nullptr) {
            scratch_ = new savetest::ScratchDir;
            saves_ = new std::vector<RealSaves>;
        }
        while (saves_->size() <= i) {
            saves_->push_back(makeRealSaves(scratch_->path(), static_cast<unsigned>(saves_->size() + 1)));
        }
        return (*saves_)[i];
    }

    // Every case made by `make` for each real save (and the next one, another player's),
    // checked and tallied.
    void checkAll(const std::function<std::vector<DamagedSave>(const RealSaves&, const RealSaves&)>& make,
                  bool withOther = false) {
        const auto count = static_cast<size_t>(realSaveCount());
        for (size_t i = 0; i < count; ++i) {
            const size_t other = !withOther ? i : i + 1 < count ? i + 1 : count > 1 ? 0 : 1;
            const std::vector<DamagedSave> cases = make(save(i), save(other));
            for (const DamagedSave& d : cases) {
                checkDamaged(d, dir.path() / "save.sqlite3", tallies);
                if (HasFatalFailure()) return;
            }
        }
        std::cout << report(tallies);
        RecordProperty("tally", report(tallies));
    }
    // Cases of one kind per real save, for a share of the budget.
    static int share(double part) {
        return std::max(1, static_cast<int>(damageBudget() * part / static_cast<double>(realSaveCount())));
    }

    // No faults: the shim only spares the thousands of cases a real fsync each.
    FaultVfs vfs;
    savetest::ScratchDir dir;
    fs::path work = dir.path() / "work.sqlite3";
    std::mt19937 rng{20240611};
    Tallies tallies;

private:
    static inline savetest::ScratchDir* scratch_ = nullptr;
    static inline std::vector<RealSaves>* saves_ = nullptr;
};

TEST_F(DamagedSaves, FilesThatAreNoSoundSaveAreRefusedUntouched) {
    checkAll([&](const RealSaves& real, const RealSaves&) {
        auto cases = notDatabases(real, rng, share(0.05));
        for (auto& d : wrongTables(real, work)) cases.push_back(std::move(d));
        for (auto& d : cutDatabases(real, rng, share(0.12))) cases.push_back(std::move(d));
        return cases;
    });
    EXPECT_EQ(tallies["not a database"].refused, tallies["not a database"].made);
    EXPECT_EQ(tallies["cut database"].refused, tallies["cut database"].made);
    EXPECT_GT(tallies["wrong tables"].refused, 0);
}

TEST_F(DamagedSaves, FlippedBitsAreRefusedOrCostAtMostTheValueTheyHit) {
    bool first = true;
    checkAll([&](const RealSaves& real, const RealSaves&) {
        auto cases = flippedDatabases(real, rng, share(0.30));
        if (first) {
            for (auto& d : flippedHeaders(real)) cases.push_back(std::move(d));
            first = false;
        }
        return cases;
    });
    const Tally& flips = tallies["flipped bit"];
    EXPECT_GT(flips.refused, flips.made / 10) << "the check finds too little to be looking";
    EXPECT_GT(flips.openedChanged, 0)
        << "no flip landed inside a value: the cases miss what no check can see";
}

TEST_F(DamagedSaves, ADamagedMissingOrStrayWalOpensToAStateTheGameWrote) {
    checkAll(
        [&](const RealSaves& real, const RealSaves& other) {
            auto cases = damagedWals(real, rng, share(0.20));
            for (auto& d : missingWals(real)) cases.push_back(std::move(d));
            for (auto& d : strayWals(real, other, rng)) cases.push_back(std::move(d));
            return cases;
        },
        true);
    EXPECT_GT(tallies["missing -wal"].made, 0);
    EXPECT_GT(tallies["flipped bit in the -wal"].openedChanged, 0) << "no flip cost a commit";
}

TEST_F(DamagedSaves, ForeignValuesReadAsAbsentAndAreLogged) {
    checkAll(
        [&](const RealSaves& real, const RealSaves&) { return foreignValues(real, work, rng, share(0.08)); });
    EXPECT_EQ(tallies["values of a foreign type"].refused, 0);
}

// The game itself on a hand-edited save: the foreign values read as nothing (a number typed as
// text as that number), the game runs
// and writes its own values over them.
TEST_F(DamagedSaves, TheGamePlaysOnASaveWithForeignValues) {
    const fs::path path = dir.path() / "edited.sqlite3";
    writeFiles(path, save(0).later);
    savetest::RawDb(path).exec(
        "UPDATE prefs SET value = 12.5 WHERE key = 'gems';"
        "UPDATE prefs SET value = x'ff00' WHERE key = 'grenade';"
        "UPDATE prefs SET value = 1099511627776 WHERE key = 'cash';"
        "UPDATE prefs SET value = NULL WHERE key = 'name';"
        "UPDATE prefs SET value = '3' WHERE key = 'health'");
    {
        PlayedGame game(path);
        game.toMenu();
        EXPECT_EQ(engine::PrefsStore::getInt("gems"), 0);
        EXPECT_EQ(engine::PrefsStore::getInt("health"), 3) << "a number typed as text is that number";
        const auto lines = game.session().logLines();
        EXPECT_EQ(std::count_if(
                      lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("reads as absent") != std::string::npos; }),
                  4);
        game.buyInShop();
        game.startMission(1);
        EXPECT_EQ(game.engine().activeSceneName(), "GamePlay");
        EXPECT_EQ(game.session().errorCount(), 0);
        game.session().quit();
    }
    const Entries after = entriesOnDisk(path);
    const auto value = [&](const std::string& key) {
        for (const auto& [k, v] : after) {
            if (k == key) return v;
        }
        return engine::SaveValue(std::string("absent"));
    };
    EXPECT_EQ(value("gems"), engine::SaveValue(30)) << "200 bought, 170 spent in the shop";
    EXPECT_EQ(value("grenade"), engine::SaveValue(10));
    EXPECT_EQ(value("cash"), engine::SaveValue(10000));
}

}  // namespace
}  // namespace storagetest
