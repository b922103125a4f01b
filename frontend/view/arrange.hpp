// Places anew, for a terminal, the parts of a screen that the phone's layout leaves too
// small once every unit is rounded to a cell, so every label reads whole. It runs after the
// scene view is built and before anything is painted, focused or hit, and moves only
// rectangles, so the focus, the mouse and the painter all see the same screen.
//
//   - A grid of cards on a panel (the costume studio's items: a card is a placed object
//     with two to four controls on it, not all on one row, every card alike): one card a
//     row, its controls
//     side by side across the panel, as many columns of cards as the rows need. Pictures
//     and texts of a card that are not its controls (a lock drawn over a corner) leave
//     with it; what they say is already on its controls (a price, or "Purchased").
//   - A row of five or more sibling buttons of one size (the gun store's guns) whose
//     labels do not fit: as few rows of wider (and, where they must be, taller) buttons
//     as lets every label fit, in its own place and the free rows just above and below.
//   - Any other button whose label does not fit (the gun store's "Previous gun", the
//     mission's "Pause"): wider, as little as lets its label fit, into the free cells
//     beside it.
// A label fits when every word of it is whole, beside the painter's own marks (brackets,
// dashes, the cross of a price too high); a child's word that marks a state ("locked")
// may stay out.
// Anything else is left where the scene view put it. Nothing here knows a game class or
// reads a name: the shapes are read from the elements' rectangles, kinds and parents.
#pragma once

#include <vector>

#include "frontend/view/label_fit.hpp"
#include "frontend/view/scene_view.hpp"

namespace view {

class ScreenArranger {
public:
    // Storage is kept from one call to the next: a steady screen arranges without
    // allocating.
    void arrange(SceneView& scene, Glyphs glyphs);

private:
    struct Group {
        const engine::Object* parent = nullptr;
        int first = 0, last = 0;  // element indices, inclusive
        int controls = 0;
    };
    void arrangeCards(SceneView& scene, int panel);
    void arrangeRow(SceneView& scene, const Group& row, Glyphs glyphs);
    void widen(SceneView& scene, int element, Glyphs glyphs);
    [[nodiscard]] bool labelFits(const Element& e, CellRect rect, Glyphs glyphs);
    [[nodiscard]] CellRect footprint(const Element& e, Glyphs glyphs);
    [[nodiscard]] bool clear(const SceneView& scene, const CellRect& rect, int first, int last,
                             Glyphs glyphs);

    std::vector<Group> groups_;
    std::vector<char> arranged_;  // per element: placed by a card or a row already
    std::u32string caption_, detail_;
    LabelFit fit_;
};

}  // namespace view
