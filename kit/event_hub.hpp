// The kit's event hub: one per mission scene, where the kit announces what happened and
// the HUD widgets (the kit's and the game's) listen. Nine events:
//
//   sceneLoaded           the scene's first frame (the hub's start)
//   gamePaused            the kit's own pause (pauseGame), not the mission controller's
//   gameResumed           the kit's own resume (resumeGame)
//   playerDied            the player character's death handling
//   playerHpChanged       damage to the player character; carries the new HP (float). A
//                         direct write of the HP (a health kit, a script) does not raise it
//   enemyHeadHit          a head-hit report on an enemy (the headshot indicator shows it)
//   grenadeThrowFinished  a throw ended: the grenade left the hand, or the thrower died
//   grenadeRefused        a throw refused for the thrower's own safety; carries the word
//                         the HUD shows ("Too close")
//   outOfAmmo             the trigger pulled on a gun whose magazine and reserve are empty
//
// Each is an engine::Event: scene data binds operations by name, C++ listens. The hub is
// found by the kit's objects with EventHub::of; a scene without one gets one on first use.
//
// The hub also keeps the scene's presentation facts (presentation.hpp): what the kit and
// the game raise for the displays, taken once a frame by the play loop.
#pragma once

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"
#include "kit/presentation.hpp"

namespace kit {

class EventHub : public engine::Behaviour {
public:
    engine::Event sceneLoaded;
    engine::Event gamePaused;
    engine::Event gameResumed;
    engine::Event playerDied;
    engine::Event playerHpChanged;
    engine::Event enemyHeadHit;
    engine::Event grenadeThrowFinished;
    engine::Event grenadeRefused;
    engine::Event outOfAmmo;

    // The scene's hub: the first existing one, or a new one on an object named "Kit".
    static EventHub& of(engine::Engine& engine);

    // The kit's pause: time stands still and the HUD widgets fade out.
    void pauseGame();
    void resumeGame();

    // A fact for the displays, stamped with the scaled time now.
    void raise(FactKind kind, float amount = 0, std::string_view word = {}, int item = -1);
    [[nodiscard]] PresentationFacts& facts() { return facts_; }

    static void reflect(engine::TypeBuilder<EventHub>& t);

protected:
    void onStart() override { sceneLoaded.fire(engine()); }

private:
    PresentationFacts facts_;
};

}  // namespace kit
