#include "frontend/terminal/painter.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/widgets.hpp"
#include "frontend/terminal/figures.hpp"
#include "frontend/view/safe_text.hpp"

namespace terminal {

namespace {

char32_t shade(Glyphs g) { return g == Glyphs::Ascii ? U'.' : U'\u2591'; }
char32_t full(Glyphs g) { return g == Glyphs::Ascii ? U'#' : U'\u2588'; }
char32_t empty(Glyphs g) { return g == Glyphs::Ascii ? U'-' : U'\u2591'; }

// A bar at least this many times wider than tall is drawn as a line.
constexpr int kLongBar = 4;

int middleRow(const CellRect& r) { return r.y + (r.height - 1) / 2; }

// A row of filled and empty glyphs; the count filled is rounded so a bar that is not
// empty never shows as empty.
void bar(CellBuffer& out, int x, int y, int width, float fill, Style style, Glyphs g) {
    int filled = static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * static_cast<float>(width)));
    if (fill > 0 && filled == 0) filled = 1;
    for (int i = 0; i < width; ++i) out.put(x + i, y, i < filled ? full(g) : empty(g), style);
}

// `text` centred in `width` columns, into `out`.
void centreInto(std::u32string_view text, int width, std::u32string& out) {
    out.clear();
    const int w = textWidth(text);
    if (w >= width) {
        out.append(text);
        return;
    }
    out.append(static_cast<std::size_t>((width - w) / 2), U' ');
    out.append(text);
    out.append(static_cast<std::size_t>(width - textWidth(out)), U' ');
}

// The caption and, after a space, the detail, both safe.
void captionInto(const Element& e, Glyphs g, PaintBuffers& b, std::u32string& out) {
    safeTextInto(e.caption, g, out);
    if (!e.detail.empty()) {
        out += U' ';
        safeTextInto(e.detail, g, b.scratch);
        out += b.scratch;
    }
}

// How many of a label's own numbers and first words a fit keeps in some form: the brackets go
// only when that saves one of them.
int keptNames(const LabelFit& fit) {
    int kept = 0;
    for (const LabelToken& t : fit.tokens) kept += t.shown == 0 ? 0 : t.rank == 0 ? 100 : t.rank == 1 ? 1 : 0;
    return kept;
}

int wholeTokens(const LabelFit& fit) {
    return static_cast<int>(std::count_if(fit.tokens.begin(), fit.tokens.end(),
                                          [](const LabelToken& t) { return t.shown == t.width; }));
}

Style widgetStyle(const Element& e, bool focused, bool pressed) {
    Style s;
    if (!e.enabled) s.attrs |= attr::kDim;
    if (focused || pressed) s.attrs |= attr::kReverse;
    if (focused) s.attrs |= attr::kBold;
    return s;
}

