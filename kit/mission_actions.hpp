// What a control means in a mission, whatever the device: a key, a mouse, a pad's stick, a
// touch on the phone's buttons and the bot all come down to these actions, and perform()
// says what each does to the player character. A display only turns its device's events
// into actions (with the aim assist, aim_assist.hpp, where a way must become a point);
// the session recorder hears the actions the player character takes (input_observer.hpp)
// and writes them as script commands, so a session recorded in any display replays the
// same in every other.
//
//   Move      walk along `point`, a ground direction of length up to 1 (zero stands still)
//   AimAt     aim at `point`, a world point; a script's pinned aim (`kit aim`) is kept
//   Trigger   the trigger held (`on`) or let go: automatic weapons fire while it is held
//   Fire      one pull of the trigger, as a tap fires once
//   Reload, Grenade
//   HealthKit the game's health-kit control
//   Weapon    gun `index`: a pick on the weapon chooser while it is open, else a swap request
//   Vehicle   into the vehicle in reach, or out of the one driven. As an observer hears
//             it, `on` says which: in (true) or out (false)
//   Pause, Run, Aim   the scene's own controls (sceneControlOf): its pause toggle, its run
//             and aim toggles, whose bindings reach the player and which show the state
//
// Every call that may reach the game (through the player character's hooks) runs inside
// the engine's callback boundary: a fault is one log line, never the end of the mission.
#pragma once

#include <optional>

#include "engine/math.hpp"
#include "engine/widgets.hpp"

namespace engine {
class Engine;
}

namespace kit {

class PlayerCharacter;

struct MissionAction {
    enum class Kind {
        Move,
        AimAt,
        Trigger,
        Fire,
        Reload,
        Grenade,
        HealthKit,
        Weapon,
        Vehicle,
        Pause,
        Run,
        Aim
    };
    Kind kind = Kind::Move;
    engine::Vector3 point{};  // Move: the ground direction; AimAt: the world point
    bool on = false;          // Trigger, Run, Aim; Vehicle as heard (in or out)
    int index = 0;            // Weapon: the gun's place, from 0

    static MissionAction move(engine::Vector3 direction) { return {.kind = Kind::Move, .point = direction}; }
    static MissionAction aimAt(engine::Vector3 point) { return {.kind = Kind::AimAt, .point = point}; }
    static MissionAction trigger(bool held) { return {.kind = Kind::Trigger, .on = held}; }
    static MissionAction weapon(int index) { return {.kind = Kind::Weapon, .index = index}; }
    static MissionAction of(Kind kind) { return {.kind = kind}; }
};

// Carries the action out on the player character. Returns false for an action that is
// not the player character's to take (Pause, Run, Aim: press the scene's control).
bool perform(engine::Engine& engine, PlayerCharacter& player, const MissionAction& action);

// The role of the scene's control that stands for an action (Pause, Run, Aim); none for
// the actions the player character takes itself.
[[nodiscard]] std::optional<engine::Role> sceneControlOf(MissionAction::Kind kind);

}  // namespace kit
