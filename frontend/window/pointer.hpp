// Where the window's pointer is and what it hits.
//
// The pointer is kept in grid units (the 160 x 90 layout grid). The hit map is the Ui's,
// but a pointer the window sent for the ground of a mission is in the mission camera's
// cells, not on the grid: such a point is the battlefield whatever widget the grid has
// there. Widgets the window leaves out of its picture are not hit either.
#pragma once

#include <vector>

#include "frontend/view/ui.hpp"

namespace window {

struct Pointer {
    float x = -1, y = -1;  // grid units
    bool inside = false;   // over the grid
    bool left = false;     // the left button held
    bool right = false;    // the right button held in a mission (a grenade being aimed)
};

class WindowHits final : public view::HitTest {
public:
    void use(const view::Ui& ui);
    void clearGround() { ground_.clear(); }
    void addGround(int x, int y) { ground_.push_back({x, y, 1, 1}); }
    // Elements the window does not show (marked `hidden` in `marks`): not hit.
    void setHidden(const std::vector<unsigned char>& marks, unsigned char hidden);
    [[nodiscard]] int at(int x, int y) const override;
    [[nodiscard]] bool reachable(int element) const override;
    [[nodiscard]] view::CellRect sliderTrack(const view::Element& slider) const override;

private:
    const view::Ui* ui_ = nullptr;
    std::vector<view::CellRect> ground_;
    std::vector<unsigned char> hidden_;
};

}  // namespace window
