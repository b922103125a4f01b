#include "frontend/terminal/hud_painter.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/widgets.hpp"
#include "kit/player_character.hpp"
#include "kit/weapon.hpp"

namespace terminal {

namespace {

constexpr int kHpBarCells = 8;

const engine::Layout* layoutOf(const Element& e) {
    return e.object ? e.object->getComponent<engine::Layout>() : nullptr;
}

// Printable ASCII, cell by cell; returns the columns used.
int putText(CellBuffer& out, int x, int y, std::string_view text, Style style, int maxColumns) {
    int used = 0;
    for (char c : text) {
        if (used >= maxColumns) break;
        out.put(x + used++, y, (c >= 0x20 && c < 0x7F) ? static_cast<char32_t>(c) : U'?', style);
    }
    return used;
}

Style ink(bool colors, Ink colour, std::uint8_t attrs = 0) { return {colors ? colour : Ink::Default, attrs}; }

}  // namespace

// A piece of the strip after the ones before it, with two spaces between pieces; nothing
// of it when it does not fit whole, as a number cut short would mislead.
struct MissionHud::Writer {
    CellBuffer& out;
    int x, y, end;
    bool first = true;

    bool fits(int width) const { return x + (first ? 0 : 2) + width <= end; }
    void gap() {
        if (!first) x += 2;
        first = false;
    }
    bool put(std::string_view text, Style style) {
        if (!fits(static_cast<int>(text.size()))) return false;
        gap();
        x += putText(out, x, y, text, style, end - x);
        return true;
    }
};

void MissionHud::read(const SceneView& scene, const std::uint8_t* claimed) {
    buttonCount_ = 0;
    counterSeen_ = false;
    covered_.fill(1 << 20);
    for (int i = 0; i < scene.size(); ++i) {
        const Element& e = scene[i];
        if (e.panel != -1) continue;
        if (e.interactive()) {
            noteCount(e);
            if (!claimed || !claimed[i]) noteCovered(e);
        } else if (e.kind == ElementKind::Text && view::KitMission::stripShows(e)) {
            const engine::Layout* layout = layoutOf(e);
            counter_.assign(e.caption);
            counterLabel_.assign(layout->label.empty() ? std::string_view("Kills")
                                                       : std::string_view(layout->label));
            counterSeen_ = true;
        }
    }
}

// A button showing a count (the health kits, the grenades): its caption and the count.
void MissionHud::noteCount(const Element& e) {
    const bool count = !e.detail.empty() && e.detail.find_first_not_of("0123456789") == std::string::npos;
    if (!count) return;
    for (int i = 0; i < buttonCount_; ++i) {
        if (Count& c = buttons_[static_cast<std::size_t>(i)]; c.label == e.caption) {
            c.value.assign(e.detail);
            return;
        }
    }
    if (buttonCount_ == kButtonCounts) return;
    Count& c = buttons_[static_cast<std::size_t>(buttonCount_++)];
    c.label.assign(e.caption);
    c.value.assign(e.detail);
}

// A control the scene keeps on the strip's rows: the strip ends before it.
void MissionHud::noteCovered(const Element& e) {
    for (int row = std::max(0, e.rect.y); row < std::min(kRows, e.rect.bottom()); ++row) {
        int& covered = covered_[static_cast<std::size_t>(row)];
        covered = std::min(covered, e.rect.x - 1);
    }
}

void MissionHud::update(const std::vector<kit::Fact>& facts) {
    for (const kit::Fact& f : facts) {
        if (f.kind == kit::FactKind::HitTaken) {
            hitDamage_ = f.at == hitAt_ ? hitDamage_ + f.amount : f.amount;
            hitAt_ = f.at;
        } else if (f.kind == kit::FactKind::Headshot) {
            headshotAt_ = f.at;
        }
    }
}

// [SECTION] The strip

// What the strip says of the player and the drawn weapon.
struct MissionHud::Readings {
    float share = 0;  // of full health
    bool lowHealth = false;
    int hp = 0;
    std::string state;
    const kit::Weapon* weapon = nullptr;
    bool empty = false, dry = false, lowAmmo = false;
};

MissionHud::Readings MissionHud::read(const kit::PlayerCharacter& p) {
    Readings r;
    const float maxHp = p.maxHp > 0 ? p.maxHp : kit::PlayerCharacter::kMaxHp;
    r.share = std::clamp(p.hp / maxHp, 0.0f, 1.0f);
    r.lowHealth = p.lowHealth();
    // Rounded up: a player still standing never reads HP 0.
    r.hp = p.alive ? std::max(1, static_cast<int>(std::ceil(p.hp))) : 0;
    r.weapon = p.drawnWeapon();
    // The kit's word, in the strip's lower case.
    const std::string_view word = kit::activityWord(kit::activityOf(p));
    r.state.assign(word.begin(), word.end());
    if (!r.state.empty())
        r.state[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(r.state[0])));
    if (const kit::Weapon* w = r.weapon) {
        r.empty = w->magazineBullets == 0;
        r.dry = r.empty && w->reserveBullets == 0;
    }
    // The kit's rule: the drawn weapon is on its last magazine.
    r.lowAmmo = p.lowAmmo();
    return r;
}

void MissionHud::paint(const kit::PlayerCharacter& p, CellRect strip, Glyphs glyphs, bool colors, double now,
                       CellBuffer& out) const {
    out.fill(strip, U' ', Style{});
    const Readings r = read(p);
    Writer top{out, strip.x, strip.y, strip.right() - reservedColumns(strip, 0)};
    paintHealth(top, p, r, glyphs, colors);
    paintCounts(top, r, colors);
    Writer cues{out, strip.x, strip.y + 1, strip.right() - reservedColumns(strip, 1)};
    paintCues(cues, p, r, colors, now);
}

