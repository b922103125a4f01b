// The live scene read as a flat list of things to draw, in drawing order (a parent before
// its children, earlier siblings first, so later ones are on top), each with its rectangle
// in terminal cells. It reads only engine objects and widgets, never a game class.
//
// Where things go:
//   - An object with a Layout: its rectangle on the 160 x 90 grid, offset by its parent's
//     rectangle (children are placed in the same grid units, from the parent's corner),
//     then scaled to the area given (the whole terminal but the status line).
//   - An object without a Layout inherits its parent's rectangle for its children; if it
//     carries a widget of its own, that widget takes the next free rows of a simple flow
//     down the nearest rectangle (one row, or as many as a text wraps to), so a scene
//     built without layouts still shows as a readable list.
// What is drawn:
//   - A Button, Toggle, Slider, InputField or PointerEvents makes one interactive element.
//     Its caption is the Layout label or else the first text below it; the texts and
//     pictures of its direct children that are not widgets themselves are folded into it
//     as `detail` (a level button's "lock", a tick on the chosen quality), since a one-line
//     button cannot show pictures on top of it.
//   - An Image on an object with active children is a panel (a frame titled with the
//     Layout label, hiding what is under it); an Image without children is a picture, or
//     a bar when its fill is below 1 or its sprite is named like one ("bar", "fill",
//     "health", "progress"). An image less than half opaque is not drawn.
//   - A Text is drawn as wrapped text.
//   - Inactive objects, disabled Canvas, Text and Image components are not drawn.
//   - Widgets are known by the type they were added as (engine::Button, not a class
//     derived from it), which keeps reading the tree to pointer comparisons.
// Rounding to cells can put a child on its panel's frame (a title 3 units below the top
// of a panel is less than a row at 80 x 24), so everything inside a framed panel is moved
// inside the frame, and everything at all inside the area.
//
// The element's pointers are good until the engine runs again (a frame, a click): build
// the view anew after that.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "frontend/view/cell_buffer.hpp"

namespace view {

enum class ElementKind { Panel, Picture, Bar, Text, Button, Toggle, Slider, Field, Pad };

struct Element {
    ElementKind kind = ElementKind::Text;
    CellRect rect;
    engine::Object* object = nullptr;
    engine::Component* widget = nullptr;  // the Button, Toggle, ..., Text or Image drawn
    std::string caption;                  // label, text, or the sprite's name for a picture
    std::string detail;                   // what an interactive element's children show
    float fill = 1;                       // a bar's fill; a slider's position, 0..1
    bool on = false;                      // a toggle's state
    bool enabled = true;                  // the widget can be used now
    bool bold = false;                    // a large text
    engine::Color color = engine::Color::kWhite;
    int panel = -1;  // index of the panel it is drawn on, -1 none

    [[nodiscard]] bool interactive() const { return kind >= ElementKind::Button; }
    friend bool operator==(const Element&, const Element&) = default;
};

class SceneView {
public:
    // The grid every Layout is expressed in.
    static constexpr float kGridWidth = 160;
    static constexpr float kGridHeight = 90;

    // Lays out every top-level object of the engine in `area`. Storage is reused from one
    // build to the next, so a steady scene lays out without allocating.
    void build(const engine::Engine& engine, CellRect area);

    [[nodiscard]] const Element* begin() const { return elements_.data(); }
    [[nodiscard]] const Element* end() const { return elements_.data() + count_; }
    [[nodiscard]] int size() const { return count_; }
    [[nodiscard]] const Element& operator[](int i) const { return elements_[static_cast<std::size_t>(i)]; }
    // The element drawing `widget`, or -1.
    [[nodiscard]] int find(const engine::Component* widget) const;
    [[nodiscard]] CellRect area() const { return area_; }
    // The same elements in the same places, drawn the same: nothing to paint anew.
    [[nodiscard]] bool sameAs(const SceneView& other) const;

private:
    struct GridRect {
        float x = 0, y = 0, width = kGridWidth, height = kGridHeight;
    };
    struct Flow {
        CellRect bounds;
        int next = 0;  // the first free row
    };

    void visit(engine::Object& object, const GridRect& parentGrid, const CellRect& parentCells, Flow& flow,
               int panel, const CellRect& bounds);
    Element& add(ElementKind kind, engine::Object& object, engine::Component* widget, int panel);
    [[nodiscard]] CellRect toCells(const GridRect& grid, const CellRect& bounds) const;
    CellRect flowSlot(Flow& flow, int rows) const;
    void fold(Element& element, engine::Object& child, bool pictures);

    CellRect area_;
    std::vector<Element> elements_;
    int count_ = 0;
    std::u32string lines_;  // reused for measuring texts that flow
};

}  // namespace view
