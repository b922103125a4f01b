/*
 * Turns the player's state and a few scene elements into two rows of text, and draws a separate
 * glyph legend. Within a frame, claims() gathers the counter's text and the button counts after
 * beginFrame() has cleared them, update() compares health and headshot reports with the previous
 * reading to start timed cues, and paint() only reads what both left behind. So both have to run
 * before paint() for the strip to be current. Both rows go through a small writer that places
 * whole pieces from left to right and leaves out one that does not fit.
 */
#include "frontend/view/hud_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/widgets.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_character.hpp"
#include "kit/weapon.hpp"

namespace view {

namespace {

constexpr int kHpBarCells = 8;

// Null when the element has no object or the object has no Layout, so callers test the result
// before reading roles.
const engine::Layout* layoutOf(const Element& e) {
    return e.object ? e.object->getComponent<engine::Layout>() : nullptr;
}

// Printable ASCII, cell by cell; returns the columns used.
int putText(CellBuffer& out, int x, int y, std::string_view text, Style style, int maxColumns) {
    int used = 0;
    for (char c : text) {
        if (used >= maxColumns) break;
        // Each byte takes exactly one cell, which is what lets Writer use text.size() as a width.
        // A byte outside printable ASCII becomes '?', so a two-byte UTF-8 letter shows as two of
        // them.
        out.put(x + used++, y, (c >= 0x20 && c < 0x7F) ? static_cast<char32_t>(c) : U'?', style);
    }
    return used;
}

// A piece of the strip after the ones before it, with two spaces between pieces; nothing
// of it when it does not fit whole, as a number cut short would mislead.
struct Writer {
    CellBuffer& out;
    // x is the next free column and end is exclusive: a piece may finish exactly at end.
    int x, y, end;
    bool first = true;

