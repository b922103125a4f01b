// The harness's checks on their own: a save that differs from what was acknowledged, a
// damaged file, and books that do not balance are each reported; a sound save is not.
#include "tests/durability/harness/save_check.hpp"

#include <fstream>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/durability/common/ledger.hpp"

namespace {

namespace fs = std::filesystem;
using durability::Keys;
using testing::HasSubstr;

// A first run's keys after one gem video and a 5-gem shirt... and nothing else bought.
Keys balancedSave() {
    return Keys{{"once", 1},
                {"grenade", 2},
                {"health", 3},
                {"gems", 7},
                {"shirt0", 1},
                {"currentShirt", 0},
                {"name", std::string("Rook")},
                {durability::kGemsEarnedKey, 12},
                {durability::kFrameKey, 40}};
}

class SaveCheck : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vornhelm-save-check-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const Keys& keys) {
        fs::path save = dir_ / "save.sqlite3";
        auto store = engine::SaveStore::open(save);
        for (const auto& [key, value] : keys) {
            if (const auto* i = std::get_if<int32_t>(&value)) {
                store->setInt(key, *i);
            } else {
                store->setString(key, std::get<std::string>(value));
            }
        }
        EXPECT_TRUE(store->flush());
        // Left as a kill would leave it: the write in the WAL, no checkpoint.
        store->abandon();
        return save;
    }

    fs::path dir_;
};

struct ModelCase {
    const char* name;
    void (*change)(Keys& model, std::int64_t& lastAck);
    const char* caught;  // nullptr: the save passes
};

const ModelCase kModelCases[] = {
    {"as_acknowledged", [](Keys&, std::int64_t&) {}, nullptr},
    {"value_differs", [](Keys& m, std::int64_t&) { m["gems"] = 9; },
     "acknowledged as 9 but the save holds 7"},
    {"acknowledged_key_missing", [](Keys& m, std::int64_t&) { m["shirt1"] = 1; }, "is not in the save"},
    {"key_never_acknowledged", [](Keys& m, std::int64_t&) { m.erase("name"); }, "in no acknowledged frame"},
    {"acknowledged_frame_lost", [](Keys&, std::int64_t& ack) { ack = 41; }, "acknowledged writes were lost"},
    {"two_frames_ahead", [](Keys&, std::int64_t& ack) { ack = 38; }, "more than one past"},
    // One frame ahead: the kill fell between a commit and its acknowledgement, so the
    // save may hold writes the model has not heard of.
    {"one_frame_ahead",
     [](Keys& m, std::int64_t& ack) {
         ack = 39;
         m["gems"] = 12;
     },
     nullptr},
};

TEST_F(SaveCheck, ComparesTheSaveWithTheAcknowledgedFrames) {
    const fs::path save = write(balancedSave());
    const durability::SaveReading reading = durability::readSave(save, dir_ / "copy");
    ASSERT_TRUE(reading.exists);
    ASSERT_EQ(reading.problem, "");
    ASSERT_EQ(reading.keys, balancedSave());
    for (const ModelCase& c : kModelCases) {
        SCOPED_TRACE(c.name);
        Keys model = balancedSave();
        std::int64_t lastAck = 40;
        c.change(model, lastAck);
        const durability::Verdict verdict = durability::checkSave(reading, model, lastAck);
        if (c.caught) {
            ASSERT_TRUE(verdict.problem.has_value());
            EXPECT_THAT(*verdict.problem, HasSubstr(c.caught));
        } else {
            EXPECT_FALSE(verdict.problem.has_value()) << *verdict.problem;
        }
    }
}

TEST_F(SaveCheck, ReportsADamagedFile) {
    Keys many = balancedSave();
    for (int i = 0; i < 400; ++i) many["note" + std::to_string(i)] = std::string(60, 'a' + i % 26);
    const fs::path save = write(many);
    {
        // Into the main file, then a page in the middle of the table scribbled over.
        auto store = engine::SaveStore::open(save);
        ASSERT_TRUE(store->save());
    }
    std::fstream file(save, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(3 * 4096 + 8);
    const std::string junk(200, '\x5a');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    file.close();
    const durability::SaveReading reading = durability::readSave(save, dir_ / "copy");
    EXPECT_THAT(reading.problem, HasSubstr("integrity"));
    EXPECT_TRUE(durability::checkSave(reading, many, 40).problem.has_value());
}

// Each way a save's books can fail to balance, against the balanced save above.
TEST(Ledger, FindsEveryHalfDoneOperation) {
    ASSERT_FALSE(durability::unbalanced(balancedSave()).has_value())
        << *durability::unbalanced(balancedSave());
    const std::pair<const char*, void (*)(Keys&)> cases[] = {
        // The gems paid, the shirt not there; the shirt there, the gems not paid.
        {"gems + what they bought = 7, not the 12 earned", [](Keys& k) { k.erase("shirt0"); }},
        {"gems + what they bought = 17, not the 12 earned", [](Keys& k) { k["gems"] = 12; }},
        // A video counted but not paid.
        {"gems + what they bought = 12, not the 14 earned",
         [](Keys& k) { k[durability::kGemsEarnedKey] = 14; }},
        {"grenade = 7 is not", [](Keys& k) { k["grenade"] = 7; }},
        {"the calendar's record of it is not",
         [](Keys& k) {
             k[durability::kClaimsKey] = 1;
             k[durability::kClaimDateKey] = std::string("2030-01-03");
             k["cash"] = 500;
             k["MY_REWARD_KEY"] = 500;
         }},
        {"MY_REWARD_KEY = 0 is not 1 daily claims",
         [](Keys& k) {
             k[durability::kClaimsKey] = 1;
             k["cash"] = 500;
         }},
    };
    for (const auto& [caught, change] : cases) {
        Keys keys = balancedSave();
        change(keys);
        const auto problem = durability::unbalanced(keys);
        ASSERT_TRUE(problem.has_value()) << caught;
        EXPECT_THAT(*problem, HasSubstr(caught));
    }
    // A claim with its record, and packs bought, balance.
    Keys claimed = balancedSave();
    claimed[durability::kClaimsKey] = 1;
    claimed[durability::kClaimDateKey] = std::string("2030-01-03");
    claimed["LastReward"] = 1;
    claimed["LastRewardTime"] = std::string("2030-01-03 12:00:05");
    claimed["MY_REWARD_KEY"] = 500;
    claimed["cash"] = 10500;
    claimed[durability::kGemsEarnedKey] = 12 + 20;
    EXPECT_FALSE(durability::unbalanced(claimed).has_value()) << *durability::unbalanced(claimed);
}

}  // namespace