void paintButton(const Element& e, bool focused, bool pressed, const PaintStyle& ps, CellBuffer& out,
                 PaintBuffers& b) {
    const CellRect& r = e.rect;
    out.fill(r, U' ', Style{});
    safeTextInto(e.caption, ps.glyphs, b.caption);
    safeTextInto(e.detail, ps.glyphs, b.detail);
    // A price or a count that can no longer be used is one that is had: a tick says so
    // beside the word, and green, where there are colours.
    const bool had = !e.enabled && (e.roles.has(engine::Role::Price) || e.roles.has(engine::Role::Counter));
    Style s = widgetStyle(e, focused, pressed);
    if (had) {
        b.detail.insert(0, ps.glyphs == Glyphs::Ascii ? U"v " : U"\u2713 ");
        if (ps.colors) s.ink = Ink::Green;
    }
    // A price the player cannot pay yet: a cross before the label, and red. The label is
    // fitted into what the cross leaves, so the cross is never the part given up.
    const bool owed = unaffordable(e);
    if (owed && ps.colors) s.ink = Ink::Red;
    LabelFit& fit = b.fit;
    int mark = owed ? 2 : 0;
    // Short of room, the cross hugs the label when that keeps more of it whole.
    if (owed) {
        fitLabel(b.caption, b.detail, r.width - 2 - 2, r.height, ps.glyphs, fit);
        const int spaced = wholeTokens(fit);
        fitLabel(b.caption, b.detail, r.width - 2 - 1, r.height, ps.glyphs, fit);
        if (wholeTokens(fit) > spaced) mark = 1;
    }
    // Disabled: the caption between dashes, so it reads "cannot be pressed" without colour;
    // when they would cost the label what it says, dim alone marks it.
    int dashes = e.enabled ? 0 : 2;
    if (dashes > 0) {
        fitLabel(b.caption, b.detail, r.width - 2 - dashes, r.height, ps.glyphs, fit);
        if (fit.lostNumber) dashes = 0;
    }
    dashes += mark;  // from here, the columns the dashes and the cross take
    // Brackets first; a number that would not fit inside them is worth more than they are,
    // and so is the name when dropping them keeps it.
    bool brackets = r.width >= 3;
    fitLabel(b.caption, b.detail, r.width - (brackets ? 2 : 0) - dashes, r.height, ps.glyphs, fit);
    if (brackets &&
        std::any_of(fit.tokens.begin(), fit.tokens.end(), [](auto& t) { return t.shown < t.width; })) {
        const int kept = keptNames(fit);
        fitLabel(b.caption, b.detail, r.width - dashes, r.height, ps.glyphs, fit);
        brackets = keptNames(fit) <= kept;
        if (brackets) fitLabel(b.caption, b.detail, r.width - 2 - dashes, r.height, ps.glyphs, fit);
    }
    const int room = brackets ? r.width - 2 : r.width;
    const char32_t open = focused ? U'>' : U'[';
    const char32_t close = focused ? U'<' : U']';
    const char32_t pad = dashes > mark ? U'-' : U' ';
    const int count = std::max(1, fit.lineCount);
    const int top = r.y + (r.height - count) / 2;
    for (int i = 0; i < count; ++i) {
        std::u32string& inner = b.scratch;
        inner.clear();
        if (i < fit.lineCount) inner = fit.lines[static_cast<std::size_t>(i)];
        if (owed && i == 0) {
            if (mark == 2) inner.insert(0, 1, U' ');
            inner.insert(0, 1, ps.glyphs == Glyphs::Ascii ? U'x' : U'\u2717');
        }
        // Disabled: dashes hug the caption; enabled, the spaces inside the brackets go
        // first when room is short.
        if (dashes > mark || textWidth(inner) + 2 <= room) {
            inner.insert(inner.begin(), pad);
            inner += pad;
        }
        centreInto(inner, room, b.line);
        const int y = top + i;
        if (brackets) {
            out.put(r.x, y, open, s);
            const int used = out.write(r.x + 1, y, b.line, s, room);
            out.put(r.x + 1 + used, y, close, s);
        } else {
            out.write(r.x, y, b.line, s, room);
        }
    }
}

void paintToggle(const Element& e, bool focused, const PaintStyle& ps, CellBuffer& out, PaintBuffers& b) {
    const Style s = widgetStyle(e, focused, false);
    out.fill(e.rect, U' ', Style{});
    std::u32string& line = b.line;
    line.clear();
    line += focused ? U'>' : U' ';
    line += e.on ? U"[x] " : U"[ ] ";
    captionInto(e, ps.glyphs, b, b.caption);
    if (!e.enabled) line += U'-';
    line += b.caption;
    if (!e.enabled) line += U'-';
    fitWidthInPlace(line, e.rect.width - 1, ps.glyphs);
    if (focused) line += U'<';
    out.write(e.rect.x, middleRow(e.rect), line, s, e.rect.width);
}

// A slider nobody can move only shows progress (a loading bar): it is drawn as a plain
// gauge, without the dashes of a control that is off, and without a figure of its own, as
// the screen writes its percent beside it.
void sliderPrefixInto(const Element& e, Glyphs g, bool focused, std::u32string& out,
                      std::u32string& scratch) {
    out.clear();
    out += focused ? U'>' : U' ';
    safeTextInto(e.caption, g, scratch);
    out += scratch;
    out += U" [";
}

void sliderValueInto(const Element& e, std::u32string& out) {
    out.clear();
    if (!e.enabled) {
        out += U']';
        return;
    }
    char value[16];
    std::snprintf(value, sizeof value, "] %3d%%", static_cast<int>(std::lround(e.fill * 100)));
    for (const char* c = value; *c; ++c) out += static_cast<char32_t>(*c);
}

// The track between a prefix and a suffix of these widths.
CellRect trackOf(const Element& e, int prefix, int suffix) {
    const int width = std::max(1, e.rect.width - prefix - suffix - 1);
    const int x = std::min(e.rect.x + prefix, e.rect.right() - 1);
    return {x, middleRow(e.rect), std::min(width, e.rect.right() - x), 1};
}

