/*
 * Counts kit events on a training ground so that scripts can check them. kitGame registers the
 * types, then adds the two scenes. Building the yard creates the Tally before anything else,
 * because the hooks put on the soldiers and the player write through Tally::instance, which its
 * onCreate sets.
 */
#include "kit_test_game.hpp"

#include "kit/kit.hpp"
#include "kit/training_ground.hpp"

namespace kittest {

void Tally::reflect(engine::TypeBuilder<Tally>& t) {
    VH_INSTANCE(t, instance);
    VH_FIELD(t, kills);
    VH_FIELD(t, headHits);
    VH_FIELD(t, playerDeaths);
    VH_FIELD(t, swapsAsked);
}

namespace {

void buildYard(engine::Engine& e) {
    e.createObject("Tally").addComponent<Tally>();
    kit::TrainingGround g = kit::buildTrainingGround(e);
    for (const auto& s : g.soldiers) {
        s->deathHook = [](kit::EnemySoldier& soldier) {
            ++Tally::instance->kills;
            soldier.kitDeathHandling();
        };
        s->headHitHook = [](kit::EnemySoldier& soldier) {
            ++Tally::instance->headHits;
            soldier.kitHeadHit();
        };
    }
    g.player->deathHook = [](kit::PlayerCharacter& p) {
        // A hook replaces the kit's handling, so it has to call it; without this the player would
        // stay alive.
        p.kitDeath();
        ++Tally::instance->playerDeaths;
    };
    // Odd weapons are not owned.
    g.player->weaponSwapHook = [](kit::PlayerCharacter& p, int i) {
        // Counted before the test below, so a refused swap to 3 still adds one.
        ++Tally::instance->swapsAsked;
        if (i % 2 == 0) p.swapTo(i);
    };
}

}  // namespace

frontend::Game kitGame() {
    frontend::Game game;
    game.name = "The kit test game";
    game.install = [](engine::Engine& e, platform::Platform&) {
        kit::registerTypes();
        engine::registerType<Tally>();
        e.addScene("Yard", 0, buildYard);
        e.addScene("Empty", 1, [](engine::Engine& en) { en.createObject("Nothing"); });
    };
    return game;
}

}  // namespace kittest
