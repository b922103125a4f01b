/*
 * Walks the engine's object tree and flattens it into a list of elements with cell rectangles, an
 * object's own elements coming before those of its children. visit() places an object, then either
 * makes one widget element and folds the texts and pictures under it into that, or adds a panel,
 * picture or text and goes on to the children. An object with a layout is scaled from grid units
 * to cells; one without takes rows from a Flow handed down the tree. Elements are reused from one
 * build to the next, so count_, not the size of elements_, tells how many are valid.
 */
#include "frontend/view/scene_view.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/view/safe_text.hpp"

namespace view {

namespace {

// Font sizes above the default read as titles.
constexpr int kTitleFontSize = 20;

bool drawn(const engine::Component* c) { return c && c->enabled(); }

// An image less than half opaque counts as not there: it makes no panel, picture or bar, though
// the object's text and children are still visited.
bool visibleImage(const engine::Image* image) { return drawn(image) && image->color.a >= 0.5f; }

bool hasActiveChild(const engine::Object& o) {
    for (int i = 0; i < o.childCount(); ++i) {
        if (o.child(i).activeInHierarchy()) return true;
    }
    return false;
}

using engine::Role;

// Roles that make a placed object a picture a front end draws itself.
constexpr engine::Roles kModelRoles = Role::Character | Role::Shirt | Role::Bottom | Role::Shoes | Role::Cap |
                                      Role::Glasses | Role::Gloves | Role::GunModel | Role::VehicleModel |
                                      Role::Avatar;
// The roles a picture on a widget lends the widget: what it shows, not how it is marked.
constexpr engine::Roles kShownRoles = kModelRoles | Role::DayCard;

bool anyOf(engine::Roles roles, engine::Roles of) { return (roles & of).any(); }

// An object's widgets, found in one pass by the type each component was added as: a
// pointer comparison, where getComponent's dynamic_cast per type made up half of a frame.
struct Parts {
    engine::Layout* layout = nullptr;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::InputField* field = nullptr;
    engine::PointerEvents* pad = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    engine::Canvas* canvas = nullptr;

