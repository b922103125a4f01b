// Where the front end's picture goes and its events come from: the one small interface
// between the controls and a screen. The terminal implements it on ncursesw
// (frontend/terminal/); NullDisplay implements it with nothing, for tests and benchmarks:
// the events are queued by hand and the last picture is kept to be read as text.
#pragma once

#include <deque>
#include <vector>

#include "frontend/view/cell_buffer.hpp"
#include "frontend/view/input_event.hpp"

namespace view {

class Display {
public:
    virtual ~Display() = default;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // Appends every event that came since the last poll; never waits.
    virtual void poll(std::vector<InputEvent>& events) = 0;
    virtual void present(const CellBuffer& frame) = 0;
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
    void present(const CellBuffer& frame) override {
        last_ = frame;
        ++presented_;
    }

    [[nodiscard]] const CellBuffer& lastFrame() const { return last_; }
    [[nodiscard]] int presented() const { return presented_; }

private:
    int width_, height_;
    std::deque<InputEvent> queued_;
    CellBuffer last_;
    int presented_ = 0;
};

}  // namespace view
