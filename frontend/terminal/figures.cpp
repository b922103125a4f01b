/*
 * Turns item numbers into small pictures made of character cells: a dressed figure, guns, vehicles
 * and avatars. For the figure, dressOf() collects the worn item of each costume kind from a
 * character's object tree, and paintFigure() draws that Dress with the glyph and ink itemLook()
 * gives each item. Guns, vehicles and avatars come from constant tables indexed by the item
 * number, wrapped to the table's length. The painters centre their picture in the given rectangle,
 * cut it at the right and bottom when it does not fit, and keep no state between calls.
 */
#include "frontend/terminal/figures.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/widgets.hpp"
#include "frontend/view/safe_text.hpp"

namespace terminal {

namespace {

// One glyph per item index, distinct within a kind; the ASCII set the same length.
constexpr std::u32string_view kItemGlyphs = U"\u2588\u2593\u2592\u2591\u25A0\u25A6\u25A9\u25D8\u2261#%&@$";
// Fourteen glyphs, as in the set above, so an item number wraps at the same point in both modes.
constexpr std::u32string_view kItemAscii = U"#%=+*&@$XHOWMK";
// With six inks and fourteen glyphs, a combination returns within a kind after 42 items, the least
// common multiple. Without colours the glyph alone tells items apart, and repeats after 14.
constexpr Ink kItemInks[] = {Ink::Red, Ink::Green, Ink::Yellow, Ink::Blue, Ink::Magenta, Ink::Cyan};

// Pairs the figure's costume kinds with the roles that layouts carry. A new kind needs a case
// here, or dressOf() would take it for a shirt.
engine::Role roleOf(CostumeKind k) {
    switch (k) {
        case CostumeKind::Shirt:
            return engine::Role::Shirt;
        case CostumeKind::Bottom:
            return engine::Role::Bottom;
        case CostumeKind::Shoes:
            return engine::Role::Shoes;
        case CostumeKind::Cap:
            return engine::Role::Cap;
        case CostumeKind::Glasses:
            return engine::Role::Glasses;
        case CostumeKind::Gloves:
            return engine::Role::Gloves;
    }
    return engine::Role::Shirt;
}

// Gives null for an object without a layout, which dressOf() tests for.
const engine::Layout* layoutOf(const engine::Object& o) { return o.getComponent<engine::Layout>(); }

// A few rows of art, centred in `rect` (clipped to it); spaces are left as they are.
template <std::size_t Rows>
void paintArt(const std::array<std::u32string_view, Rows>& art, CellRect rect, Style style, Glyphs glyphs,
              CellBuffer& out) {
    // The widest row sets the width and all rows share one left edge, so the art keeps its shape
    // even though its rows differ in length.
    int width = 0;
    for (const auto& row : art) width = std::max(width, static_cast<int>(row.size()));
    // Art 13 wide in a rectangle of 20 starts (20 - 13) / 2 = 3 columns in. In a rectangle of 10
    // the difference is negative, so it starts at the left edge and loses its last three columns.
    const int x0 = rect.x + std::max(0, (rect.width - width) / 2);
    const int y0 = rect.y + std::max(0, (rect.height - static_cast<int>(Rows)) / 2);
    // Rows and columns are counted from the art's corner, not the rectangle's. That is enough to
    // stay inside, because the offset is above zero just when the art fits with room to spare.
    for (std::size_t r = 0; r < Rows && static_cast<int>(r) < rect.height; ++r) {
        const auto& row = art[r];
        for (std::size_t c = 0; c < row.size() && static_cast<int>(c) < rect.width; ++c) {
            char32_t g = row[c];
            if (g == U' ') continue;
            // Each glyph is replaced by exactly one ASCII character, so the columns stay aligned
            // and the tables need no second ASCII copy.
            if (glyphs == Glyphs::Ascii && g >= 0x80) {
                switch (g) {
                    case U'\u2584':
                    case U'\u2582':
                        g = U'_';
                        break;
                    case U'\u2501':
                    case U'\u2550':
                    case U'\u2261':
                        g = U'=';
                        break;
                    case U'\u25E2':
                    case U'\u2571':
                        g = U'/';
                        break;
                    case U'\u2572':
                        g = U'\\';
                        break;
                    case U'\u2580':
                    case U'\u258C':
                    case U'\u2590':
                        g = U'|';
                        break;
                    case U'\u25CE':
                        g = U'O';
                        break;
                    // Solid and partial blocks end up here. A new glyph in the art also becomes #
                    // until it gets a case of its own.
                    default:
                        g = U'#';
                        break;
                }
            }
            out.put(x0 + static_cast<int>(c), y0 + static_cast<int>(r), g, style);
        }
    }
}

using Art3 = std::array<std::u32string_view, 3>;

// The position in the table is the item number that paintGun() looks up, so inserting an entry in
// the middle changes the look of the items after it. Rows may be short or empty, but an empty row
// still counts towards the height when centring.
constexpr Art3 kGuns[] = {
    {U"   \u2584\u2584\u2584\u2584",
     U"\u2590\u2588\u2588\u2588\u2588\u2588\u2588\u2261\u2261\u2261\u2261\u2261\u2261",
     U"   \u2580\u258C  \u2580"},
    {U"   \u2582\u2584\u2584\u2584\u2582",
     U"\u25E2\u2588\u2588\u2588\u2588\u2584\u2584\u2584\u2501\u2501\u2501\u2501\u2501\u2501",
     U"   \u2580\u258C"},
    {U"   \u2584\u2584  \u2584", U"\u2590\u2586\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2501\u2501\u2501",
     U"   \u2580\u258C\u2590\u258C"},
    {U"    \u2584\u2584\u2584",
     U"\u25E2\u2586\u2588\u2588\u2588\u2588\u2588\u2588\u2580\u2501\u2501\u2501\u2501",
     U"   \u2580\u258C \u2571\u2572"},
    {U"", U"\u25E2\u2585\u2588\u2588\u2588\u2588\u2580\u2580\u2501\u2501\u2501\u2501",
     U"   \u2580\u258C\u2572\u2572"},
    {U"  \u2584\u2584\u2584\u2584\u2584", U"\u2590\u2588\u2588\u2588\u2588\u2588\u2580\u2501\u2501\u2501",
     U"  \u258C \u2580\u258C"},
    {U"   \u2584\u2584", U"\u25E2\u2585\u2588\u2588\u2588\u2586\u2586\u2586\u2586\u2586",
     U"   \u2580\u258C\u258C"},
    {U"    \u2582\u2582",
     U"\u25E2\u2585\u2585\u2585\u2585\u2585\u2585\u2586\u2586\u2501\u2501\u2501\u2501\u2501",
     U"      \u2580\u258C"},
};

// Two drawings, so vehicle items alternate between them: 0, 2 and 4 share the first.
constexpr Art3 kVehicles[] = {
    {U"  \u2584\u2584\u2588\u2588\u2588\u2588\u2584\u2584",
     U" \u2590\u2588\u2580\u2580\u2580\u2580\u2580\u2580\u2588\u2584", U"  (\u25CE)   (\u25CE)"},
    {U" \u2584\u2584\u2584\u2584\u2584\u2584", U" \u2588\u258C  \u2590\u2588\u2588\u2588\u2588\u2588\u2584",
     U" (\u25CE)    (\u25CE)"},
};

// An avatar: hair, eyes and mouth of its own, in a frame three rows tall.
constexpr std::u32string_view kHair[] = {U"\u2580\u2580\u2580", U"~~~", U"\u2500\u2500\u2500",
                                         U"\u2584\u2584\u2584", U"^^^", U"\u2550\u2550\u2550"};
// The hair, eye and mouth tables run in parallel, with six entries each. paintAvatar() wraps its
// index by the length of kHair alone, so the others must not be shorter. Hair and eyes are three
// glyphs wide, to fill the space between the frame's sides.
constexpr std::u32string_view kHairAscii[] = {U"###", U"~~~", U"---", U"___", U"^^^", U"==="};
constexpr std::u32string_view kEyes[] = {U"o o", U"\u2022 \u2022", U"- -",
                                         U"^ ^", U"\u25C9 \u25C9", U"\u00B0 \u00B0"};
constexpr std::u32string_view kEyesAscii[] = {U"o o", U"* *", U"- -", U"^ ^", U"@ @", U". ."};
// One glyph each, since paintAvatar() sets the mouth into the middle of the frame's bottom edge.
constexpr char32_t kMouth[] = {U'\u25E1', U'\u25BD', U'\u2500', U'o', U'\u25E0', U'\u2550'};
constexpr char32_t kMouthAscii[] = {U'u', U'v', U'-', U'o', U'n', U'='};

}  // namespace

// Wraps the glyph and the ink separately. For item 15 of a kind whose number is 3, the glyph is 15
// % 14 = 1, the second of the set, and the ink is (15 + 3) % 6 = 0, red.
ItemLook itemLook(CostumeKind kind, int index, Glyphs glyphs) {
    const std::u32string_view set = glyphs == Glyphs::Ascii ? kItemAscii : kItemGlyphs;
    // A negative index looks like item 0. The figure painter tests for "nothing worn" itself
    // before it asks for a look.
    const int i = std::max(0, index);
    // Kinds start at different places of the colour cycle, so the first shirt and the
    // first cap are not the same red.
    const int ink = (i + static_cast<int>(kind)) % static_cast<int>(std::size(kItemInks));
    return {set[static_cast<std::size_t>(i) % set.size()], kItemInks[ink]};
}

// Reads what a character wears from its active descendants. A kind that no active layout names
// keeps the value Dress starts with, and the painter treats a negative value as not worn.
Dress dressOf(const engine::Object& character) {
    Dress dress;
    // Depth first, active objects only: a kind's group and its items.
    auto visit = [&](auto& self, const engine::Object& o) -> void {
        for (int i = 0; i < o.childCount(); ++i) {
            const engine::Object& child = o.child(i);
            // Skips the whole subtree, so an item inside a switched-off group does not count as
            // worn.
            if (!child.activeInHierarchy()) continue;
            if (const engine::Layout* layout = layoutOf(child); layout && layout->roles.any()) {
                for (int k = 0; k < kCostumeKinds; ++k) {
                    const auto kind = static_cast<CostumeKind>(k);
                    // One layout can carry several roles and then dresses each of those kinds. A
                    // negative item sets nothing. Where several active layouts name the same kind
                    // the last one visited wins, so a child overrides its group and a later
                    // sibling an earlier one.
                    if (layout->roles.has(roleOf(kind)) && layout->item >= 0) dress[kind] = layout->item;
                }
            }
            // The lambda receives itself as a parameter because it has no name to call itself by.
            self(self, child);
        }
    };
    // The walk starts at the children, so a layout on the character itself is not looked at.
    visit(visit, character);
    return dress;
}

namespace {

template <class Put>
void drawFigure(const Dress& dress, CellRect rect, const PaintStyle& ps, Put&& put) {
    const bool ascii = ps.glyphs == Glyphs::Ascii;
    const int x0 = rect.x + std::max(0, (rect.width - kFigureWidth) / 2);
    const int y0 = rect.y + std::max(0, (rect.height - kFigureHeight) / 2);
    const Style bare{Ink::Default, attr::kDim};
    // Without colours the ink falls back to the default, and the bold still sets a garment apart
    // from the dim bare parts.
    auto worn = [&](CostumeKind kind) -> Style {
        const ItemLook look = itemLook(kind, dress[kind], ps.glyphs);
        return {ps.colors ? look.ink : Ink::Default, attr::kBold};
    };
    auto glyph = [&](CostumeKind kind) { return itemLook(kind, dress[kind], ps.glyphs).glyph; };
    // Cuts by figure column and row, so a small rectangle keeps the top and left: with five rows
    // the lower legs and the feet (rows 5 and 6) are lost. Everything below draws through it.
    auto at = [&](int col, int row, char32_t g, Style s) {
        if (col < rect.width && row < rect.height) put(x0 + col, y0 + row, g, s);
    };
    // The cap.
    if (dress[CostumeKind::Cap] >= 0) {
        // Without a cap row 0 is left untouched, and the head starts at row 1 either way.
        for (int c = 2; c <= 4; ++c) at(c, 0, glyph(CostumeKind::Cap), worn(CostumeKind::Cap));
    }
    // The head, with the glasses for eyes.
    const Style skin{Ink::Default, 0};
    at(1, 1, U'(', skin);
    at(5, 1, U')', skin);
    if (dress[CostumeKind::Glasses] >= 0) {
        const Style g = worn(CostumeKind::Glasses);
        // The item's glyph stands for each lens, with a dash as the bridge between them. Bare eyes
        // leave that middle column alone.
        at(2, 1, glyph(CostumeKind::Glasses), g);
        at(3, 1, U'-', g);
        at(4, 1, glyph(CostumeKind::Glasses), g);
    } else {
        at(2, 1, U'o', skin);
        at(4, 1, U'o', skin);
    }
    // Arms and hands.
    at(1, 2, U'/', skin);
    at(5, 2, U'\\', skin);
    if (dress[CostumeKind::Gloves] >= 0) {
        // Hands sit outside the arms, in the outermost columns, so gloves do not hide the shirt.
        at(0, 2, glyph(CostumeKind::Gloves), worn(CostumeKind::Gloves));
        at(6, 2, glyph(CostumeKind::Gloves), worn(CostumeKind::Gloves));
    } else {
        at(0, 2, U'o', bare);
        at(6, 2, U'o', bare);
    }
    // The body.
    const char32_t line = ascii ? U'|' : U'\u2502';
    // A shirt fills the three columns between the arms on row 2 and goes on through row 3; a bare
    // body is a single line down the middle.
    for (int row = 2; row <= 3; ++row) {
        if (dress[CostumeKind::Shirt] >= 0) {
            for (int c = 2; c <= 4; ++c) at(c, row, glyph(CostumeKind::Shirt), worn(CostumeKind::Shirt));
        } else {
            at(3, row, line, bare);
        }
    }
    // The legs.
    for (int row = 4; row <= 5; ++row) {
        // Both legs use the same glyph and style, worn or bare, and column 3 stays open between
        // them.
        const bool has = dress[CostumeKind::Bottom] >= 0;
        const char32_t g = has ? glyph(CostumeKind::Bottom) : line;
        const Style s = has ? worn(CostumeKind::Bottom) : bare;
        at(2, row, g, s);
        at(4, row, g, s);
    }
    // The feet.
    if (dress[CostumeKind::Shoes] >= 0) {
        const Style s = worn(CostumeKind::Shoes);
        // Shoes are two cells wide and stick out one column beyond each leg, while bare feet are
        // one cell right under it.
        for (int c : {1, 2, 4, 5}) at(c, 6, glyph(CostumeKind::Shoes), s);
    } else {
        at(2, 6, U'^', bare);
        at(4, 6, U'^', bare);
    }
}

}  // namespace

// Connects the layout to a CellBuffer; the position and the cutting are already settled when the
// lambda is called.
void paintFigure(const Dress& dress, CellRect rect, const PaintStyle& style, CellBuffer& out) {
    drawFigure(dress, rect, style, [&](int x, int y, char32_t g, Style s) { out.put(x, y, g, s); });
}

void paintGun(int item, CellRect rect, Style style, Glyphs glyphs, CellBuffer& out) {
    const auto count = static_cast<int>(std::size(kGuns));
    // The double remainder keeps the index in range for negative items too, as C++'s % takes the
    // sign of its left side. With eight guns, item 8 gives 0, and item -1 gives (-1 + 8) % 8 = 7.
    paintArt(kGuns[static_cast<std::size_t>(((item % count) + count) % count)], rect, style, glyphs, out);
}

void paintVehicle(int item, CellRect rect, Style style, Glyphs glyphs, CellBuffer& out) {
    const auto count = static_cast<int>(std::size(kVehicles));
    paintArt(kVehicles[static_cast<std::size_t>(((item % count) + count) % count)], rect, style, glyphs, out);
}

// Draws a frame five columns wide and three rows tall. Negative items are clamped to the first
// avatar instead of wrapping as guns do, and item 7 gives 7 % 6 = 1.
void paintAvatar(int item, CellRect rect, Style style, Glyphs glyphs, CellBuffer& out) {
    const auto n = static_cast<std::size_t>(std::max(0, item)) % std::size(kHair);
    const bool ascii = glyphs == Glyphs::Ascii;
    const int x0 = rect.x + std::max(0, (rect.width - 5) / 2);
    const int y0 = rect.y + std::max(0, (rect.height - 3) / 2);
    auto row = [&](int y, char32_t left, std::u32string_view middle, char32_t right) {
        if (y - y0 >= rect.height) return;
        out.put(x0, y, left, style);
        // The middle starts one column in, after the left side. At a width of 3 it shows two
        // glyphs and the right side is dropped; the full frame needs 5.
        for (std::size_t i = 0; i < middle.size() && static_cast<int>(i) + 1 < rect.width; ++i)
            out.put(x0 + 1 + static_cast<int>(i), y, middle[i], style);
        if (rect.width >= 5) out.put(x0 + 4, y, right, style);
    };
    row(y0, ascii ? U'/' : U'\u256D', ascii ? kHairAscii[n] : kHair[n], ascii ? U'\\' : U'\u256E');
    row(y0 + 1, ascii ? U'|' : U'\u2502', ascii ? kEyesAscii[n] : kEyes[n], ascii ? U'|' : U'\u2502');
    const char32_t mouth = ascii ? kMouthAscii[n] : kMouth[n];
    const char32_t edge = ascii ? U'-' : U'\u2500';
    // The mouth is framed by two edge pieces to make a middle of three glyphs like the other rows.
    // The array outlives the view made of it, which row() uses just during the call.
    const char32_t bottom[3] = {edge, mouth, edge};
    row(y0 + 2, ascii ? U'\\' : U'\u2570', std::u32string_view(bottom, 3), ascii ? U'/' : U'\u256F');
}

}  // namespace terminal
