/*
 * Composes each terminal frame from the state of the Ui. paintScene() keeps the scene in
 * sceneBuffer_ and returns early while nothing it depends on has changed; paint() copies that into
 * frame_ and draws the overlays on the copy, so they never have to be erased from the kept scene.
 * Overlays are drawn from the lowest to the topmost, each over what came before. Text passes
 * through safeText() or safeLines() and is fitted or wrapped before it is written, apart from a
 * few fixed labels.
 */
#include "frontend/terminal/cell_screen.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/view/safe_text.hpp"

namespace terminal {

namespace {

// The bound keys joined by commas, or "(none)", so a help row for an unbound action still reads
// sensibly.
std::string allKeys(const Bindings& b, Action a) {
    std::string out;
    for (const KeyPress& k : b.keys(a)) {
        if (!out.empty()) out += ", ";
        out += keyName(k);
    }
    return out.empty() ? "(none)" : out;
}

// A framed box of `lines` centred in `area`, `width` wide at most.
CellRect centredBox(const CellRect& area, int width, int lines) {
    // `lines` counts the content only; the frame adds two rows. In an 80 x 24 area, width 68 and 5
    // lines give a box of 68 x 7 at column 6, row 8.
    const int w = std::min(width, area.width);
    const int h = std::min(lines + 2, area.height);
    return {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
}

void boxWithTitle(CellBuffer& out, const CellRect& box, const std::u32string& title, Glyphs g) {
    // Blanks what lies beneath, as the frame alone would let the scene show through.
    out.fill(box, U' ', Style{});
    out.frame(box, Style{}, g);
    // The title sits in the top edge with a space on either side. In a box 20 wide it gets at most
    // 14 columns, 16 with the spaces, which leaves two cells of the frame at each end.
    if (!title.empty() && box.width > 6) {
        out.write(box.x + 2, box.y, U" " + fitWidth(title, box.width - 6, g) + U" ",
                  Style{Ink::Default, attr::kBold}, box.width - 4);
    }
}

void writeCentred(CellBuffer& out, const CellRect& box, int y, const std::u32string& text, Style style,
                  Glyphs g) {
    // Two columns less than the box, so the text cannot overwrite the frame. An odd spare column
    // falls to the right: 7 columns in a box of 20 start at offset 6.
    const std::u32string fitted = fitWidth(text, box.width - 2, g);
    out.write(box.x + (box.width - textWidth(fitted)) / 2, y, fitted, style, box.width - 2);
}

}  // namespace

CellRect CellScreen::CellHits::sliderTrack(const Element& slider) const {
    // Uses the glyph set that paint() stored, so the track matches the slider as last drawn.
    return terminal::sliderTrack(slider, glyphs);
}

const CellBuffer& CellScreen::paint(const Ui& ui, double now) {
    style_ = {ui.options().glyphs, ui.options().colors};
    // Set before paintScene(), which hands hits_ to the scene painter.
    hits_.glyphs = style_.glyphs;
    paintScene(ui);
    // A copy, not a reference: overlays drawn into sceneBuffer_ itself would stay there on frames
    // where the scene is not repainted.
    frame_ = sceneBuffer_;
    // Replaces the whole picture, so no overlay is drawn over it.
    if (ui.tooSmall()) {
        drawTooSmall(ui, frame_);
        return frame_;
    }
    drawStatus(ui, frame_);
    drawToast(ui, frame_, now);
    drawMessage(ui, frame_);
    if (ui.helpShown()) drawHelp(ui, frame_);
    // Last, as an ad covers the full screen, the status line and the help included.
    if (const auto& ad = ui.overlays().ad()) drawAd(ui, frame_, *ad);
    return frame_;
}

void CellScreen::paintScene(const Ui& ui) {
    // The kit's mission view is the one the terminal draws; another draws nothing here.
    auto* mission =
        ui.missionShown() && ui.engine() ? dynamic_cast<view::KitMission*>(ui.mission()) : nullptr;
    const bool world = mission != nullptr;
    // Whatever the picture depends on must be part of the test below and be saved after painting;
    // an input left out would leave an old picture on the screen.
    const bool sameSize = sceneBuffer_.width() == ui.width() && sceneBuffer_.height() == ui.height();
    // A scene that did not change since it was last painted is not painted again: an idle
    // screen costs one comparison. The world of a mission moves.
    if (!world && painted_ && sameSize && ui.sceneVersion() == paintedVersion_ &&
        ui.focused() == paintedFocus_ && ui.pressed() == paintedPressed_ &&
        ui.editingElement() == paintedEditing_ && ui.typed() == paintedTyped_ &&
        style_.glyphs == paintedStyle_.glyphs && style_.colors == paintedStyle_.colors) {
        return;
    }
    // resize() blanks the cells as well, but runs only when the size differs; clear() serves the
    // frames that keep their size.
    if (!sameSize) sceneBuffer_.resize(ui.width(), ui.height());
    sceneBuffer_.clear();
    const SceneView& scene = ui.scene();
    const CellRect area = ui.sceneArea();
    // In a mission the order is the world, the ordinary widgets, then the claimed elements, so
    // each layer lies over the one before.
    if (world) {
        mission_.draw(ui, *mission, area, style_.glyphs, style_.colors, sceneBuffer_);
        // A bar over the world keeps a blank cell at either end: a wall in the same glyph
        // as its filled cells would otherwise read as more of the bar.
        for (int i = 0; i < scene.size(); ++i) {
            const Element& e = scene[i];
            if (e.kind != ElementKind::Bar || ui.claimed()[i]) continue;
            // A bar from column 10, 20 wide, gets blanks in columns 9 and 30.
            sceneBuffer_.fill({e.rect.x - 1, e.rect.y, 1, e.rect.height}, U' ', Style{});
            sceneBuffer_.fill({e.rect.right(), e.rect.y, 1, e.rect.height}, U' ', Style{});
        }
    }
    PaintState state;
    state.focused = ui.focused();
    state.pressed = ui.pressed();
    state.editing = ui.editingElement();
    state.editText = ui.typed();
    // The scene painter passes over the claimed elements; drawClaimed() paints them at the end
    // when a world is shown.
    state.skipped = ui.claimed();
    terminal::paintScene(scene, state, style_, sceneBuffer_, hits_, buffers_);
    hits_.setLayoutVersion(ui.layoutVersion());
    // False after a world, so the first scene without one is painted even if its version and the
    // rest match the saved values.
    painted_ = !world;
    // Assignments into storage kept from before: no allocation for a steady scene.
    paintedVersion_ = ui.sceneVersion();
    paintedFocus_ = ui.focused();
    paintedPressed_ = ui.pressed();
    paintedEditing_ = ui.editingElement();
    paintedTyped_ = ui.typed();
    paintedStyle_ = style_;
    if (world) {
        // Has to follow the scene painter, or the widgets would be drawn over these elements.
        for (int i = 0; i < scene.size(); ++i) {
            if (ui.claimed()[i])
                mission_.drawClaimed(*ui.engine(), *mission, scene[i], style_.glyphs, style_.colors,
                                     sceneBuffer_);
        }
    }
}

// The line changes only with what it describes, so it is fitted when that changes and
// drawn from the copy kept.
void CellScreen::drawStatus(const Ui& ui, CellBuffer& out) {
    const int width = ui.width();
    if (ui.statusVersion() != statusVersion_ || statusWidth_ != width) {
        statusVersion_ = ui.statusVersion();
        statusWidth_ = width;
        // Two columns less than the screen leave a blank reversed cell at each end of the line.
        statusLine_ = fitWidth(safeText(ui.statusText(), style_.glyphs), width - 2, style_.glyphs);
    }
    const int y = ui.height() - 1;
    out.fill({0, y, width, 1}, U' ', Style{Ink::Default, attr::kReverse});
    out.write(1, y, statusLine_, Style{Ink::Default, attr::kReverse}, width - 2);
}

void CellScreen::drawToast(const Ui& ui, CellBuffer& out, double) const {
    const OverlayStack::Toast* toast = ui.overlays().toast();
    if (!toast) return;
    const int width = ui.width(), height = ui.height();
    const std::u32string text = safeText(toast->text, style_.glyphs);
    // The box is at most 64 wide and keeps two columns clear on either side of the screen; frame
    // and padding take 4 of its columns. A screen of 80 gives 60 columns of text, one of 40 gives
    // 32.
    const int maxWidth = std::max(4, std::min(width - 4, 64));
    std::vector<std::u32string> lines = wrap(text, maxWidth - 4);
    // Text beyond the third line is dropped without a mark.
    if (lines.size() > 3) lines.resize(3);
    int w = 0;
    for (const auto& l : lines) w = std::max(w, textWidth(l));
    const int boxWidth = w + 4, boxHeight = static_cast<int>(lines.size()) + 2;
    // Sits right above the status line: with 24 rows and two lines of text the box is 4 high and
    // covers rows 19 to 22, leaving row 23 to the status.
    const CellRect box{(width - boxWidth) / 2, height - 1 - boxHeight, boxWidth, boxHeight};
    out.fill(box, U' ', Style{});
    out.frame(box, Style{}, style_.glyphs);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.write(box.x + 2, box.y + 1 + static_cast<int>(i), lines[i], Style{}, box.width - 4);
    }
}

void CellScreen::drawMessage(const Ui& ui, CellBuffer& out) const {
    const Notice* message = ui.overlays().message();
    if (!message) return;
    const Notice& n = *message;
    // Copies, as a share or a link gets its own title and a link an added sentence, while the
    // notice itself stays unchanged.
    std::string title = n.title, body = n.text;
    if (n.kind == Notice::Kind::Share) {
        title = "Share";
    } else if (n.kind == Notice::Kind::Link) {
        title = "Link";
        body = "The game opened this link; open it in your browser to see it:\n" + n.text;
    }
    const CellRect area = ui.sceneArea();
    const int width = std::min(68, area.width - 4);
    std::vector<std::u32string> lines = wrap(safeLines(body, style_.glyphs), std::max(1, width - 4));
    // The 6 rows held back are the frame (2), the blank row and the OK row (2), and one free row
    // above and below the box. An area of 20 rows shows up to 14 lines.
    const int maxLines = std::max(1, area.height - 6);
    if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
    // The 2 added here are the blank row and the OK row. Three lines make a box 7 high: text in
    // rows 1 to 3, OK in row 5, the frame in rows 0 and 6.
    const CellRect box = centredBox(area, width, static_cast<int>(lines.size()) + 2);
    boxWithTitle(out, box, safeText(title, style_.glyphs), style_.glyphs);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.write(box.x + 2, box.y + 1 + static_cast<int>(i), lines[i], Style{}, box.width - 4);
    }
    writeCentred(out, box, box.bottom() - 2, U"> OK <", Style{Ink::Default, attr::kReverse | attr::kBold},
                 style_.glyphs);
}

