// The window's input: SDL's events (keys, text, mouse, wheel, gamepads, the window's own
// events) turned into the Ui's input events, with the state they need between events:
// the pointer, the held keys, the pads, and when held controls were last reported.
//
// In a mission the mouse over the ground is reported where the mission view's own camera
// has that ground, so its pointer aim catches what the player points at here, and held
// keys, sticks and triggers are reported again every kRepeatSeconds while they are held
// (the mission view counts a key as held for a moment after each report).
//
//   F11                 full screen on and off
//   closing the window  an orderly quit (closed() becomes true; the save is written)
//   losing focus        holds a mission (its time stopped, "Paused" shown) without pressing
//                       the game's pause; the next click or key goes on and does nothing else
//   right button        a grenade in a mission (aimed where the button is let go)
//   gamepad             left stick moves, right stick aims, right trigger fires, left
//                       trigger throws a grenade, X reloads, Y the vehicle, Start
//                       pauses; D-pad, A and B move, press and go back in menus
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "frontend/view/input_event.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/gamepads.hpp"
#include "frontend/window/host.hpp"
#include "frontend/window/input_map.hpp"
#include "frontend/window/mission_overlay.hpp"
#include "frontend/window/pointer.hpp"

namespace window {

class WindowInput {
public:
    static constexpr double kRepeatSeconds = 0.08;

    // What a poll is about.
    struct Context {
        const view::Ui* ui = nullptr;  // nullptr before the first scene is attached
        bool mission = false;          // the mission has the controls
        bool world = false;            // a mission's battlefield is on screen
        double now = 0;                // real seconds (read in a mission only)
        kit::Arena* arena = nullptr;   // the mission's, for the right stick's aim
    };

    WindowInput(Host& host, WindowHits& hits, MissionOverlay& overlay);

    void poll(const Context& in, std::vector<view::InputEvent>& events);
    [[nodiscard]] const Pointer& pointer() const { return pointer_; }
    [[nodiscard]] bool closed() const { return closed_; }
    // Touch input was used last (a finger, or the mouse SDL makes of one), not the mouse,
    // keys or a pad: the phone's controls are shown.
    [[nodiscard]] bool touchUsed() const { return touchUsed_; }
    // The window lost its focus in a mission and no click or key has come since.
    [[nodiscard]] bool away() const { return away_; }
    [[nodiscard]] Gamepads& gamepads() { return pads_; }

private:
    using Events = std::vector<view::InputEvent>;

    void handle(const SDL_Event& ev, const Context& in, Events& out);
    void windowEvent(const SDL_WindowEvent& ev, const Context& in, Events& out);
    void keyDown(const SDL_KeyboardEvent& ev, const Context& in, Events& out);
    void textInput(const SDL_TextInputEvent& ev, const Context& in, Events& out) const;
    void buttonDown(const SDL_MouseButtonEvent& ev, const Context& in, Events& out);
    void buttonUp(const SDL_MouseButtonEvent& ev, const Context& in, Events& out);
    void wheel(const SDL_MouseWheelEvent& ev, const Context& in, Events& out) const;
    void pointerEvent(view::MouseKind kind, int x, int y, const Context& in, Events& out);
    void padPress(PadPress press, const Context& in, Events& out) const;
    void repeatHeld(const Context& in, Events& out);
    void stickAim(const PadState& pad, const Context& in, Events& out);
    static void missionKey(view::Action action, const Context& in, Events& out);

    Host& host_;
    WindowHits& hits_;
    MissionOverlay& overlay_;
    std::optional<engine::Vector3> ground_;  // the ground last under the pointer, exactly
    bool mouseGround_ = false;               // put there by the mouse (not the right stick)
    Pointer pointer_;
    HeldKeys held_;
    Gamepads pads_;
    bool repeatedDown_ = false;  // the last key event was SDL's repeat of a held key
    double lastRepeat_ = -1;
    bool closed_ = false;
    bool away_ = false;
    bool touchUsed_ = false;
    void noteDevice(const SDL_Event& ev);
    bool swallowRelease_ = false;  // the click that went on: its release is not passed on either
    // The click or key that ends being away; true when `ev` was that one.
    bool comeBack(const SDL_Event& ev);
};

}  // namespace window
