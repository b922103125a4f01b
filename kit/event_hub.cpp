/*
 * Finds or makes the scene's hub, switches the time scale for pausing, and stamps facts before
 * storing them for the displays.
 */
#include "kit/event_hub.hpp"

#include "engine/engine.hpp"
#include "kit/kit_objects.hpp"

namespace kit {

EventHub& EventHub::of(engine::Engine& engine) { return findOrMake<EventHub>(engine); }

void EventHub::pauseGame() {
    engine().time().timeScale = 0;
    gamePaused.fire(engine());
}

void EventHub::resumeGame() {
    // Sets normal speed outright, so a different scale in force before the pause is not restored.
    engine().time().timeScale = 1;
    gameResumed.fire(engine());
}

void EventHub::raise(FactKind kind, float amount, std::string_view word, int item) {
    facts_.raise({.kind = kind, .amount = amount, .word = word, .item = item, .at = engine().time().time});
}

void EventHub::reflect(engine::TypeBuilder<EventHub>& t) {
    VH_OP(t, pauseGame);
    VH_OP(t, resumeGame);
}

}  // namespace kit
