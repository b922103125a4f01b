// The mission scene for the mission tests: the real game on a virtual clock with a
// returning player's save, run through the splash into the main menu (so the ad services
// exist, as in play) and then into "GamePlay" with the menu's statics set as the mode
// and level choice would leave them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "kit/arena.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/game_play.hpp"
#include "game/mission/npc_spawner.hpp"
#include "game/mission/specifec_levels_properties.hpp"

#include "tests/game/menu_fixture.hpp"

namespace missiontest {

class MissionTest : public gametest::GameTest {
protected:
    // A player past the first run: consent given, gun 0 owned and chosen, the first
    // run's kits and grenades.
    void returningPlayer() {
        store->setInt("policy", 1);
        store->setInt("once", 1);
        store->setInt("gun0", 1);
        store->setInt("health", 3);
        store->setInt("grenade", 2);
        for (const char* key : {"currentShirt", "currentBottom", "currentCap", "currentShoe",
                                "currentGlasses", "currentGloves"}) {
            store->setInt(key, -1);
        }
    }

    // The application from its first scene to the main menu's first frame.
    void toMenu() {
        start("Splash");
        ASSERT_TRUE(runUntilScene("MainMenu", 10));
        frames(1);
    }

    // Loads the mission for a campaign level (or the battleground with level -1) and
    // runs its first frame: the cut scene is on.
    void toMission(int level) {
        MainMenu::Mode1 = level >= 0;
        MainMenu::Mode2 = level < 0;
        if (level >= 0) MainMenu::levelNum = level;
        game->loadScene("GamePlay");
        frames(1);
        ASSERT_EQ(game->activeSceneName(), "GamePlay");
    }

    // Ends the cut scene as the skip button does and runs the level's first frame.
    void skipCutScene() {
        play().FinishCutScene();
        frames(1);
    }

    GamePlay& play() { return *GamePlay::instance; }
    kit::PlayerCharacter& player() { return *play().Ply; }
    NPCSpawner& spawner() { return *NPCSpawner::instance; }
    Specifec_Levels_Properties& level() { return *Specifec_Levels_Properties::instance; }
};

}  // namespace missiontest
