#include "kit/input_observer.hpp"

#include "engine/input_observer.hpp"

namespace kit {

namespace {
PlayerInputObserver* observer_ = nullptr;
}

PlayerInputObserver* playerInputObserver() { return observer_; }
void setPlayerInputObserver(PlayerInputObserver* observer) { observer_ = observer; }

void tellPlayerInput(const PlayerCharacter& player, const MissionAction& action) {
    // A control a widget's handler works (an on-screen grenade button) is that widget's
    // input, already told.
    const engine::InputScope scope;
    if (observer_ && scope.outermost()) observer_->playerInput(player, action);
}

}  // namespace kit
