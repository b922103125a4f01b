// Where the front end's picture goes and its events come from: the one small interface
// between the model (view::Ui) and a screen. A display paints the Ui as it is after the
// frame, in its own way, from the Ui's const accessors (ui.hpp): the terminal paints cells
// through view::CellScreen on ncursesw (frontend/terminal/); a window paints its own
// picture. NullDisplay paints the terminal's cells with nothing to show them on, for tests
// and benchmarks: the events are queued by hand and the last picture is kept to be read as
// text.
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

#include <deque>
#include <vector>

#include "frontend/view/cell_buffer.hpp"
#include "frontend/view/cell_screen.hpp"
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

class NullDisplay final : public Display {
public:
    NullDisplay(int width, int height) : width_(width), height_(height) {}

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    // Delivered at the next poll; a resize also changes the display's size then.
    void queue(const InputEvent& event) { queued_.push_back(event); }

    void poll(std::vector<InputEvent>& events) override {
        for (const InputEvent& e : queued_) {
            if (e.type == InputEvent::Type::Resize) {
                width_ = e.width;
                height_ = e.height;
            }
            events.push_back(e);
        }
        queued_.clear();
    }
    void present(const Ui& ui, double now) override {
        cells_.paint(ui, now);
        ++presented_;
    }
    [[nodiscard]] const HitTest* hitTest() const override { return &cells_.hits(); }

    [[nodiscard]] const CellBuffer& lastFrame() const { return cells_.frame(); }
    [[nodiscard]] int presented() const { return presented_; }

private:
    int width_, height_;
    std::deque<InputEvent> queued_;
    CellScreen cells_;
    int presented_ = 0;
};

}  // namespace view
