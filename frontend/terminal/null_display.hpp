// A display with nothing to show its picture on, for tests and benchmarks: it paints the
// terminal's cells (cell_screen.hpp) and keeps the last picture to be read as text; its
// events are queued by hand.
#pragma once

#include <deque>
#include <vector>

#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/view/display.hpp"

namespace terminal {

class NullDisplay final : public view::Display {
public:
    NullDisplay(int width, int height) : width_(width), height_(height) {}

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    // Delivered at the next poll; a resize also changes the display's size then.
    void queue(const view::InputEvent& event) { queued_.push_back(event); }

    void poll(std::vector<view::InputEvent>& events) override {
        for (const view::InputEvent& e : queued_) {
            if (e.type == view::InputEvent::Type::Resize) {
                width_ = e.width;
                height_ = e.height;
            }
            events.push_back(e);
        }
        queued_.clear();
    }
    void present(const view::Ui& ui, double now) override {
        cells_.paint(ui, now);
        ++presented_;
    }
    [[nodiscard]] const view::HitTest* hitTest() const override { return &cells_.hits(); }

    [[nodiscard]] const CellBuffer& lastFrame() const { return cells_.frame(); }
    [[nodiscard]] int presented() const { return presented_; }

private:
    int width_, height_;
    std::deque<view::InputEvent> queued_;
    CellScreen cells_;
    int presented_ = 0;
};

}  // namespace terminal
