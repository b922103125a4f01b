// What other parts of the program draw through the front end without the front end
// knowing them: a full-screen ad shown by a stand-in ad network, and the mission's
// top-down view of the kit's world. Each is an interface the owner implements and hands
// to the Ui; without one, the Ui draws and controls only the scene's widgets.
// platform_ads.hpp and kit_mission.hpp are the implementations `vornhelm play` uses.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "frontend/view/bindings.hpp"
#include "frontend/view/cell_buffer.hpp"

namespace engine {
class Engine;
}

namespace view {

// [SECTION] Full-screen ads

struct AdScreen {
    std::string title;  // "Rewarded ad" ...
    std::string text;   // what the ad shows
    // Seconds until the ad has been watched to its end; 0 once it has.
    double secondsLeft = 0;
    bool closable = true;
};

// An ad network's full-screen ads. While shown() has a value, the Ui draws it over
// everything, takes every key, and calls close() when the player closes it (Enter, Escape
// or a click on its close button, once closable).
class AdScreens {
public:
    virtual ~AdScreens() = default;
    [[nodiscard]] virtual std::optional<AdScreen> shown() = 0;
    virtual void close() = 0;
};

// [SECTION] The mission view

// The mission keys of one frame. A terminal reports presses and their auto-repeats, never
// releases, so a key counts as held for a while after each press: kFirstHoldSeconds after
// a first press (long enough to bridge the repeat delay of a held key), then
// kRepeatHoldSeconds after each repeat.
struct MissionControls {
    static constexpr double kFirstHoldSeconds = 0.5;
    static constexpr double kRepeatHoldSeconds = 0.12;

    std::array<bool, kActionCount> held{};    // indexed by Action; screen actions stay false
    std::array<int, kActionCount> presses{};  // presses since the last frame, repeats included
    // The mouse over the mission area, in cells from its top-left corner.
    bool pointerInside = false;
    int pointerX = 0, pointerY = 0;
    bool pointerDown = false;
    int clicks = 0;

    [[nodiscard]] bool isHeld(Action a) const { return held[static_cast<std::size_t>(a)]; }
    [[nodiscard]] int pressed(Action a) const { return presses[static_cast<std::size_t>(a)]; }
};

// How far off the way of the aim keys an enemy may stand and still be caught by them:
// the mission view aims by it and the help says it.
inline constexpr int kAimCatchDegrees = 30;

struct Element;

class MissionView {
public:
    virtual ~MissionView() = default;
    // A mission is on screen: its world is drawn under the scene's widgets (the HUD).
    [[nodiscard]] virtual bool shown(const engine::Engine& engine) const = 0;
    // Mission keys drive it now; false while its own pause panel is up, so the arrows
    // move the focus there.
    [[nodiscard]] virtual bool takesControls(const engine::Engine& engine) const = 0;
    // Once a frame, before the engine's frame.
    virtual void control(engine::Engine& engine, const MissionControls& controls) = 0;
    // The player cannot see the game (the terminal is too small, the help is up): the
    // mission waits; false lets it go on.
    virtual void hold(engine::Engine& engine, bool held) = 0;
    // Where the world is shown, in the Ui's units, after every reading of the scene: a
    // view that aims where the pointer is places its camera here, whether or not (and
    // however) the world is then painted.
    virtual void place(const engine::Engine& engine, CellRect area) {
        (void)engine;
        (void)area;
    }
    // The world, into `area`, before the widgets are drawn over it.
    virtual void draw(const engine::Engine& engine, CellBuffer& out, CellRect area, Glyphs glyphs,
                      bool colors) = 0;
    // Asked of every element of the scene before the world is drawn: true when the world
    // view shows what the element stands for itself (a crosshair drawn where the aim is, a
    // map picture filled with the map), so the generic drawer leaves it out. Not const: a
    // view may note what the elements show for its own drawing (a strip's counts).
    [[nodiscard]] virtual bool claims(const engine::Engine&, const Element&) { return false; }
    // A claimed element, once the widgets are painted.
    virtual void drawClaimed(const engine::Engine&, const Element&, CellBuffer&, Glyphs, bool) {}
    // The keys that walk, as the help names them ("w/a/s/d"), for a view that writes them
    // where a phone shows its on-screen stick.
    virtual void setMoveKeys(const std::string& keys) { (void)keys; }
    // The key that shows the legend of the world's glyphs, for the view's hint.
    virtual void setLegendKey(const std::string& key) { (void)key; }
};

}  // namespace view
