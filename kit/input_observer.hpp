// Who hears of the controls a front end gives the player character (the move stick, the
// aim, the trigger, the reload, grenade and vehicle controls, a weapon key): a session
// recorder listens here. Only a control that changes something is told for the held
// ones (move, aim, trigger), since a front end sets them again every frame. The bot
// drives the same entry points during frames; the observer knows when frames run and
// leaves those out. One observer at a time, on the main thread.
#pragma once

#include "engine/math.hpp"

namespace kit {

class PlayerCharacter;

struct PlayerInput {
    enum class Kind { Move, Aim, Trigger, Pull, Reload, Grenade, EnterVehicle, ExitVehicle, Weapon };
    Kind kind = Kind::Move;
    engine::Vector3 point{};  // Move: the ground direction; Aim: the world point
    bool on = false;          // Trigger
    int index = 0;            // Weapon
};

class PlayerInputObserver {
public:
    virtual ~PlayerInputObserver() = default;
    virtual void playerInput(const PlayerCharacter& player, const PlayerInput& input) = 0;
};

PlayerInputObserver* playerInputObserver();
void setPlayerInputObserver(PlayerInputObserver* observer);

// Tells the observer, when there is one.
void tellPlayerInput(const PlayerCharacter& player, const PlayerInput& input);

}  // namespace kit