void paintSlider(const Element& e, bool focused, const PaintStyle& ps, CellBuffer& out, PaintBuffers& b) {
    const Style s = widgetStyle(e, focused, false);
    out.fill(e.rect, U' ', Style{});
    const int y = middleRow(e.rect);
    // The track is placed as for an unfocused slider, so focusing it moves nothing.
    sliderPrefixInto(e, ps.glyphs, false, b.caption, b.scratch);
    sliderValueInto(e, b.detail);
    const CellRect track = trackOf(e, textWidth(b.caption), textWidth(b.detail));
    sliderPrefixInto(e, ps.glyphs, focused, b.line, b.scratch);
    fitWidthInPlace(b.line, track.x - e.rect.x, ps.glyphs);
    out.write(e.rect.x, y, b.line, s, track.x - e.rect.x);
    Style barStyle = s;
    barStyle.ink = ps.colors ? Ink::Cyan : Ink::Default;
    bar(out, track.x, y, track.width, e.fill, barStyle, ps.glyphs);
    out.write(track.right(), y, b.detail, s, e.rect.right() - track.right() - 1);
    if (focused) out.put(e.rect.right() - 1, y, U'<', s);
}

void paintField(const Element& e, bool focused, bool editing, std::string_view typed, const PaintStyle& ps,
                CellBuffer& out, PaintBuffers& b) {
    const Style s = widgetStyle(e, focused && !editing, false);
    out.fill(e.rect, U' ', Style{});
    const int y = middleRow(e.rect);
    std::u32string& prefix = b.line;
    prefix.clear();
    prefix += focused ? U'>' : U' ';
    safeTextInto(e.caption, ps.glyphs, b.scratch);
    if (!e.enabled) prefix += U'-';
    prefix += b.scratch;
    if (!e.enabled) prefix += U'-';
    prefix += U": [";
    const int boxEnd = e.rect.right() - 2;  // the last column is for the focus mark
    int x = e.rect.x + out.write(e.rect.x, y, prefix, s, e.rect.width - 2);
    // Text from the player: only ever drawn through safeText.
    std::u32string& shown = b.caption;
    safeTextInto(editing ? typed : std::string_view(e.detail), ps.glyphs, shown);
    const int room = std::max(0, boxEnd - x - (editing ? 1 : 0));
    // While typing, the end of a long text is what matters; otherwise its start.
    if (editing) {
        std::size_t from = 0;
        int width = textWidth(shown);
        while (width > room && from < shown.size()) width -= glyphWidth(shown[from++]);
        shown.erase(0, from);
    } else {
        fitWidthInPlace(shown, room, ps.glyphs);
    }
    Style text = s;
    text.attrs |= attr::kUnderline;
    x += out.write(x, y, shown, text, room);
    if (editing && x < boxEnd) {
        out.put(x, y, U' ', Style{Ink::Default, static_cast<std::uint8_t>(attr::kReverse)});
        ++x;
    }
    for (; x < boxEnd; ++x) out.put(x, y, ps.glyphs == Glyphs::Ascii ? U'_' : U'\u2581', s);
    out.put(boxEnd, y, U']', s);
    if (focused) out.put(boxEnd + 1, y, U'<', s);
}

void paintText(const Element& e, const PaintStyle& ps, CellBuffer& out, PaintBuffers& b) {
    Style s{inkOf(e.color, ps.colors), static_cast<std::uint8_t>(e.bold ? attr::kBold : 0)};
    safeLinesInto(e.caption, ps.glyphs, b.scratch);
    // A price the player cannot pay yet, as on a button: a cross before it, and red; the
    // cross keeps a space from what is drawn just before it (the price's gem icon).
    const bool owed = e.roles.has(engine::Role::Unaffordable);
    if (owed) {
        b.scratch.insert(0, ps.glyphs == Glyphs::Ascii ? U"x " : U"\u2717 ");
        if (ps.colors) s.ink = Ink::Red;
    }
    const int count = wrapInto(b.scratch, e.rect.width, b.lines);
    // A count right after a word (an icon's word) keeps a space from it.
    const char32_t before = e.rect.x > 0 ? out.at(e.rect.x - 1, e.rect.y).glyph : U' ';
    const bool afterWord =
        e.roles.has(engine::Role::Counter) && before < 0x80 && std::isalnum(static_cast<int>(before));
    if ((owed && before != U' ') || afterWord) {
        if (count > 0) b.lines[0].insert(0, 1, U' ');
    }
    const int rows = std::min(count, e.rect.height);
    for (int i = 0; i < rows; ++i) {
        std::u32string& line = b.lines[static_cast<std::size_t>(i)];
        // Text that does not fit ends in an ellipsis rather than stopping mid-sentence.
        if (i == rows - 1 && rows < count) {
            // Two extra columns force the cut, which ends the line in an ellipsis.
            const int width = std::min(e.rect.width, textWidth(line) + 1);
            line.append(2, U' ');
            fitWidthInPlace(line, width, ps.glyphs);
        }
        out.write(e.rect.x, e.rect.y + i, line, s, e.rect.width);
    }
}

