// Missions in the window: a player who wins campaign level 1 and the battleground through
// SDL events alone (mouse and keys), and the mission's screens (the cut scene, a fight, the pause, the
// results of a win and of a loss) against their reference pictures.
#include <string>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"

#include "tests/window/pictures.hpp"
#include "tests/window/window_fixture.hpp"
#include "tests/window/window_player.hpp"

namespace windowtest {
namespace {

class Missions : public WindowGame {
protected:
    // A fresh player from the privacy notice to the first frame of campaign level 1.
    void startLevelOne(bool pictures) {
        launch(5);
        ASSERT_NO_FATAL_FAILURE(newPlayer());
        ASSERT_NO_FATAL_FAILURE(toCutScene(Mode::Campaign));
        frames(20);
        if (pictures) expectPicture(*this, "cut_scene");
        ASSERT_NO_FATAL_FAILURE(skipCutScene());
    }

    // The results panel in, and the full-screen ad the game shows as a mission ends closed.
    void settleOnResults() {
        frames(20);
        closeAds();
        frames(10);
    }
    // After a win: the results panel counts every enemy and says the cash it paid (the gems
    // it paid are not shown), and once home, the save holds that pay besides what the player
    // had `before` (cash, gems).
    void expectResults(std::pair<std::int64_t, std::int64_t> before, int total) {
        ASSERT_NO_FATAL_FAILURE(settleOnResults());
        ASSERT_TRUE(won());
        EXPECT_TRUE(showsRow("Kills", std::to_string(total))) << onScreen();
        const auto paid = balances();
        EXPECT_GT(paid.first, before.first) << "the win paid cash";
        EXPECT_TRUE(showsRow("Reward", std::to_string(paid.first - before.first))) << onScreen();
        EXPECT_GT(paid.second, before.second) << "the win paid gems";
        EXPECT_FALSE(shows("Gems")) << "the results show no gems; " << onScreen();
        ASSERT_TRUE(waitAndClick("Home", 10));
        ASSERT_TRUE(waitFor("Play", 30));
        EXPECT_EQ(session->store().getInt("cash"), paid.first) << "the pay is in the save";
        EXPECT_EQ(session->store().getInt("gems"), paid.second);
    }
};

TEST_F(Missions, TheWindowPlayerWinsLevelOneWithMouseAndKeys) {
    startLevelOne(true);
    const auto before = balances();
    const int total = enemyTotal();
    ASSERT_GT(total, 0) << "the HUD counts the enemies to kill; " << onScreen();
    frames(30);
    // The pause button, then resume, by mouse.
    ASSERT_TRUE(click("Pause"));
    ASSERT_TRUE(waitFor("Paused", 5));
    frames(20);  // the panel has come in
    expectPicture(*this, "pause");
    ASSERT_TRUE(waitAndClick("Resume", 5));
    bool shot = false;
    ASSERT_TRUE(fight(240, true,
                      [&](kit::Arena& a, bool triggerDown) {
                          if (shot || a.bullets().empty() || !triggerDown) return;
                          frames(2);
                          expectPicture(*this, "mission_under_fire");
                          shot = true;
                      }))
        << "level 1 was not won in four minutes of play; " << whereTheFightStands();
    ASSERT_NO_FATAL_FAILURE(settleOnResults());
    expectPicture(*this, "mission_complete");
    ASSERT_NO_FATAL_FAILURE(expectResults(before, total));
    EXPECT_GE(session->store().getInt("levels"), 1) << "level 2 is open";
}

// The battleground with mouse and keys: every enemy of the HUD's count killed, the results
// panel says so and what it paid, and the save holds that pay.
TEST_F(Missions, TheWindowPlayerWinsTheBattlegroundWithMouseAndKeys) {
    launch(7);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    const auto before = balances();
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Battleground));
    const int total = enemyTotal();
    ASSERT_GT(total, 0) << "the HUD counts the enemies to kill; " << onScreen();
    ASSERT_TRUE(fight(600)) << "the battleground was not won in ten minutes of play; "
                            << whereTheFightStands();
    ASSERT_NO_FATAL_FAILURE(expectResults(before, total));
}

TEST_F(Missions, ALostMissionShowsTheFailurePanel) {
    startLevelOne(false);
    // The player stands still in the open; the soldiers come.
    for (int i = 0; i < 30 * 240 && !lost(); ++i) {
        if (kit::Arena* a = arena()) {
            if (kit::PlayerCharacter* p = a->player(); p && p->alive) p->hp = std::min(p->hp, 5.0f);
        }
        step();
    }
    ASSERT_TRUE(lost());
    frames(20);
    closeAds();  // the game shows a full-screen ad as the mission ends
    frames(10);
    expectPicture(*this, "mission_failed");
}

}  // namespace
}  // namespace windowtest
