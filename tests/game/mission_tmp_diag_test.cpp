/*
 * Plays one mission with a bot in control and prints the state of the fight to stderr about once
 * per simulated second. LVL and SEED in the environment choose the mission and the random seed, 38
 * and 2 when unset. The run ends when the player dies, the completion panel opens or 200 simulated
 * seconds have passed. The test sets no expectation on the outcome; the printed lines are its
 * result.
 */
#include <cstdio>
#include "kit/player_bot.hpp"
#include "kit/enemy_soldier.hpp"
#include "tests/game/mission_fixture.hpp"
namespace missiontest { namespace {
class TmpDiag : public MissionTest {};
TEST_F(TmpDiag, Run) {
    returningPlayer();
    for (int gun = 1; gun < 8; ++gun) store->setInt("gun" + std::to_string(gun), 1);
    toMenu();
    int lvl = std::getenv("LVL") ? std::atoi(std::getenv("LVL")) : 38;
    int seed = std::getenv("SEED") ? std::atoi(std::getenv("SEED")) : 2;
    game->random().seed(seed);
    engine::PrefsStore::setInt("currentGun", 0);
    toMission(lvl);
    skipCutScene();
    auto& bot = player().object().addComponent<kit::PlayerBot>();
    kit::Arena::setAutonomous(true);
    double t = 0;
    while (player().alive && t < 200 && !play().CompletePanel->activeSelf()) {
        frames(1, 0.1); t += 0.1;
        if (static_cast<int>(t * 10) % 10 == 0) {
            // nearest stays at 1e9 when no live enemy is found.
            int live = 0, seeing = 0; float nearest = 1e9;
            for (auto* b : game->behaviours()) if (auto* s = dynamic_cast<kit::EnemySoldier*>(b); s && !s->dead && s->object().activeInHierarchy()) { ++live; if (s->seesPlayer()) ++seeing; nearest = std::min(nearest, kit::flatDistance(s->position(), player().position())); }
            // A mag of -1 means that no weapon is drawn.
            std::fprintf(stderr, "t %5.1f pos %6.1f %6.1f hp %5.1f w %d mag %d kills %d live %d seeing %d nearest %.1f target %s\n", t, player().position().x, player().position().z, player().hp, player().currentWeapon, player().drawnWeapon() ? player().drawnWeapon()->magazineBullets : -1, play().Killed_Enemies, live, seeing, nearest, bot.target ? bot.target->name.c_str() : "-");
        }
    }
}
}}
