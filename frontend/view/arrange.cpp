#include "frontend/view/arrange.hpp"

#include <algorithm>

#include "frontend/view/label_fit.hpp"
#include "frontend/view/safe_text.hpp"

namespace view {

namespace {

constexpr int kCardsAtLeast = 1;
constexpr int kCardControlsAtMost = 4;
constexpr int kRowAtLeast = 5;

// Whether `object` is `ancestor` or below it.
bool within(const engine::Object* object, const engine::Object* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

CellRect inside(const CellRect& r) {
    return {r.x + 1, r.y + 1, std::max(0, r.width - 2), std::max(0, r.height - 2)};
}

bool overlaps(const CellRect& a, const CellRect& b) {
    return !a.empty() && !b.empty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
           b.y < a.bottom();
}

// Whether element `j` is a panel that element `i` is drawn on.
bool drawnOn(const SceneView& scene, int i, int j) {
    for (int p = scene[i].panel; p >= 0; p = scene[p].panel) {
        if (p == j) return true;
    }
    return false;
}

// Where element `i` may spread: the inside of its panel's frame, or the whole area.
CellRect roomOf(const SceneView& scene, int i) {
    const int p = scene[i].panel;
    return p >= 0 ? inside(scene[p].rect) : scene.area();
}

}  // namespace

// What an element covers: its rectangle, but for a text on one line, the columns it writes
// (a counter's "0" in a box made for "1000").
CellRect ScreenArranger::footprint(const Element& e, Glyphs glyphs) {
    if (e.kind != ElementKind::Text || e.caption.find('\n') != std::string::npos) return e.rect;
    safeTextInto(e.caption, glyphs, caption_);
    const int width = textWidth(caption_);
    if (width > e.rect.width) return e.rect;
    return {e.rect.x, e.rect.y, width, std::min(1, e.rect.height)};
}

// Whether `rect` is clear of everything drawn on the same layer as elements first..last,
// but for those elements, what is inside them and the panels they are drawn on.
bool ScreenArranger::clear(const SceneView& scene, const CellRect& rect, int first, int last, Glyphs glyphs) {
    const Element& self = scene[first];
    for (int j = 0; j < scene.size(); ++j) {
        if (j >= first && j <= last) continue;
        const Element& e = scene[j];
        if (e.layer != self.layer || drawnOn(scene, first, j) || !overlaps(rect, e.rect)) continue;
        // A background or a fade lies over the whole screen, not beside anything.
        if ((e.roles & (engine::Role::Backdrop | engine::Role::Fade)).any()) continue;
        if (!overlaps(rect, footprint(e, glyphs))) continue;
        bool inner = false;
        for (int k = first; k <= last && !inner; ++k) inner = e.object && within(e.object, scene[k].object);
        if (!inner) return false;
    }
    return true;
}

void ScreenArranger::arrange(SceneView& scene, Glyphs glyphs) {
    arranged_.assign(static_cast<std::size_t>(scene.size()), 0);
    for (int i = 0; i < scene.size(); ++i) {
        if (scene[i].kind == ElementKind::Panel) arrangeCards(scene, i);
    }
    // Rows of sibling buttons of one size.
    for (int i = 0; i < scene.size();) {
        const Element& first = scene[i];
        if (!first.interactive() || !first.object) {
            ++i;
            continue;
        }
        Group row{first.object->parent(), i, i, 1};
        int j = i + 1;
        for (; j < scene.size(); ++j) {
            const Element& e = scene[j];
            if (!e.interactive()) continue;
            if (!e.object || e.object->parent() != row.parent || e.rect.y != first.rect.y ||
                e.rect.height != first.rect.height || std::abs(e.rect.width - first.rect.width) > 1)
                break;
            row.last = j;
            ++row.controls;
        }
        if (row.controls >= kRowAtLeast) {
            arrangeRow(scene, row, glyphs);
            for (int k = row.first; k <= row.last; ++k) arranged_[static_cast<std::size_t>(k)] = 1;
        }
        i = row.last + 1;
    }
    // Buttons on their own whose labels do not fit.
    for (int i = 0; i < scene.size(); ++i) {
        const Element& e = scene[i];
        if ((e.kind == ElementKind::Button || e.kind == ElementKind::Pad) &&
            !arranged_[static_cast<std::size_t>(i)])
            widen(scene, i, glyphs);
    }
}

void ScreenArranger::arrangeCards(SceneView& scene, int panel) {
    const Element& p = scene[panel];
    if (!p.object) return;
    groups_.clear();
    for (int i = panel + 1; i < scene.size(); ++i) {
        const Element& e = scene[i];
        if (e.panel != panel || !e.object) continue;
        const engine::Object* parent = e.object->parent();
        if (!groups_.empty() && within(e.object, groups_.back().parent)) {
            Group& g = groups_.back();
            g.last = i;
            if (e.interactive()) ++g.controls;
            continue;
        }
        if (!e.interactive() || !parent || parent == p.object) continue;
        groups_.push_back({parent, i, i, 1});
    }
    if (static_cast<int>(groups_.size()) < kCardsAtLeast) return;
    const int controls = groups_.front().controls;
    if (controls < 2) return;
    // A card holds a few controls, not all on one row (a Buy beside a Watch is a row that
    // reads already; a column of six kind buttons is a menu, not a card).
    if (controls > kCardControlsAtMost) return;
    for (const Group& g : groups_) {
        if (g.controls != controls) return;
        bool stacked = false;
        for (int i = g.first; i <= g.last; ++i) {
            const Element& e = scene[i];
            stacked = stacked || (e.interactive() && e.rect.y != scene[g.first].rect.y);
        }
        if (!stacked) return;
    }
    const CellRect area = inside(p.rect);
    int top = area.bottom();
    for (const Group& g : groups_) top = std::min(top, scene[g.first].rect.y);
    const int rows = area.bottom() - top;
    const int count = static_cast<int>(groups_.size());
    if (rows < 1) return;
    const int columns = (count + rows - 1) / rows;
    const int perColumn = (count + columns - 1) / columns;
    const int columnWidth = area.width / columns;
    for (int g = 0; g < count; ++g) {
        const Group& group = groups_[static_cast<std::size_t>(g)];
        const int x0 = area.x + (g / perColumn) * columnWidth;
        const int y = top + g % perColumn;
        // The card's controls side by side, a column between them.
        const int width = std::max(1, (columnWidth - (controls - 1)) / controls);
        int k = 0;
        for (int i = group.first; i <= group.last; ++i) {
            Element& e = scene.edit(i);
            if (e.interactive()) {
                e.rect = {x0 + k * (width + 1), y, width, 1};
                ++k;
            } else {
                e.rect = {x0, y, 0, 0};
            }
            arranged_[static_cast<std::size_t>(i)] = 1;
        }
    }
}

// Every word whole, the numbers and the caption's words alike; only a child's word that
// marks a state ("locked") may stay out. The columns the painter takes for its own marks
// (the brackets, a disabled label's dashes, the cross of a price too high) are left out.
bool ScreenArranger::labelFits(const Element& e, CellRect rect, Glyphs glyphs) {
    safeTextInto(e.caption, glyphs, caption_);
    safeTextInto(e.detail, glyphs, detail_);
    const int marks = 2 + (e.enabled ? 0 : 2) + (unaffordable(e) ? 2 : 0);
    fitLabel(caption_, detail_, rect.width - marks, rect.height, glyphs, fit_);
    return std::all_of(fit_.tokens.begin(), fit_.tokens.end(),
                       [](const LabelToken& t) { return t.shown == t.width || (t.detail && !t.number); });
}

// The row in as few rows of cells as lets every label fit: its own rows, and the free
// rows just above and below it; for as many rows, buttons one line tall first.
void ScreenArranger::arrangeRow(SceneView& scene, const Group& row, Glyphs glyphs) {
    bool fits = true;
    CellRect bounds = scene[row.first].rect;
    for (int i = row.first; i <= row.last; ++i) {
        const Element& e = scene[i];
        if (!e.interactive()) continue;
        fits = fits && labelFits(e, e.rect, glyphs);
        bounds.width = e.rect.right() - bounds.x;
    }
    if (fits) return;
    const CellRect room = roomOf(scene, row.first);
    int top = bounds.y, bottom = bounds.bottom();
    while (top > room.y && clear(scene, {bounds.x, top - 1, bounds.width, 1}, row.first, row.last, glyphs))
        --top;
    while (bottom < room.bottom() &&
           clear(scene, {bounds.x, bottom, bounds.width, 1}, row.first, row.last, glyphs))
        ++bottom;
    const int band = bottom - top;
    for (int used = 1; used <= band; ++used) {
        // One line a button first: a price kept on one line reads as one.
        for (int rows = used; rows >= 1; --rows) {
            if (used % rows != 0) continue;
            const int lines = used / rows;
            if (rows == 1 && lines <= bounds.height) continue;  // as the scene has it
            const int perRow = (row.controls + rows - 1) / rows;
            const int width = (bounds.width - (perRow - 1)) / perRow;
            if (width < 3) continue;
            bool all = true;
            for (int i = row.first; i <= row.last && all; ++i) {
                const Element& e = scene[i];
                all = !e.interactive() || labelFits(e, {0, 0, width, lines}, glyphs);
            }
            if (!all) continue;
            // Centred on where the row was, inside the free band.
            const int y = std::clamp(bounds.y + (bounds.height - used) / 2, top, bottom - used);
            int k = 0;
            for (int i = row.first; i <= row.last; ++i) {
                Element& e = scene.edit(i);
                if (!e.interactive()) continue;
                e.rect = {bounds.x + (k % perRow) * (width + 1), y + (k / perRow) * lines, width, lines};
                ++k;
            }
            return;
        }
    }
}

// A button whose label does not fit grows sideways, as little as lets it fit whole, into
// the free cells beside it: it keeps its rows and as much of its place as it can.
void ScreenArranger::widen(SceneView& scene, int i, Glyphs glyphs) {
    const Element& e = scene[i];
    if (e.rect.empty() || labelFits(e, e.rect, glyphs)) return;
    const CellRect room = roomOf(scene, i);
    const CellRect from = e.rect;
    // Where a button of `width` can go that still holds the old one, nearest the centre.
    auto place = [&](int width) {
        const int centred = from.x - (width - from.width) / 2;
        for (int shift = 0; shift <= width - from.width; ++shift) {
            for (const int x : {centred - shift, centred + shift}) {
                const CellRect to{x, from.y, width, from.height};
                if (x > from.x || to.right() < from.right() || x < room.x || to.right() > room.right())
                    continue;
                if (!clear(scene, to, i, i, glyphs)) continue;
                scene.edit(i).rect = to;
                return true;
            }
        }
        return false;
    };
    // The label on one line where there is room for it, else on the rows the button has.
    for (const int lines : {1, from.height}) {
        for (int width = from.width + 1; width <= room.width; ++width) {
            if (!labelFits(e, {0, 0, width, lines}, glyphs)) continue;
            if (place(width)) return;
            break;
        }
    }
}

}  // namespace view