// The columns at the right end of a row of the strip that are left to the scene (its pause
// button, which may stand on the second row alone).
int MissionHud::reservedColumns(CellRect strip, int row) const {
    const int covered = covered_[static_cast<std::size_t>(row)];
    return covered < strip.right() ? strip.right() - covered : 0;
}

// "HP 87" and the bar of eight cells after it.
void MissionHud::paintHealth(Writer& top, const kit::PlayerCharacter& p, const Readings& r, Glyphs glyphs,
                             bool colors) {
    char text[16];
    std::snprintf(text, sizeof text, "HP %d", r.hp);
    const Style hpStyle =
        r.lowHealth ? ink(colors, Ink::Red, attr::kBold) : ink(colors, Ink::Green, attr::kBold);
    if (!top.put(text, hpStyle) || top.x + 1 + kHpBarCells > top.end) return;
    ++top.x;
    const int filled = p.hp > 0 ? std::max(1, static_cast<int>(std::lround(r.share * kHpBarCells))) : 0;
    for (int i = 0; i < kHpBarCells; ++i) {
        const bool on = i < filled;
        top.out.put(top.x + i, top.y,
                    glyphs == Glyphs::Ascii ? (on ? U'#' : U'-') : (on ? U'\u2588' : U'\u2591'),
                    on ? hpStyle : Style{Ink::Default, attr::kDim});
    }
    top.x += kHpBarCells;
}

// The counter, the drawn weapon's bullets, the counts of the HUD's buttons.
void MissionHud::paintCounts(Writer& top, const Readings& r, bool colors) const {
    char text[96];
    if (counterSeen_) {
        std::snprintf(text, sizeof text, "%s %s", counterLabel_.c_str(), counter_.c_str());
        top.put(text, Style{Ink::Default, attr::kBold});
    }
    if (const kit::Weapon* w = r.weapon) {
        std::snprintf(text, sizeof text, "%s %d/%d", w->object().name.c_str(), w->magazineBullets,
                      w->reserveBullets);
        const Style ammo = r.empty     ? ink(colors, Ink::Red, attr::kBold)
                           : r.lowAmmo ? ink(colors, Ink::Yellow, attr::kBold)
                                       : Style{Ink::Default, attr::kBold};
        top.put(text, ammo);
    }
    for (int i = 0; i < buttonCount_; ++i) {
        const Count& c = buttons_[static_cast<std::size_t>(i)];
        std::snprintf(text, sizeof text, "%s %s", c.label.c_str(), c.value.c_str());
        top.put(text, Style{});
    }
}

// The second row: the state, the warnings, then the cues, and the mission's time with the
// legend's key at the right end.
void MissionHud::paintCues(Writer& cues, const kit::PlayerCharacter& p, const Readings& r, bool colors,
                           double now) const {
    char text[96];
    const int seconds = static_cast<int>(std::max(0.0, now - p.cameAt()));
    std::snprintf(text, sizeof text, "Time %d:%02d  %s legend", seconds / 60, seconds % 60,
                  legendKey_.c_str());
    const int hintWidth = static_cast<int>(std::string_view(text).size());
    const int start = cues.x, end = cues.end;
    if (end - hintWidth >= start)
        putText(cues.out, end - hintWidth, cues.y, text, Style{Ink::Default, attr::kDim}, hintWidth);
    cues.end = std::max(start, end - hintWidth - 2);
    if (!r.state.empty()) cues.put(r.state, Style{Ink::Default, attr::kBold});
    if (throwTooClose_) cues.put(kit::PlayerCharacter::kTooClose, ink(colors, Ink::Yellow, attr::kBold));
    if (r.lowHealth) cues.put("LOW HEALTH", ink(colors, Ink::Red, attr::kBold));
    if (r.dry) {
        cues.put("OUT OF AMMO", ink(colors, Ink::Red, attr::kBold));
    } else if (r.empty && !p.reloading) {
        cues.put("EMPTY: reload", ink(colors, Ink::Red, attr::kBold));
    } else if (r.lowAmmo) {
        cues.put("LOW AMMO", ink(colors, Ink::Yellow, attr::kBold));
    }
    if (kit::cueShown(hitAt_, now)) {
        std::snprintf(text, sizeof text, "HIT -%d", static_cast<int>(std::lround(hitDamage_)));
        cues.put(text, ink(colors, Ink::Red));
    }
    if (kit::cueShown(headshotAt_, now)) cues.put("HEADSHOT", ink(colors, Ink::Yellow, attr::kBold));
}

void MissionHud::paintLegend(CellRect area, Glyphs glyphs, bool colors, CellBuffer& out) {
    struct Row {
        std::u32string_view unicode, ascii;
    };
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
    const CellRect box{x, area.y + std::max(0, (area.height - rows - 2) / 2), std::min(kWidth, area.width),
                       std::min(rows + 2, area.height)};
    out.fill(box, U' ', Style{});
    out.frame(box, ink(colors, Ink::Cyan), glyphs);
    out.write(box.x + 2, box.y, U" Legend ", Style{Ink::Default, attr::kBold}, box.width - 4);
    for (int i = 0; i < rows && i + 1 < box.height - 1; ++i) {
        const Row& r = kRows[static_cast<std::size_t>(i)];
        out.write(box.x + 2, box.y + 1 + i, glyphs == Glyphs::Ascii ? r.ascii : r.unicode, Style{},
                  box.width - 4);
    }
}

}  // namespace terminal