void paintPanel(const Element& e, const PaintStyle& ps, CellBuffer& out, PaintBuffers& b) {
    // A see-through panel frames what stands behind it (the costume model) and keeps it.
    if (!e.roles.has(engine::Role::SeeThrough)) out.fill(e.rect, U' ', Style{});
    if (e.rect.width < 3 || e.rect.height < 3) return;
    out.frame(e.rect, Style{inkOf(e.color, ps.colors), 0}, ps.glyphs);
    if (e.caption.empty() || e.rect.width < 7) return;
    safeTextInto(e.caption, ps.glyphs, b.scratch);
    // A title is whole or left out: what is inside a small panel names it already (a
    // day card's "Day 1"), and a title cut short reads as a different one.
    if (textWidth(b.scratch) > e.rect.width - 6) return;
    std::u32string& title = b.line;
    title.clear();
    title += U' ';
    title += b.scratch;
    title += U' ';
    out.write(e.rect.x + 2, e.rect.y, title, Style{Ink::Default, attr::kBold}, e.rect.width - 4);
}

// Pictures a terminal draws itself: the dressed figure, a model on a stand, a face.
bool paintRolePicture(const Element& e, const PaintStyle& ps, CellBuffer& out, PaintBuffers& b) {
    const engine::Roles roles = e.roles;
    if (!roles.any()) return false;
    const Style s{inkOf(e.color, ps.colors), attr::kBold};
    if (roles.has(engine::Role::Character)) {
        if (e.object) paintFigure(dressOf(*e.object), e.rect, ps, out);
    } else if (roles.has(engine::Role::Shirt) || roles.has(engine::Role::Bottom) ||
               roles.has(engine::Role::Shoes) || roles.has(engine::Role::Cap) ||
               roles.has(engine::Role::Glasses) || roles.has(engine::Role::Gloves)) {
        // A worn item is drawn as part of its figure, which comes before it.
    } else if (roles.has(engine::Role::GunModel)) {
        paintGun(e.item, e.rect, s, ps.glyphs, out);
    } else if (roles.has(engine::Role::VehicleModel)) {
        paintVehicle(e.item, e.rect, s, ps.glyphs, out);
    } else if (roles.has(engine::Role::Avatar)) {
        const ItemLook look = itemLook(CostumeKind::Shirt, e.item, ps.glyphs);
        // A face, with its label under it when there is a row for one.
        const bool labelled = !e.caption.empty() && e.rect.height >= 5;
        CellRect face = e.rect;
        if (labelled) face.height -= 1;
        paintAvatar(e.item, face, Style{ps.colors ? look.ink : Ink::Default, attr::kBold}, ps.glyphs, out);
        if (labelled) {
            safeTextInto(e.caption, ps.glyphs, b.scratch);
            fitWidthInPlace(b.scratch, e.rect.width, ps.glyphs);
            centreInto(b.scratch, e.rect.width, b.line);
            out.write(e.rect.x, e.rect.bottom() - 1, b.line, Style{}, e.rect.width);
        }
    } else if (roles.has(engine::Role::Icon)) {
        // A symbol beside a text: its word when the word fits whole, else nothing, so
        // an icon laid over a corner of a button never cuts into its label. The word
        // stands where the text beside it starts, on its first row and at the icon's
        // right edge, so a balance reads "gems 120" however large the icon's place.
        if (e.caption.empty()) return true;
        safeTextInto(e.caption, ps.glyphs, b.scratch);
        if (textWidth(b.scratch) > e.rect.width) return true;
        // A count drawn right after it keeps a space from it (paintText).
        const int x = e.rect.right() - textWidth(b.scratch);
        out.write(x, e.rect.y, b.scratch, Style{Ink::Default, attr::kDim}, e.rect.width);
    } else if (roles.has(engine::Role::Fade)) {
        // A fade over the screen: blank cells hide what is under it.
        out.fill(e.rect, U' ', Style{});
    } else {
        return false;
    }
    return true;
}

