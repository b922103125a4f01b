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
//     Its caption is the Layout label or else the first text below it, never an object's
//     name; the texts and the labelled pictures (an icon's word: a level button's "locked",
//     "chosen" on the chosen quality) of its children that are not widgets themselves are
//     folded into it as `detail`, since a one-line button cannot show pictures on top of
//     it. The roles of the pictures on it join its own (a gun button shows GunModel with
//     that gun's item, the profile button the Avatar), so a painter can draw them there;
//     so does the Unaffordable mark of a price on it.
//   - An Image on an object with active children is a panel (a frame titled with the
//     Layout label, hiding what is under it unless it is SeeThrough); an Image without
//     children is a picture, or a bar when its fill is below 1 or its role is Bar or
//     HealthBar. An image less than half opaque is not drawn.
//   - A placed object with a picture's role (Character, a costume kind, GunModel,
//     VehicleModel, Avatar) is a picture even without an Image: the models stand in the
//     world and a front end draws them from their roles and item.
//   - A picture's caption is its Layout label, never its sprite's name; one with neither
//     a role nor a label shows nothing, though it still covers what is under it.
//   - An object without a Layout takes its parent's roles and label with its rectangle.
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
#include "frontend/view/units.hpp"

namespace view {

enum class ElementKind { Panel, Picture, Bar, Text, Button, Toggle, Slider, Field, Pad };

struct Element {
    ElementKind kind = ElementKind::Text;
    CellRect rect;
    engine::Object* object = nullptr;
    engine::Component* widget = nullptr;  // the Button, Toggle, ..., Text or Image drawn
    std::string caption;                  // the label, or the text
    std::string detail;                   // what an interactive element's children show
    engine::Roles roles;                  // what it is for (engine::Layout::roles)
    int item = -1;                        // which gun, vehicle, avatar, costume item or day
    float fill = 1;                       // a bar's fill; a slider's position, 0..1
    bool on = false;                      // a toggle's state
    bool enabled = true;                  // the widget can be used now
    bool bold = false;                    // a large text
    engine::Color color = engine::Color::kWhite;
    int panel = -1;  // index of the panel it is drawn on, -1 none
    int layer = -1;  // index of the outermost panel it is drawn on (or that it is), -1 none

    [[nodiscard]] bool interactive() const { return kind >= ElementKind::Button; }
    friend bool operator==(const Element&, const Element&) = default;
};

// A control that pays a price the player cannot pay yet (a painter marks it so).
[[nodiscard]] inline bool unaffordable(const Element& e) {
    return e.enabled && e.roles.has(engine::Role::Unaffordable);
}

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
    // For a front end that places some elements anew after the build (arrange.hpp).
    [[nodiscard]] Element& edit(int i) { return elements_[static_cast<std::size_t>(i)]; }
    // The element drawing `widget`, or -1.
    [[nodiscard]] int find(const engine::Component* widget) const;
    [[nodiscard]] CellRect area() const { return area_; }
    // The same elements in the same places, drawn the same: nothing to paint anew.
    [[nodiscard]] bool sameAs(const SceneView& other) const;
    // The same elements of the same kinds in the same places, whatever they show now: a
    // map of what is where still holds.
    [[nodiscard]] bool sameLayoutAs(const SceneView& other) const;

private:
    struct GridRect {
        float x = 0, y = 0, width = kGridWidth, height = kGridHeight;
    };
    struct Flow {
        CellRect bounds;
        int next = 0;  // the first free row
    };

    // What an object without a Layout takes from the nearest one above it.
    struct Inherited {
        engine::Roles roles;
        int item = -1;
        const std::string* label = nullptr;
    };

    // Where an object lands: its layout (nullptr: it has none, and takes its parent's
    // place), its rectangle in the grid and in the area, and what its children take.
    struct Place {
        const engine::Layout* layout = nullptr;
        GridRect grid;
        CellRect cells;
        Inherited own;
    };
    // What an object was drawn as, for its text and its children.
    struct Drawn {
        int childPanel = -1;   // the panel its children are drawn on
        bool framed = false;   // a framed panel: its children stay inside the frame
        bool picture = false;  // a picture its text is written over
    };

    void visit(engine::Object& object, const GridRect& parentGrid, const CellRect& parentCells, Flow& flow,
               int panel, const CellRect& bounds, const Inherited& from);
    [[nodiscard]] Place placeOf(const engine::Layout* layout, const GridRect& parentGrid,
                                const CellRect& parentCells, const CellRect& bounds,
                                const Inherited& from) const;
    CellRect slotOf(const Place& place, Flow& flow, int rows) const;
    void addWidget(engine::Object& object, ElementKind kind, engine::Component* widget, const Place& place,
                   Flow& flow, int panel, const CellRect& bounds);
    Drawn addPicture(engine::Object& object, engine::Image* image, const Place& place, Flow& flow, int panel);
    void addText(engine::Object& object, engine::Text& text, const Place& place, Flow& flow, int panel,
                 bool onPicture);
    void visitChildren(engine::Object& object, const Place& place, Flow& flow, int panel, bool framed,
                       const CellRect& bounds);
    Element& add(ElementKind kind, engine::Object& object, engine::Component* widget, int panel,
                 const Inherited& own);
    [[nodiscard]] CellRect toCells(const GridRect& grid, const CellRect& bounds) const;
    CellRect flowSlot(Flow& flow, int rows) const;
    void fold(Element& element, engine::Object& child, bool pictures);

    CellRect area_;
    std::vector<Element> elements_;
    int count_ = 0;
    std::u32string lines_;  // reused for measuring texts that flow
};

}  // namespace view