void CellScreen::drawHelp(const Ui& ui, CellBuffer& out) const {
    // The key names are read from the bindings at each draw, so a changed key shows without
    // further work.
    const Bindings& b = ui.options().bindings;
    using enum Action;
    struct Line {
        std::string keys, what;
    };
    const std::vector<Line> screens = {
        {groupKeys(b, {FocusUp, FocusDown, FocusLeft, FocusRight}), "move the focus"},
        {allKeys(b, FocusNext) + " / " + allKeys(b, FocusPrevious), "next / previous widget"},
        {allKeys(b, Press), "press; start or finish typing"},
        {allKeys(b, Back), "the panel's Back, No or Close; pauses a mission"},
        {allKeys(b, Help), "this help"},
        {"mouse", "click a widget; the wheel moves a slider"},
        {"Ctrl-C", "quit (the game is saved)"},
    };
    // The row with no keys continues the aim row above it; its blank key column keeps the two
    // texts aligned.
    const std::vector<Line> mission = {
        {groupKeys(b, {MoveUp, MoveLeft, MoveDown, MoveRight}), "walk"},
        {groupKeys(b, {AimUp, AimLeft, AimDown, AimRight}), "aim; locks onto the nearest enemy in sight"},
        {"", "within " + std::to_string(kAimCatchDegrees) + " degrees of that way, and follows it"},
        {"mouse", "aim where it points; a click fires"},
        {allKeys(b, Fire), "fire"},
        {allKeys(b, Reload) + " / " + allKeys(b, Grenade), "reload / throw a grenade"},
        {allKeys(b, HealthKit), "use a health kit"},
        {groupKeys(b, {Weapon1, Weapon2, Weapon3, Weapon4, Weapon5, Weapon6, Weapon7, Weapon8}),
         "choose a weapon"},
        {allKeys(b, Vehicle), "get in or out of the vehicle"},
        {allKeys(b, AimToggle) + " / " + allKeys(b, RunToggle), "aim without firing / run (each on or off)"},
        {allKeys(b, Pause) + " / " + allKeys(b, Legend), "pause / what the map's glyphs are"},
    };
    std::vector<std::pair<std::u32string, Style>> rows;
    const Style heading{Ink::Default, attr::kBold};
    auto section = [&](const char* name, const std::vector<Line>& lines) {
        rows.emplace_back(safeText(name, style_.glyphs), heading);
        for (const Line& l : lines) {
            std::u32string keys = safeText(l.keys, style_.glyphs);
            // Pads by displayed width, not by code points, since a glyph may take two columns.
            // With the indent and one space, descriptions start at offset 25; longer key lists
            // push theirs to the right.
            if (textWidth(keys) < 22) keys.append(static_cast<std::size_t>(22 - textWidth(keys)), U' ');
            rows.emplace_back(U"  " + keys + U" " + safeText(l.what, style_.glyphs), Style{});
        }
    };
    section("On every screen", screens);
    section("In a mission", mission);
    if (!ui.options().keysFile.empty()) {
        rows.emplace_back(safeText("Change the keys in " + ui.options().keysFile, style_.glyphs), Style{});
    }
    rows.emplace_back(safeText("Any key closes this help.", style_.glyphs), Style{Ink::Default, attr::kDim});
    // Centred on the full screen, not the scene area, because the list is long. With the line
    // about the keys file there are 22 rows, 24 with the frame, so one more would no longer fit a
    // terminal of 24 rows.
    const CellRect box = centredBox({0, 0, ui.width(), ui.height()}, 76, static_cast<int>(rows.size()));
    boxWithTitle(out, box, U"Controls", style_.glyphs);
    // Rows that do not fit are cut from the end, which takes the closing hint first.
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < box.height - 2; ++i) {
        out.write(box.x + 2, box.y + 1 + static_cast<int>(i),
                  fitWidth(rows[i].first, box.width - 4, style_.glyphs), rows[i].second, box.width - 4);
    }
}

