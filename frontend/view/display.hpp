// Where the front end's picture goes and its events come from: the one small interface
// between the model (view::Ui) and a screen. A display paints the Ui as it is after the
// frame, in its own way, from the Ui's const accessors (ui.hpp): the terminal paints cells
// (frontend/terminal/cell_screen.hpp) on ncursesw; a window paints its own picture.
// terminal::NullDisplay paints the terminal's cells with nothing to show them on, for
// tests and benchmarks.
//
// A display sizes the Ui in its own units (width() and height(), and the Resize events it
// sends); mouse events are in the same units. One that paints elements elsewhere than
// their rectangles gives its own hit test for the mouse (hitTest()).
//
// The play loop tells the display when a run of the application begins (runBegan: a new
// engine, so whatever was kept of the last one's objects is gone) and when a scene begins
// (sceneBegan: the engine built it, at the run's start or at the start of a frame), each
// before the next present(). A display keeps what it found in a scene until it is told of
// the next, and never guesses a beginning from pointers, counts or names.
#pragma once

#include <vector>

#include "frontend/view/input_event.hpp"
#include "frontend/view/ui.hpp"

namespace view {

class Display {
public:
    virtual ~Display() = default;
    virtual void runBegan(engine::Engine& engine) { (void)engine; }
    // After runBegan, for the run's first scene, too.
    virtual void sceneBegan(engine::Engine& engine) { (void)engine; }
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // Appends every event that came since the last poll; never waits.
    virtual void poll(std::vector<InputEvent>& events) = 0;
    // Shows the Ui as it is now; `now` is real seconds.
    virtual void present(const Ui& ui, double now) = 0;
    // The display's own map of what is where, for the mouse; nullptr: the Ui's own.
    [[nodiscard]] virtual const HitTest* hitTest() const { return nullptr; }
};

}  // namespace view