void paintPicture(const Element& e, const PaintStyle& ps, CellBuffer& out, PaintBuffers& b) {
    if (paintRolePicture(e, ps, out, b)) return;
    // Nothing says what it shows, or a background the terminal's own stands for: it
    // covers what is under it and shows nothing.
    if ((!e.roles.any() && e.caption.empty()) || e.roles.has(engine::Role::Backdrop)) {
        out.fill(e.rect, U' ', Style{});
        return;
    }
    const Style s{inkOf(e.color, ps.colors), 0};
    out.fill(e.rect, shade(ps.glyphs), s);
    if (e.caption.empty()) return;
    // The label, or its first word in a small picture, with a margin of shade when there
    // is room for one.
    std::u32string& hint = b.line;
    safeTextInto(e.caption, ps.glyphs, hint);
    if (textWidth(hint) > e.rect.width) {
        if (const std::size_t space = hint.find(U' '); space != std::u32string::npos) hint.resize(space);
    }
    const int room = textWidth(hint) + 2 <= e.rect.width ? e.rect.width - 2 : e.rect.width;
    fitWidthInPlace(hint, room, ps.glyphs);
    const int x = e.rect.x + (e.rect.width - textWidth(hint)) / 2;
    out.write(x, middleRow(e.rect), hint, Style{Ink::Default, attr::kDim}, e.rect.width);
}

// A long thin bar (a gun's stat, a health bar) is one row, the middle one, whatever rows
// its place was rounded to: bars side by side or one under another read as one height.
// A block of a bar (the loading screen's) fills its rows.
void paintBar(const Element& e, const PaintStyle& ps, CellBuffer& out) {
    Style s{inkOf(e.color, ps.colors), 0};
    if (e.rect.width >= kLongBar * e.rect.height) {
        bar(out, e.rect.x, middleRow(e.rect), e.rect.width, e.fill, s, ps.glyphs);
        return;
    }
    for (int y = e.rect.y; y < e.rect.bottom(); ++y)
        bar(out, e.rect.x, y, e.rect.width, e.fill, s, ps.glyphs);
}

}  // namespace

Ink inkOf(const engine::Color& c, bool colors) {
    if (!colors) return Ink::Default;
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // Greys, white and black keep the terminal's own colours, which suit its background.
    if (hi - lo < 0.25f) return Ink::Default;
    const bool r = c.r > hi * 0.6f, g = c.g > hi * 0.6f, b = c.b > hi * 0.6f;
    static constexpr Ink kByBits[8] = {Ink::Default, Ink::Red,     Ink::Green, Ink::Yellow,
                                       Ink::Blue,    Ink::Magenta, Ink::Cyan,  Ink::Default};
    return kByBits[(r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0)];
}

CellRect sliderTrack(const Element& e, Glyphs glyphs) {
    std::u32string prefix, value, scratch;
    sliderPrefixInto(e, glyphs, false, prefix, scratch);
    sliderValueInto(e, value);
    return trackOf(e, textWidth(prefix), textWidth(value));
}

void paintScene(const SceneView& scene, const PaintState& state, const PaintStyle& style, CellBuffer& out,
                HitMap& hits, PaintBuffers& buffers) {
    hits.reset(out.width(), out.height(), scene.size());
    for (int i = 0; i < scene.size(); ++i) {
        const Element& e = scene[i];
        if (state.skipped && state.skipped[i]) continue;
        const bool focused = i == state.focused;
        switch (e.kind) {
            case ElementKind::Panel:
                paintPanel(e, style, out, buffers);
                break;
            case ElementKind::Picture:
                paintPicture(e, style, out, buffers);
                break;
            case ElementKind::Bar:
                paintBar(e, style, out);
                break;
            case ElementKind::Text:
                paintText(e, style, out, buffers);
                break;
            case ElementKind::Button:
            case ElementKind::Pad:
                paintButton(e, focused, i == state.pressed, style, out, buffers);
                break;
            case ElementKind::Toggle:
                paintToggle(e, focused, style, out, buffers);
                break;
            case ElementKind::Slider:
                paintSlider(e, focused, style, out, buffers);
                break;
            case ElementKind::Field:
                paintField(e, focused, i == state.editing, state.editText, style, out, buffers);
                break;
        }
        // Texts let clicks through to what is under them, as captions on a picture do.
        if (e.kind != ElementKind::Text) hits.claim(e.rect, i);
    }
    hits.settle();
}

}  // namespace terminal
