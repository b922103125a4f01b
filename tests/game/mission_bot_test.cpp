// The bot plays every campaign level and the battleground to the completion panel, for
// several seeds of the game's random numbers, as a new player would: with the MiniGun
// alone and the first run's grenades and health kits. The levels the generator makes can
// be finished, their enemy totals are reached with the enemies they hold, and the
// MiniGun's supply lasts with room to spare for a player who misses more than the bot.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/player_bot.hpp"
#include "scenes/level_generator.hpp"

#include "tests/game/mission_fixture.hpp"

namespace missiontest {
namespace {

struct LevelRun {
    bool completed = false;
    double seconds = 0;
    // MiniGun bullets fired, and what it carried into the mission.
    int bulletsUsed = 0;
    int bulletsCarried = 0;
    std::string summary;
    // The exact bits of the end state, for replays.
    std::string fingerprint;
};

std::string hex(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
    return buffer;
}

class MissionBotTest : public MissionTest {
protected:
    static constexpr double kFrame = 0.1;
    static constexpr double kLimit = 600;

    LevelRun playLevel(int index, std::uint64_t seed) {
        game->random().seed(seed);
        // The gun store's choice before every mission: the MiniGun.
        engine::PrefsStore::setInt("currentGun", 0);
        toMission(index);
        skipCutScene();
        player().object().addComponent<kit::PlayerBot>();
        const int carried = player().weapons[0]->totalBullets();
        kit::Arena::setAutonomous(true);
        LevelRun run;
        while (!play().CompletePanel->activeSelf() && player().alive && run.seconds < kLimit) {
            frames(1, kFrame);
            run.seconds += kFrame;
        }
        run.completed = play().CompletePanel->activeSelf() && player().alive;
        run.bulletsCarried = carried;
        run.bulletsUsed = carried - player().weapons[0]->totalBullets();
        run.summary = "level " + std::to_string(index) + " seed " + std::to_string(seed) + ": " +
                      std::to_string(play().Killed_Enemies) + "/" + std::to_string(level().Total_Enemies) +
                      " kills after " + std::to_string(run.seconds) + " s, hp " +
                      std::to_string(player().hp) + ", spawned " +
                      std::to_string(spawner().totalspawnedNpcAmt) + ", MiniGun bullets " +
                      std::to_string(player().weapons[0]->totalBullets());
        run.fingerprint = run.summary + " " + hex(player().position().x) + " " + hex(player().position().z) +
                          " " + std::to_string(play().headshots);
        return run;
    }
};

// Under the sanitizers a frame costs many times more; one seed still plays every level.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kSeeds[] = {1};
#else
constexpr std::uint64_t kSeeds[] = {1, 2, 3};
#endif

TEST_F(MissionBotTest, ANewPlayersStockFinishesEveryLevelForSeveralSeeds) {
    // The first run's stock: the MiniGun (and no other gun), 2 grenades, 3 health kits.
    returningPlayer();
    toMenu();
    std::vector<int> levels;
    levels.reserve(scenes::kCampaignLevels + 1);
    for (int i = 0; i < scenes::kCampaignLevels; ++i) levels.push_back(i);
    levels.push_back(scenes::kBattleground);
    int mostUsed = 0;
    std::string hungriest;
    for (std::uint64_t seed : kSeeds) {
        for (int level : levels) {
            const LevelRun run = playLevel(level, seed);
            EXPECT_TRUE(run.completed) << run.summary;
            EXPECT_EQ(game->log().errorCount(), 0) << run.summary;
            EXPECT_EQ(player().currentWeapon, 0) << "only the MiniGun can be drawn: " << run.summary;
            if (run.bulletsUsed > mostUsed) {
                mostUsed = run.bulletsUsed;
                hungriest = run.summary;
            }
            // A player who hits half as often as the bot still has enough.
            EXPECT_LE(run.bulletsUsed * 2, run.bulletsCarried) << run.summary;
        }
    }
    for (int gun = 1; gun < 8; ++gun) EXPECT_EQ(store->getInt("gun" + std::to_string(gun)), 0) << gun;
    EXPECT_EQ(store->getInt("grenade"), 2);
    EXPECT_EQ(store->getInt("health"), 3);
    std::printf("the hungriest mission took %d MiniGun bullets: %s\n", mostUsed, hungriest.c_str());
}

// One seed and one level give the same mission, bit for bit; another seed another one.
TEST_F(MissionBotTest, ASeedReplaysTheSameMission) {
    returningPlayer();
    toMenu();
    const LevelRun a = playLevel(5, 11);
    const LevelRun b = playLevel(5, 11);
    const LevelRun c = playLevel(5, 12);
    EXPECT_TRUE(a.completed) << a.summary;
    EXPECT_EQ(a.fingerprint.substr(a.fingerprint.find(':')), b.fingerprint.substr(b.fingerprint.find(':')));
    EXPECT_NE(a.fingerprint.substr(a.fingerprint.find(':')), c.fingerprint.substr(c.fingerprint.find(':')));
}

}  // namespace
}  // namespace missiontest
