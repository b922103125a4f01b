/*
 * Gives parts of a built scene new places on a grid of whole cells. The first pass folds each card
 * in a panel to one row; the second folds a row of equal buttons into two when a label would be
 * cut. Cards go first because the second pass reads the rectangles they were given. Both handle a
 * group as a range of element indices and change only rectangles, leaving alone what does not
 * match.
 */
#include "frontend/view/screens/arrange.hpp"

#include <algorithm>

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

}  // namespace

void ScreenArranger::arrange(SceneView& scene, Glyphs glyphs) {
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
            // Each button is compared with the first, not its neighbour: widths 10, 11, 10 stay
            // one row, while 10, 11, 12 end it at the third.
            if (!e.object || e.object->parent() != row.parent || e.rect.y != first.rect.y ||
                e.rect.height != first.rect.height || std::abs(e.rect.width - first.rect.width) > 1)
                break;
            row.last = j;
            ++row.controls;
        }
        if (row.controls >= kRowAtLeast) arrangeRow(scene, row, glyphs);
        i = row.last + 1;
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
        // Only the latest card is tested. A card opens with a control, so captions before its
        // first control stay outside it.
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
    // Every card is checked before a rectangle is written, so no panel is left half rearranged.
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
    // With no row left under the highest first control, the division below would have a zero
    // divisor.
    if (rows < 1) return;
    // Both divisions round up: 7 cards over 3 rows give 3 columns of up to 3 cards, filled
    // downwards as 3, 3 and 1.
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
        }
    }
}

bool ScreenArranger::labelFits(const Element& e, CellRect rect, Glyphs glyphs) {
    safeTextInto(e.caption, glyphs, caption_);
    safeTextInto(e.detail, glyphs, detail_);
    fitLabel(caption_, detail_, rect.width - 2, rect.height, glyphs, fit_);
    // Tokens of rank above 2 may be cut; the others must show at full width.
    return std::all_of(fit_.tokens.begin(), fit_.tokens.end(),
                       [](const LabelToken& t) { return t.rank > 2 || t.shown == t.width; });
}

void ScreenArranger::arrangeRow(SceneView& scene, const Group& row, Glyphs glyphs) {
    bool fits = true;
    CellRect bounds = scene[row.first].rect;
    for (int i = row.first; i <= row.last; ++i) {
        const Element& e = scene[i];
        if (!e.interactive()) continue;
        fits = fits && labelFits(e, e.rect, glyphs);
        bounds.width = e.rect.right() - bounds.x;
    }
    // One cell of height cannot hold two rows. This also leaves the cards from arrangeCards as
    // they are.
    if (fits || bounds.height < 2) return;
    // The upper row takes the odd button: 5 buttons across 40 cells give 3 per row, each (40 - 2)
    // / 3 = 12 wide, at offsets 0, 13 and 26.
    const int perRow = (row.controls + 1) / 2;
    const int width = std::max(1, (bounds.width - (perRow - 1)) / perRow);
    int k = 0;
    for (int i = row.first; i <= row.last; ++i) {
        Element& e = scene.edit(i);
        if (!e.interactive()) continue;
        e.rect = {bounds.x + (k % perRow) * (width + 1), bounds.y + k / perRow, width, 1};
        ++k;
    }
}

}  // namespace view
