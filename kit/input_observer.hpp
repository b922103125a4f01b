// Who hears of the mission actions the player character takes (mission_actions.hpp: the
// move stick, the aim, the trigger, the reload, grenade and vehicle controls, a weapon
// key), told at the player character's entry points: a session recorder listens here.
// Only an action that changes something is told for the held ones (move, aim, trigger),
// since a front end sets them again every frame. The health kit and a pick on the open
// weapon chooser are told as the clicks on the buttons they press. The bot
// drives the same entry points during frames; the observer knows when frames run and
// leaves those out. One observer at a time, on the main thread.
#pragma once

#include "kit/mission_actions.hpp"

namespace kit {

class PlayerCharacter;

class PlayerInputObserver {
public:
    virtual ~PlayerInputObserver() = default;
    virtual void playerInput(const PlayerCharacter& player, const MissionAction& action) = 0;
};

PlayerInputObserver* playerInputObserver();
void setPlayerInputObserver(PlayerInputObserver* observer);

// Tells the observer, when there is one.
void tellPlayerInput(const PlayerCharacter& player, const MissionAction& action);

}  // namespace kit