void CellScreen::drawAd(const Ui& ui, CellBuffer& out, const AdScreen& ad) const {
    const int width = ui.width(), height = ui.height();
    const CellRect box{0, 0, width, height};
    boxWithTitle(out, box, safeText(ad.title, style_.glyphs), style_.glyphs);
    std::vector<std::u32string> lines = wrap(safeLines(ad.text, style_.glyphs), std::max(1, width - 8));
    // Centred a little above the middle, but never on the title row or the one below it: 4 lines
    // on 24 rows start at row 9.
    int y = std::max(2, height / 2 - static_cast<int>(lines.size()) / 2 - 1);
    for (const auto& line : lines) {
        // Keeps row height - 4 blank between the text and the footer.
        if (y >= height - 4) break;
        writeCentred(out, box, y++, line, Style{}, style_.glyphs);
    }
    std::string footer;
    // Rounded up, so 0.2 seconds left still reads 1 s and a zero is never shown.
    if (ad.secondsLeft > 0)
        footer = "The ad ends in " + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) + " s";
    // Both parts can appear together, four spaces apart, when an ad can be closed before its time
    // is up.
    if (ad.closable) footer += (footer.empty() ? "" : "    ") + std::string("> Close <  (Enter or Esc)");
    writeCentred(out, box, height - 3, safeText(footer, style_.glyphs),
                 Style{Ink::Default, static_cast<std::uint8_t>(ad.closable ? attr::kReverse : attr::kDim)},
                 style_.glyphs);
}

