// Which element is under a point of the picture, for the mouse, and which elements can be
// seen at all, for the focus. Points and rectangles are in the units the Ui was resized
// to: terminal cells for the terminal, the window's own grid for a window.
//
// The Ui keeps its own answer, made from the elements' rectangles in drawing order (a later
// element is on top; a panel hides what is under it; texts let clicks through to what is
// under them, as captions on a picture do; elements the mission view draws itself are left
// out). A painter that draws elements elsewhere than their rectangles (a hand-made layout)
// supplies its own map for the mouse (Ui::setHitTest), stamped with the layout it was
// painted from; one made for another layout is not used.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/view/units.hpp"

namespace view {

class SceneView;
struct Element;

class HitTest {
public:
    static constexpr int kNone = -1;
    static constexpr int kOverlay = -2;  // a message or help box: nothing under it is hit

    virtual ~HitTest() = default;
    // The owner of the point: an element index, kNone or kOverlay.
    [[nodiscard]] virtual int at(int x, int y) const = 0;
    // Whether the element owns at least one point, i.e. can be seen and clicked.
    [[nodiscard]] virtual bool reachable(int element) const = 0;
    // Where on a slider a click sets its value: its whole rectangle unless the painter
    // drew a track inside it.
    [[nodiscard]] virtual CellRect sliderTrack(const Element& slider) const;
    // The Ui's layout version it was made for (Ui::layoutVersion).
    [[nodiscard]] std::uint64_t layoutVersion() const { return layoutVersion_; }
    void setLayoutVersion(std::uint64_t version) { layoutVersion_ = version; }

private:
    std::uint64_t layoutVersion_ = 0;
};

// A grid of owners, one per point.
class HitMap : public HitTest {
public:
    void reset(int width, int height, int elements);
    void claim(CellRect rect, int owner);
    [[nodiscard]] int at(int x, int y) const override;
    [[nodiscard]] bool reachable(int element) const override;
    // Counts the points each element ended up owning; call once everything is claimed.
    void settle();
    // The map of the elements' own rectangles in drawing order; `skipped` (per element,
    // non-zero for one someone else draws) may be nullptr.
    void fill(const SceneView& scene, int width, int height, const std::uint8_t* skipped);

private:
    int width_ = 0, height_ = 0;
    std::vector<int> owners_;
    std::vector<int> owned_;
};

}  // namespace view
