// The crash-durability soak of the real game, the faults it must catch, and the daily claim's
// two saves. VORNHELM_SOAK_KILLS (default 100) and VORNHELM_SOAK_SEED choose the soak's
// length and seed; a failure prints both, with the kill number. VORNHELM_SOAK_VERBOSE=1
// prints where each kill landed.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/durability/harness/soak.hpp"

namespace {

using durability::KillPlan;
using durability::Soak;
using testing::HasSubstr;

const std::filesystem::path kPlayer = VORNHELM_DURABILITY_PLAYER;

template <class T>
T fromEnvironment(const char* name, T fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return static_cast<T>(std::stoull(text));
}

TEST(DurabilitySoak, KillsLoseNoAcknowledgedFrameAndSplitNoPurchase) {
    const int kills = fromEnvironment("VORNHELM_SOAK_KILLS", durability::kCiKills);
    const auto seed = fromEnvironment<std::uint64_t>("VORNHELM_SOAK_SEED", durability::kDefaultSeed);
    Soak soak(kPlayer, std::filesystem::temp_directory_path(), std::cerr);
    soak.setVerbose(fromEnvironment("VORNHELM_SOAK_VERBOSE", 0) != 0);
    const durability::SoakTotals totals = soak.run(kills, seed);
    std::cout << durability::summaryLine(totals, seed) << std::endl;
    EXPECT_EQ(totals.failures, 0) << "each failure is described above with its seed and kill number";
    // A soak whose kills all missed the writes, or whose player never bought anything, has
    // shown nothing about either.
    EXPECT_GT(totals.aroundFlush, 0);
    EXPECT_GT(totals.books.itemsOwned + totals.books.packs, 0);
}

// The harness must see what it is there to see: the player commits the fault on purpose,
// then kills itself, and the check of the save names it.
struct FaultCase {
    const char* fault;
    const char* caught;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.fault; }

class DurabilityFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DurabilityFault, IsCaughtInTheSaveItLeaves) {
    Soak soak(kPlayer, std::filesystem::temp_directory_path(), std::cerr);
    KillPlan plan;
    plan.aim = KillPlan::Aim::None;
    plan.playerArgs = {"--fault", GetParam().fault};
    const durability::LifeResult life = soak.life(plan);
    ASSERT_TRUE(life.death.killed) << life.death.exitedBy;
    ASSERT_TRUE(life.problem.has_value())
        << "the save after the " << GetParam().fault << " passed every check";
    EXPECT_THAT(*life.problem, HasSubstr(GetParam().caught));
}

INSTANTIATE_TEST_SUITE_P(Faults, DurabilityFault,
                         testing::Values(FaultCase{"split-purchase", "gems + what they bought"},
                                         FaultCase{"early-ack", "acknowledged writes were lost"}),
                         [](const auto& info) {
                             std::string name = info.param.fault;
                             std::erase(name, '-');
                             return name;
                         });

// A daily claim is written out at once, in one save or more (its rewards, its record). The
// player claims first thing on a fresh save, so its first commits between frames are the
// claim's; it dies right after the n-th of them, for every n the claim makes, and the save
// must never hold a granted claim that the calendar would offer again.
TEST(DurabilityDailyClaim, KillAfterAnyOfItsCommitsLeavesNoClaimToGrantTwice) {
    int commits = 0;
    for (std::uint32_t n = 1; n <= 5; ++n) {
        Soak soak(kPlayer, std::filesystem::temp_directory_path(), std::cerr);
        KillPlan plan;
        plan.aim = KillPlan::Aim::InputCommit;
        plan.inputCommit = n;
        // The claim is over by then: a player still alive made fewer than n commits.
        plan.afterFrames = 60;
        plan.playerSeed = 7;
        const durability::LifeResult life = soak.life(plan);
        if (!life.death.selfKilled) break;
        ++commits;
        EXPECT_FALSE(life.problem.has_value())
            << "killed after commit " << n << " of the claim: " << *life.problem;
    }
    EXPECT_GT(commits, 0) << "the claim was not written out at once";
}

// The first start on a new save creates it, and switches it to the WAL through a rollback
// journal. A kill before that journal is gone must leave a file the next start opens.
TEST(DurabilityNewSave, KillWhileItIsCreatedLeavesASaveTheGameOpens) {
    Soak soak(kPlayer, std::filesystem::temp_directory_path(), std::cerr);
    KillPlan plan;
    plan.aim = KillPlan::Aim::None;
    plan.playerArgs = {"--die-before-journal-delete", "1"};
    const durability::LifeResult life = soak.life(plan);
    ASSERT_TRUE(life.death.selfKilled)
        << "the new save was made without a rollback journal" << life.death.exitedBy;
    EXPECT_FALSE(life.problem.has_value()) << *life.problem;
}

}  // namespace