void CellScreen::drawTooSmall(const Ui& ui, CellBuffer& out) const {
    // Wipes the scene that paint() copied in, as this notice has no box to cover it.
    out.clear();
    const int width = ui.width(), height = ui.height();
    const std::string lines[] = {
        "The terminal is too small: " + std::to_string(width) + " x " + std::to_string(height) + ".",
        "Vornhelm needs at least " + std::to_string(ui.options().minWidth) + " x " +
            std::to_string(ui.options().minHeight) + ".",
        "Make the window larger to go on.",
    };
    // Wrapped first and counted afterwards, because a narrow terminal breaks the sentences and the
    // centring needs the real number of rows.
    std::vector<std::u32string> wrapped;
    for (const std::string& l : lines) {
        for (auto& w : wrap(safeText(l, style_.glyphs), std::max(1, width))) wrapped.push_back(std::move(w));
    }
    // Held at 0 when there are more rows than the screen has: the first sentence stays visible and
    // put() drops the rows below the edge.
    const int top = std::max(0, (height - static_cast<int>(wrapped.size())) / 2);
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        const int x = std::max(0, (width - textWidth(wrapped[i])) / 2);
        out.write(x, top + static_cast<int>(i), wrapped[i],
                  Style{Ink::Default, i == 0 ? attr::kBold : std::uint8_t{0}});
    }
}

}  // namespace terminal
