// Game controllers through SDL's game controller API: opened as they are plugged in,
// closed as they go, any number at once (their inputs are merged). Buttons become pad
// presses for the display to turn into keys; sticks and triggers are read as a state.
// The right stick aims through the kit's aim assist (StickAim), as a thumb on a phone does.
#pragma once

#include <SDL.h>

#include <vector>

#include "kit/aim_assist.hpp"

namespace kit {
class Arena;
class PlayerCharacter;
}  // namespace kit

namespace window {

// The right stick's aim: the way it points goes to the kit's aim assist, which catches the
// living enemy in sight nearest that way (as the aim keys do) and follows it while the
// stick stays on that way; back comes the point to aim at, on the target, else a few
// metres out the stick's way.
class StickAim {
public:
    // How far the stick turns from the way of the last catch before the aim looks afresh.
    static constexpr float kRecatchDegrees = 20.0f;

    StickAim();
    // With the stick pushed (x right, y down the screen, north up): the point to aim at.
    engine::Vector3 aim(kit::Arena& arena, const kit::PlayerCharacter& player, float x, float y, double now);
    // The stick let go.
    void release();
    [[nodiscard]] const kit::Combatant* target() const { return assist_.target(); }

private:
    kit::AimAssist assist_;
    engine::Vector3 caughtWay_{0, 0, 0};
    bool caught_ = false;
};

// A trigger pulled past half way is a press too, heard as it happens: a pull shorter than
// the display's repeat of held controls still fires once or throws its grenade.
enum class PadPress {
    Up,
    Down,
    Left,
    Right,
    Accept,
    Back,
    Start,
    Select,
    Reload,
    Vehicle,
    NextWeapon,
    Fire,
    Grenade
};

struct PadState {
    float moveX = 0, moveY = 0;   // left stick, -1..1, y down
    float aimX = 0, aimY = 0;     // right stick
    float fire = 0, grenade = 0;  // right and left triggers, 0..1
};

class Gamepads {
public:
    static constexpr float kDeadZone = 0.25f;
    static constexpr float kPulled = 0.5f, kLetGo = 0.33f;  // a trigger's travel

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens the controllers already plugged in.
    void openAll();
    // True when the event was a controller's (presses appended).
    bool handle(const SDL_Event& event, std::vector<PadPress>& presses);
    [[nodiscard]] PadState state() const;
    [[nodiscard]] int count() const { return static_cast<int>(pads_.size()); }
    [[nodiscard]] StickAim& stickAim() { return aim_; }

private:
    void open(int deviceIndex);
    std::vector<SDL_GameController*> pads_;
    StickAim aim_;
    bool pulled_[2] = {false, false};  // the left and right triggers past half way
};

}  // namespace window
