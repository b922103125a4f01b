// Missions in the window: a player who wins campaign level 1 through SDL events alone,
// and the mission's screens (the cut scene, a fight, the pause, the results of a win and
// of a loss) against their reference pictures.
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
        ASSERT_TRUE(waitAndClick("Accept", 20));
        ASSERT_TRUE(waitAndClick("Save", 20));
        ASSERT_TRUE(waitAndClick("Play", 20));
        ASSERT_TRUE(waitAndClick("Campaign", 10));
        ASSERT_TRUE(waitAndClick("1", 10));
        ASSERT_TRUE(waitAndClick("Next", 10));
        ASSERT_TRUE(waitAndClick("Start", 20));
        ASSERT_TRUE(waitFor("Skip", 30));
        frames(20);
        if (pictures) expectPicture(*this, "cut_scene");
        ASSERT_TRUE(waitAndClick("Skip", 10));
        frames(5);
    }

    kit::Arena* arena() { return loop().mission().arena(engine()); }

    // Plays with the window player until a results panel shows; true for a win.
    bool fight(double seconds, bool pictureUnderFire) {
        std::vector<engine::Vector3> path;
        bool held = false, shot = false;
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            if (shows("Mission Complete") || shows("Mission complete")) return true;
            if (shows("Mission Failed") || shows("Mission failed")) return false;
            kit::Arena* a = arena();
            if (!a) {
                step();
                continue;
            }
            const PlayerChoice c = choose(*a, path, [this](float x, float y) {
                return ui().hits().at(static_cast<int>(x), static_cast<int>(y)) != view::HitMap::kNone;
            });
            if (c.aim) {
                moveTo(c.gx, c.gy);
                // A press and a release every other frame: each pulls the trigger once.
                button(SDL_BUTTON_LEFT, !held, c.gx, c.gy);
                held = !held;
            } else {
                if (held) button(SDL_BUTTON_LEFT, false, c.gx, c.gy);
                held = false;
                for (char k : c.walk) {
                    if (!k) continue;
                    SDL_Event e{};
                    e.type = SDL_KEYDOWN;
                    e.key.windowID = SDL_GetWindowID(win.host->sdlWindow());
                    e.key.keysym.sym = k;
                    push(e);
                }
            }
            step();
            if (pictureUnderFire && !shot && !a->bullets().empty() && held) {
                frames(2);
                expectPicture(*this, "mission_under_fire");
                shot = true;
            }
        }
        {
            std::string all;
            for (const view::Element& e : ui().scene()) all += e.caption + " | ";
            ADD_FAILURE() << "on screen: " << all;
        }
        if (kit::Arena* a = arena()) {
            int alive = 0;
            for (const kit::Combatant* c : a->combatants())
                alive += c->side() == kit::Side::Enemy && c->isAlive();
            const kit::PlayerCharacter* p = a->player();
            ADD_FAILURE() << "after the fight: " << alive << " enemies alive, the player at "
                          << (p ? p->position().x : 0) << "," << (p ? p->position().z : 0) << " with "
                          << (p ? p->hp : 0) << " HP";
        }
        return false;
    }
};

TEST_F(Missions, TheWindowPlayerWinsLevelOneWithMouseAndKeys) {
    startLevelOne(true);
    ASSERT_NE(arena(), nullptr) << "the mission's battlefield is on screen";
    const std::int32_t cashBefore = session->store().getInt("cash");
    frames(30);
    // The pause button, then resume, by mouse.
    ASSERT_TRUE(click("Pause"));
    ASSERT_TRUE(waitFor("Paused", 5));
    frames(20);  // the panel has come in
    expectPicture(*this, "pause");
    ASSERT_TRUE(waitAndClick("Resume", 5));
    ASSERT_TRUE(fight(240, true)) << "level 1 was not won in four minutes of play";
    frames(20);
    closeAds();  // the game shows a full-screen ad as the mission ends
    frames(10);
    expectPicture(*this, "mission_complete");
    EXPECT_TRUE(shows("Kills"));
    ASSERT_TRUE(waitAndClick("Home", 10));
    ASSERT_TRUE(waitFor("Play", 30));
    EXPECT_GT(session->store().getInt("cash"), cashBefore) << "the win paid its reward into the save";
    EXPECT_GE(session->store().getInt("levels"), 1) << "level 2 is open";
}

TEST_F(Missions, ALostMissionShowsTheFailurePanel) {
    startLevelOne(false);
    // The player stands still in the open; the soldiers come.
    for (int i = 0; i < 30 * 240 && !shows("Mission Failed") && !shows("Mission failed"); ++i) {
        if (kit::Arena* a = arena()) {
            if (kit::PlayerCharacter* p = a->player(); p && p->alive) p->hp = std::min(p->hp, 5.0f);
        }
        step();
    }
    ASSERT_TRUE(shows("Mission Failed") || shows("Mission failed"));
    frames(20);
    closeAds();  // the game shows a full-screen ad as the mission ends
    frames(10);
    expectPicture(*this, "mission_failed");
}

}  // namespace
}  // namespace windowtest