    bool fits(int width) const { return x + (first ? 0 : 2) + width <= end; }
    void gap() {
        if (!first) x += 2;
        first = false;
    }
    // A refused piece leaves x and first untouched, so a shorter piece offered later can still
    // take the room.
    bool put(std::string_view text, Style style) {
        if (!fits(static_cast<int>(text.size()))) return false;
        gap();
        x += putText(out, x, y, text, style, end - x);
        return true;
    }
};

// Without colours the attributes stay, so bold still sets a warning apart.
Style ink(bool colors, Ink colour, std::uint8_t attrs = 0) { return {colors ? colour : Ink::Default, attrs}; }

}  // namespace

// True means the strip shows the element in its place. A button is never claimed, even when its
// count is copied here, so a false result can still have changed the stored counts.
bool MissionHud::claims(const Element& e) {
    if (e.panel != -1) return false;
    if (e.interactive()) {
        // Only a detail made wholly of digits is a count: "3" is kept, while "3/5" or an empty
        // detail is not.
        const bool count = !e.detail.empty() && e.detail.find_first_not_of("0123456789") == std::string::npos;
        // Asked again within a frame: the count as it is now.
        for (int i = 0; i < buttonCount_; ++i) {
            if (Count& c = buttons_[static_cast<std::size_t>(i)]; c.label == e.caption) {
                if (count) c.value.assign(e.detail);
                return false;
            }
        }
        // Once all four slots are taken, further counts are ignored until beginFrame() empties the
        // list.
        if (count && buttonCount_ < kButtonCounts) {
            Count& c = buttons_[static_cast<std::size_t>(buttonCount_++)];
            c.label.assign(e.caption);
            c.value.assign(e.detail);
        }
        return false;
    }
    const engine::Layout* layout = layoutOf(e);
    if (e.kind == ElementKind::Bar) {
        // The player's health.
        return layout && layout->roles.has(engine::Role::HealthBar);
    }
    if (e.kind == ElementKind::Text && layout && layout->roles.has(engine::Role::Counter)) {
        counter_.assign(e.caption);
        counterLabel_.assign(layout->label.empty() ? std::string_view("Kills")
                                                   : std::string_view(layout->label));
        counterSeen_ = true;
        return true;
    }
    return false;
}

void MissionHud::update(const kit::PlayerCharacter& p, const kit::HeadshotIndicator* headshots, double now) {
    // A weak reference: a new mission's player is a new one even where it took the old
    // one's memory.
    if (player_.get() != &p) {
        player_ = &p;
        // -1 means no reading yet: the first health and report count of a new player only set the
        // baseline and raise no cue.
        lastHp_ = -1;
        lastReports_ = -1;
    }
    // Losses of up to half a point between two calls raise no cue, so the rounded figure is at
    // least 1. Falling from 87 to 74 gives "HIT -13" until now + 1.2.
    if (lastHp_ >= 0 && p.hp < lastHp_ - 0.5f) {
        hitUntil_ = now + kCueSeconds;
        lastDamage_ = static_cast<int>(std::lround(lastHp_ - p.hp));
    }
    lastHp_ = p.hp;
    if (headshots) {
        // Only a rise over a known count starts the cue; with no indicator the last count is kept
        // as it was.
        if (lastReports_ >= 0 && headshots->reports > lastReports_) headshotUntil_ = now + kCueSeconds;
        lastReports_ = headshots->reports;
    }
}

void MissionHud::paint(const kit::PlayerCharacter& p, CellRect strip, const std::array<int, kRows>& reserved,
                       Glyphs glyphs, bool colors, double now, CellBuffer& out) const {
    // The reserved columns are blanked too, so a control standing there has to be drawn after
    // this.
    out.fill(strip, U' ', Style{});
    const int topEnd = strip.right() - std::max(0, reserved[0]);
    const int end = strip.right() - std::max(0, reserved[1]);
    char text[96];

    // The top row: health, the counter, the weapon.
    Writer top{out, strip.x, strip.y, topEnd};
    // A maximum of zero or less falls back to the kit's own, which keeps the division below valid.
    const float maxHp = p.maxHp > 0 ? p.maxHp : kit::PlayerCharacter::kMaxHp;
    const float share = std::clamp(p.hp / maxHp, 0.0f, 1.0f);
    const bool lowHealth = p.alive && share <= kLowHealth;
    // Rounded up: a player still standing never reads HP 0.
    const int hp = p.alive ? std::max(1, static_cast<int>(std::ceil(p.hp))) : 0;
    std::snprintf(text, sizeof text, "HP %d", hp);
    const Style hpStyle =
        lowHealth ? ink(colors, Ink::Red, attr::kBold) : ink(colors, Ink::Green, attr::kBold);
    // The bar needs one space and all eight cells, or it is left out. With the strip at column 0,
    // "HP 87" ends at 5, the bar fills 6 to 13, and the next piece starts at 16.
    if (top.put(text, hpStyle) && top.x + 1 + kHpBarCells <= topEnd) {
        ++top.x;
        // 87 of 100 is 6.96 cells, so 7 are lit; 1 of 100 would round to none, but any health
        // above zero keeps one lit.
        const int filled = p.hp > 0 ? std::max(1, static_cast<int>(std::lround(share * kHpBarCells))) : 0;
        for (int i = 0; i < kHpBarCells; ++i) {
            const bool on = i < filled;
            out.put(top.x + i, top.y,
                    glyphs == Glyphs::Ascii ? (on ? U'#' : U'-') : (on ? U'\u2588' : U'\u2591'),
                    on ? hpStyle : Style{Ink::Default, attr::kDim});
        }
        top.x += kHpBarCells;
    }
    if (counterSeen_) {
        std::snprintf(text, sizeof text, "%s %s", counterLabel_.c_str(), counter_.c_str());
        top.put(text, Style{Ink::Default, attr::kBold});
    }
    const kit::Weapon* w = p.drawnWeapon();
    // The first match wins: a dead player reads "down" even if a reload was under way, and
    // "unarmed" appears only when nothing earlier applies.
    const char* state = !p.alive      ? "down"
                        : p.driving   ? "driving"
                        : p.reloading ? "reloading"
                        : p.swapping  ? "swapping"
                        : p.throwing  ? "throwing"
                        : !w          ? "unarmed"
                                      : "";
    bool lowAmmo = false, empty = false, dry = false;
    if (w) {
        empty = w->magazineBullets == 0;
        dry = empty && w->reserveBullets == 0;
        // The limit itself counts as low: with a magazine of 60, 12 bullets are low and 13 are
        // not. An empty magazine is excluded, as it has its own warnings.
        lowAmmo = !empty && w->magazineSize > 0 &&
                  static_cast<float>(w->magazineBullets) <= kLowAmmo * static_cast<float>(w->magazineSize);
        std::snprintf(text, sizeof text, "%s %d/%d", w->object().name.c_str(), w->magazineBullets,
                      w->reserveBullets);
        const Style ammo = empty     ? ink(colors, Ink::Red, attr::kBold)
                           : lowAmmo ? ink(colors, Ink::Yellow, attr::kBold)
                                     : Style{Ink::Default, attr::kBold};
        top.put(text, ammo);
    }
    for (int i = 0; i < buttonCount_; ++i) {
        const Count& c = buttons_[static_cast<std::size_t>(i)];
        std::snprintf(text, sizeof text, "%s %s", c.label.c_str(), c.value.c_str());
        top.put(text, Style{});
    }

    // The second row: warnings, then cues, then the legend's key at the right end.
    Writer cues{out, strip.x, strip.y + 1, end};
    const int seconds = static_cast<int>(std::max(0.0, now - p.cameAt()));
    // Formatted here only to measure it, since the cues must stop before it. At 83 seconds with
    // key "m" it is 19 columns, so with end at 80 the cues stop at 59 and the hint starts at 61.
    std::snprintf(text, sizeof text, "Time %d:%02d  %s legend", seconds / 60, seconds % 60,
                  legendKey_.c_str());
    const int hintWidth = static_cast<int>(std::string_view(text).size());
    cues.end = std::max(strip.x, end - hintWidth - 2);
    if (*state) cues.put(state, Style{Ink::Default, attr::kBold});
    if (throwTooClose_) cues.put(kit::PlayerCharacter::kTooClose, ink(colors, Ink::Yellow, attr::kBold));
    if (lowHealth) cues.put("LOW HEALTH", ink(colors, Ink::Red, attr::kBold));
    // At most one ammo warning shows, the gravest first; the reload prompt is dropped while a
    // reload is already running.
    if (dry) {
        cues.put("OUT OF AMMO", ink(colors, Ink::Red, attr::kBold));
    } else if (empty && !p.reloading) {
        cues.put("EMPTY: reload", ink(colors, Ink::Red, attr::kBold));
    } else if (lowAmmo) {
        cues.put("LOW AMMO", ink(colors, Ink::Yellow, attr::kBold));
    }
    if (now < hitUntil_) {
        std::snprintf(text, sizeof text, "HIT -%d", lastDamage_);
        cues.put(text, ink(colors, Ink::Red));
    }
    if (now < headshotUntil_) cues.put("HEADSHOT", ink(colors, Ink::Yellow, attr::kBold));
    // Formatted again because the hit cue may have overwritten the shared buffer.
    std::snprintf(text, sizeof text, "Time %d:%02d  %s legend", seconds / 60, seconds % 60,
                  legendKey_.c_str());
    // On a strip too narrow for the whole hint, it is left out rather than cut.
    if (end - hintWidth >= strip.x)
        putText(out, end - hintWidth, strip.y + 1, text, Style{Ink::Default, attr::kDim}, hintWidth);
}

void MissionHud::paintLegend(CellRect area, Glyphs glyphs, bool colors, CellBuffer& out) {
    struct Row {
        std::u32string_view unicode, ascii;
    };
    // Inside this function kRows is this table, not the class's count of strip rows.
    static constexpr Row kRows[] = {
        {U"@    you          +  aim", U"@    you          +  aim"},
        {U"s S  soldier      X  aim on an enemy", U"s S  soldier      X  aim on an enemy"},
        {U"z Z  zombie       x  body", U"z Z  zombie       x  body"},
        {U"\u2588    wall         \u2592  low wall", U"#    wall         =  low wall"},
        {U"\u2593    vehicle      \u25C6  grenade", U"%    vehicle      Q  grenade"},
        {U"\u2022    your shot    \u25E6  enemy shot", U"*    your shot    o  enemy shot"},
        {U"*    blast        \u00B7  ground, 4 m", U"*    blast        .  ground, 4 m"},
        {U"Upper case: it has seen you.", U"Upper case: it has seen you."},
    };
    constexpr int kWidth = 42;
    const int rows = static_cast<int>(std::size(kRows));
    // Right of the map and left of the HUD's buttons, as the scene places them.
    const int x = area.x + std::min(std::max(0, area.width - kWidth), area.width * 30 / 160);
    // Centred vertically, and shrunk to the area when that is smaller: eight rows and two borders
    // make 10, so in an area 22 high the box starts 6 down.
    const CellRect box{x, area.y + std::max(0, (area.height - rows - 2) / 2), std::min(kWidth, area.width),
                       std::min(rows + 2, area.height)};
    out.fill(box, U' ', Style{});
    out.frame(box, ink(colors, Ink::Cyan), glyphs);
    // Written after the frame, as it replaces part of the top border.
    out.write(box.x + 2, box.y, U" Legend ", Style{Ink::Default, attr::kBold}, box.width - 4);
    // Stops short of the bottom border: a box 6 high shows only the first four rows.
    for (int i = 0; i < rows && i + 1 < box.height - 1; ++i) {
        const Row& r = kRows[static_cast<std::size_t>(i)];
        out.write(box.x + 2, box.y + 1 + i, glyphs == Glyphs::Ascii ? r.ascii : r.unicode, Style{},
                  box.width - 4);
    }
}

}  // namespace view
