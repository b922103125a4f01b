// Game controllers through SDL's game controller API: opened as they are plugged in,
// closed as they go, any number at once (their inputs are merged). Buttons become pad
// presses for the display to turn into keys; sticks and triggers are read as a state.
#pragma once

#include <SDL.h>

#include <vector>

namespace window {

enum class PadPress { Up, Down, Left, Right, Accept, Back, Start, Select, Reload, Vehicle, NextWeapon };

struct PadState {
    float moveX = 0, moveY = 0;   // left stick, -1..1, y down
    float aimX = 0, aimY = 0;     // right stick
    float fire = 0, grenade = 0;  // right and left triggers, 0..1
};

class Gamepads {
public:
    static constexpr float kDeadZone = 0.25f;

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

private:
    void open(int deviceIndex);
    std::vector<SDL_GameController*> pads_;
};

}  // namespace window