    // A pad alone makes an object a widget; an image, a text or a canvas does not.
    [[nodiscard]] bool widget() const { return button || toggle || slider || field || pad; }
};

template <class T>
void take(engine::Component* c, const engine::TypeInfo* type, T*& slot) {
    // Looked up once per type and then compared by address. The match is exact, which is what
    // makes the cast below valid, and the first component of a type wins.
    static const engine::TypeInfo* const kType = &engine::typeOf<T>();
    if (type == kType && !slot) slot = static_cast<T*>(c);
}

Parts partsOf(const engine::Object& o) {
    Parts p;
    for (const auto& component : o.components()) {
        engine::Component* c = component.get();
        const engine::TypeInfo* type = &c->type();
        take(c, type, p.layout);
        take(c, type, p.button);
        take(c, type, p.toggle);
        take(c, type, p.slider);
        take(c, type, p.field);
        take(c, type, p.pad);
        take(c, type, p.image);
        take(c, type, p.text);
        take(c, type, p.canvas);
    }
    return p;
}

bool isWidget(const engine::Object& o) { return partsOf(o).widget(); }

// Inactive objects count too. A child whose only widget is inactive is therefore not folded into
// the widget above it but visited, and its texts become elements of their own.
bool hasWidgetBelow(const engine::Object& o) {
    for (int i = 0; i < o.childCount(); ++i) {
        const engine::Object& c = o.child(i);
        if (isWidget(c) || hasWidgetBelow(c)) return true;
    }
    return false;
}

void appendWord(std::string& out, const std::string& word) {
    if (word.empty()) return;
    if (!out.empty()) out += ' ';
    out += word;
}

// Depth first, an object's own text before its children's. An inactive object hides its whole
// branch, while a disabled or empty text is just passed over.
const engine::Text* firstText(const engine::Object& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (auto* t = partsOf(o).text; drawn(t) && !t->text.empty()) return t;
    for (int i = 0; i < o.childCount(); ++i) {
        if (const engine::Text* t = firstText(o.child(i))) return t;
    }
    return nullptr;
}

}  // namespace

int SceneView::find(const engine::Component* widget) const {
    // A picture drawn from its role has a null widget, so looking for null would otherwise find
    // one.
    if (!widget) return -1;
    for (int i = 0; i < count_; ++i) {
        if (elements_[static_cast<std::size_t>(i)].widget == widget) return i;
    }
    return -1;
}

bool SceneView::sameAs(const SceneView& other) const {
    // The counts are compared first because elements_ may hold leftovers of a larger build, which
    // the loop must not reach.
    if (count_ != other.count_ || area_ != other.area_) return false;
    for (int i = 0; i < count_; ++i) {
        if (elements_[static_cast<std::size_t>(i)] != other.elements_[static_cast<std::size_t>(i)])
            return false;
    }
    return true;
}

// Compares where things are and what they belong to. A new caption, fill, colour or enabled state
// still counts as the same layout.
bool SceneView::sameLayoutAs(const SceneView& other) const {
    if (count_ != other.count_ || area_ != other.area_) return false;
    for (int i = 0; i < count_; ++i) {
        const Element& a = elements_[static_cast<std::size_t>(i)];
        const Element& b = other.elements_[static_cast<std::size_t>(i)];
        if (a.kind != b.kind || a.rect != b.rect || a.widget != b.widget || a.object != b.object ||
            a.panel != b.panel)
            return false;
    }
    return true;
}

void SceneView::build(const engine::Engine& engine, CellRect area) {
    area_ = area;
    count_ = 0;
    Flow flow{area, area.y};
    // Roots share one flow, so those without a layout are stacked down the area one after another.
    // The -1 means that no panel encloses them.
    engine.forEachRoot(
        [&](engine::Object& root) { visit(root, GridRect{}, area, flow, -1, area, Inherited{}); });
}

CellRect SceneView::toCells(const GridRect& grid, const CellRect& bounds) const {
    const double sx = area_.width / double(kGridWidth), sy = area_.height / double(kGridHeight);
    // The edges are rounded, not the size, so neighbours that touch in the grid touch in cells. At
    // half scale, x 1 and width 3 give edges 1 and 2, and a neighbour at 4 starts at 2; rounding
    // the width of 1.5 up would make them overlap.
    const long x0 = std::lround(grid.x * sx), x1 = std::lround((grid.x + grid.width) * sx);
    const long y0 = std::lround(grid.y * sy), y1 = std::lround((grid.y + grid.height) * sy);
    // Nothing smaller than a cell, and that cell inside the bounds: a thin bar or a small
    // icon at the very edge must still show.
    const int width = std::min(std::max(1, static_cast<int>(x1 - x0)), std::max(1, bounds.width));
    const int height = std::min(std::max(1, static_cast<int>(y1 - y0)), std::max(1, bounds.height));
    // A rectangle that sticks out is moved back in: 4 cells wide at x 8 in bounds of 0 to 10 goes
    // to x 6. The max() keeps the upper limit from falling below the lower one when the bounds are
    // empty, as std::clamp requires.
    const int x =
        std::clamp(area_.x + static_cast<int>(x0), bounds.x, std::max(bounds.x, bounds.right() - width));
    const int y =
        std::clamp(area_.y + static_cast<int>(y0), bounds.y, std::max(bounds.y, bounds.bottom() - height));
    return {x, y, width, height};
}

CellRect SceneView::flowSlot(Flow& flow, int rows) const {
    const CellRect slot{flow.bounds.x, flow.next, std::max(1, flow.bounds.width), std::max(1, rows)};
    // Moves the flow on for whoever comes next: with next at 5, a slot of 3 rows leaves it at 8.
    flow.next += slot.height;
    return slot;
}

Element& SceneView::add(ElementKind kind, engine::Object& object, engine::Component* widget, int panel,
                        const Inherited& own) {
    // Growing the vector may move its elements, so a reference returned earlier must not be used
    // after another add().
    if (static_cast<std::size_t>(count_) == elements_.size()) elements_.emplace_back();
    Element& e = elements_[static_cast<std::size_t>(count_++)];
    e.kind = kind;
    e.object = &object;
    e.widget = widget;
    // The element may come from the previous build, so each field has to be set again here or by
    // the caller. Clearing the strings keeps their storage.
    e.caption.clear();
    e.detail.clear();
    e.fill = 1;
    e.on = false;
    e.enabled = true;
    e.bold = false;
    e.color = engine::Color::kWhite;
    e.panel = panel;
    // The layer is the index of the outermost panel, passed on from panel to panel, and -1 outside
    // any. An outermost panel at index 3 has layer 3; a panel at 5 inside it, and a button inside
    // that one, have layer 3 as well.
    const int outer = panel >= 0 ? elements_[static_cast<std::size_t>(panel)].layer : -1;
    e.layer = outer >= 0 ? outer : panel;
    if (kind == ElementKind::Panel && e.layer < 0) e.layer = count_ - 1;
    e.roles = own.roles;
    e.item = own.item;
    return e;
}

// Texts first, then the words of labelled pictures: "Buy Shirt 2 10 gems". A picture's
// role (not an icon's) and its item join the element's.
void SceneView::fold(Element& element, engine::Object& child, bool pictures) {
    if (!child.activeInHierarchy()) return;
    const Parts parts = partsOf(child);
    // A price on a control that the player cannot pay marks the control.
    if (parts.layout && parts.layout->roles.has(Role::Unaffordable)) element.roles |= Role::Unaffordable;
    if (!pictures) {
        // A text equal to the caption is left out, so a button whose caption came from its own
        // text does not say it twice.
        if (auto* t = parts.text; drawn(t) && !t->text.empty() && t->text != element.caption) {
            appendWord(element.detail, t->text);
        }
    } else if (const engine::Layout* layout = parts.layout;
               layout && (visibleImage(parts.image) || anyOf(layout->roles, kModelRoles))) {
        appendWord(element.detail, layout->label);
        if (anyOf(layout->roles, kShownRoles)) {
            element.roles |= layout->roles & kShownRoles;
            // The element's own item stays, and among the pictures the first one to lend an item
            // wins.
            if (element.item < 0) element.item = layout->item;
        }
    }
    for (int i = 0; i < child.childCount(); ++i) fold(element, child.child(i), pictures);
}

// One object: where it lands, then what it is drawn as, then its children.
void SceneView::visit(engine::Object& object, const GridRect& parentGrid, const CellRect& parentCells,
                      Flow& flow, int panel, const CellRect& bounds, const Inherited& from) {
    if (!object.activeInHierarchy()) return;
    const Parts parts = partsOf(object);
    // A disabled canvas hides everything under it, unlike a disabled image or text, which hides
    // just itself.
    if (parts.canvas && !parts.canvas->enabled()) return;
    const Place place = placeOf(parts.layout, parentGrid, parentCells, bounds, from);

    if (parts.widget()) {
        // An object with several of these components becomes one element, chosen in this order.
        const ElementKind kind = parts.field    ? ElementKind::Field
                                 : parts.slider ? ElementKind::Slider
                                 : parts.toggle ? ElementKind::Toggle
                                 : parts.button ? ElementKind::Button
                                                : ElementKind::Pad;
        // Must pick in the same order as `kind`, because addWidget() casts the component by the
        // kind alone.
        engine::Component* widget = parts.field    ? static_cast<engine::Component*>(parts.field)
                                    : parts.slider ? static_cast<engine::Component*>(parts.slider)
                                    : parts.toggle ? static_cast<engine::Component*>(parts.toggle)
                                    : parts.button ? static_cast<engine::Component*>(parts.button)
                                                   : static_cast<engine::Component*>(parts.pad);
        addWidget(object, kind, widget, place, flow, panel, bounds);
        return;
    }
    // The picture goes in before the text, as addText() takes the last element for the picture it
    // writes on.
    const Drawn drawnAs = addPicture(object, parts.image, place, flow, panel);
    if (drawn(parts.text) && !parts.text->text.empty())
        addText(object, *parts.text, place, flow, drawnAs.childPanel, drawnAs.picture);
    visitChildren(object, place, flow, drawnAs.childPanel, drawnAs.framed, bounds);
}

SceneView::Place SceneView::placeOf(const engine::Layout* layout, const GridRect& parentGrid,
                                    const CellRect& parentCells, const CellRect& bounds,
                                    const Inherited& from) const {
    // Without a layout, an object keeps its parent's grid, cells, roles, item and label. A layout
    // replaces all of them, even where its own roles or label are empty.
    Place place{layout, parentGrid, parentCells, from};
    if (layout) {
        // A layout's position is relative to the parent: x 5 in a parent at 10 lands at 15.
        place.grid = {parentGrid.x + layout->x, parentGrid.y + layout->y, layout->width, layout->height};
        place.cells = toCells(place.grid, bounds);
        place.own = {layout->roles, layout->item, &layout->label};
    }
    return place;
}

CellRect SceneView::slotOf(const Place& place, Flow& flow, int rows) const {
    return place.layout ? place.cells : flowSlot(flow, rows);
}

// An interactive element, with what its children show folded into it.
void SceneView::addWidget(engine::Object& object, ElementKind kind, engine::Component* widget,
                          const Place& place, Flow& flow, int panel, const CellRect& bounds) {
    Element& e = add(kind, object, widget, panel, place.own);
    e.rect = slotOf(place, flow, 1);
    e.enabled = widget->enabled() &&
                (kind != ElementKind::Button || static_cast<engine::Button*>(widget)->interactable);
    // The layout's own label comes first; the first visible text at or below the widget stands in
    // when there is none.
    if (place.layout && !place.layout->label.empty()) {
        e.caption = place.layout->label;
    } else if (const engine::Text* t = firstText(object)) {
        e.caption = t->text;
    }
    if (kind == ElementKind::Toggle) e.on = static_cast<engine::Toggle*>(widget)->isOn();
    if (kind == ElementKind::Slider) {
        const auto* slider = static_cast<engine::Slider*>(widget);
        const float range = slider->maxValue - slider->minValue;
        // A value of 5 between 0 and 20 gives 0.25. An empty or reversed range gives 0 and avoids
        // dividing by zero.
        e.fill = range > 0 ? (slider->value() - slider->minValue) / range : 0;
    }
    // A field's own text is its detail; what is under it is its placeholder.
    if (kind == ElementKind::Field) {
        e.detail = static_cast<engine::InputField*>(widget)->text();
    } else {
        for (bool pictures : {false, true}) {
            for (int i = 0; i < object.childCount(); ++i) {
                engine::Object& child = object.child(i);
                // Children that are widgets or hold one are left for the loop below, so nothing is
                // both folded and drawn on its own.
                if (!isWidget(child) && !hasWidgetBelow(child)) fold(e, child, pictures);
            }
        }
    }
    // Widgets inside a widget (rare) are drawn on top of it; `e` is not used past here,
    // as adding them may move the storage.
    Flow inner{place.cells, place.cells.y};
    for (int i = 0; i < object.childCount(); ++i) {
        engine::Object& child = object.child(i);
        if (isWidget(child) || hasWidgetBelow(child))
            visit(child, place.grid, place.cells, inner, panel, bounds, place.own);
    }
}

// A panel, a picture or a bar for the object's image, or a model drawn from its role.
SceneView::Drawn SceneView::addPicture(engine::Object& object, engine::Image* image, const Place& place,
                                       Flow& flow, int panel) {
    // Gives the reference below something lasting to bind to when there is no label.
    static const std::string kNoLabel;
    const std::string& label = place.own.label ? *place.own.label : kNoLabel;
    Drawn result{panel, false, false};
    if (visibleImage(image)) {
        // An image with something active under it is a background, hence a panel. It covers the
        // object's cells without taking a row of the flow.
        if (hasActiveChild(object)) {
            Element& e = add(ElementKind::Panel, object, image, panel, place.own);
            e.rect = place.cells;
            e.color = image->color;
            // Titled by its own layout's label; an inherited one belongs to an object further up.
            if (place.layout) e.caption = place.layout->label;
            result.childPanel = count_ - 1;
            // A frame takes a cell on each side, so 3 by 3 is the least that leaves any inside.
            result.framed = place.cells.width > 2 && place.cells.height > 2;
        } else {
            // The roles keep a full bar a bar; by its fill of 1 alone it would turn into a
            // picture.
            const bool bar = image->fillAmount() < 1 || anyOf(place.own.roles, Role::Bar | Role::HealthBar);
            Element& e = add(bar ? ElementKind::Bar : ElementKind::Picture, object, image, panel, place.own);
            e.rect = slotOf(place, flow, 1);
            e.fill = image->fillAmount();
            e.color = image->color;
            e.caption = label;
            result.picture = true;
        }
    } else if (place.layout && anyOf(place.own.roles, kModelRoles)) {
        // There is no image to point at, so the widget is null. `picture` stays false, and a text
        // on the same object goes through slotOf().
        Element& e = add(ElementKind::Picture, object, nullptr, panel, place.own);
        e.rect = place.cells;
        e.caption = label;
    }
    return result;
}

// A text on a picture is written over the picture; otherwise it takes its own place.
void SceneView::addText(engine::Object& object, engine::Text& text, const Place& place, Flow& flow, int panel,
                        bool onPicture) {
    int rows = 1;
    // Only a text in the flow needs its wrapped height, since a layout already fixes the
    // rectangle.
    if (!place.layout) {
        safeLinesInto(text.text, Glyphs::Unicode, lines_);
        rows = wrappedLineCount(lines_, flow.bounds.width);
    }
    // Copied before add(), which may move the elements and leave a reference to the picture's
    // rectangle dangling.
    const CellRect rect =
        onPicture ? elements_[static_cast<std::size_t>(count_ - 1)].rect : slotOf(place, flow, rows);
    Element& e = add(ElementKind::Text, object, &text, panel, place.own);
    e.rect = rect;
    e.caption = text.text;
    e.color = text.color;
    e.bold = text.fontSize >= kTitleFontSize;
}

// Children of a placed or framed object flow inside it; others go on with the flow above.
void SceneView::visitChildren(engine::Object& object, const Place& place, Flow& flow, int panel, bool framed,
                              const CellRect& bounds) {
    if (object.childCount() == 0) return;
    const CellRect& cells = place.cells;
    const CellRect inside =
        framed ? CellRect{cells.x + 1, cells.y + 1, cells.width - 2, cells.height - 2} : cells;
    // Children of a framed panel are clamped to its inside so they cannot cover the frame. Others
    // keep the outer bounds and may reach past their parent's cells.
    const CellRect& childBounds = framed ? inside : bounds;
    if (place.layout || framed) {
        Flow inner{inside, inside.y};
        for (int i = 0; i < object.childCount(); ++i)
            visit(object.child(i), place.grid, cells, inner, panel, childBounds, place.own);
    } else {
        // The same flow is handed on, so rows taken in here push down whatever follows this
        // object.
        for (int i = 0; i < object.childCount(); ++i)
            visit(object.child(i), place.grid, cells, flow, panel, childBounds, place.own);
    }
}

}  // namespace view
