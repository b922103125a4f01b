// The mission's status strip: two rows above the battlefield, so nothing of it ever covers
// the world. The top row reads the numbers a player plays by, each with its word:
//     HP 87 ████░░░░  Kills 3/10  MiniGun 12/400  Health kit 3  Grenade 2
// and the second row the warnings and short cues, each a word as well as a colour:
//     LOW HEALTH  LOW AMMO  HIT -13  HEADSHOT                 Time 1:23  m legend
// The time is the mission's: scaled seconds since its player came (the kit's cameAt()),
// so every mission, a restarted one too, starts at 0:00, however late it is first drawn.
// It replaces the scene's health bar and its free-standing counter (the enemy counter),
// which the mission view then leaves out; their values come from the kit's player and
// from the counter's own text, so the strip shows what the game shows. The HUD's buttons
// are not drawn over the world (the mission view leaves them out; each has its key); the
// counts they show are repeated on the strip with their captions.
//
// The legend of the world's glyphs is a box the legend key opens over the world and
// closes again, as the help does for the keys.
//
// Everything drawn here is ASCII or a box glyph put cell by cell: the strip is drawn every
// frame and allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/ref.hpp"
#include "frontend/view/cell_buffer.hpp"
#include "frontend/view/scene_view.hpp"

namespace kit {
class PlayerCharacter;
class HeadshotIndicator;
}  // namespace kit

namespace view {

class MissionHud {
public:
    static constexpr int kRows = 2;
    // A quarter of full health and a fifth of a magazine are low.
    static constexpr float kLowHealth = 0.25f;
    static constexpr float kLowAmmo = 0.2f;
    // How long a cue stays, in scaled seconds.
    static constexpr double kCueSeconds = 1.2;

    // The strip on top of the mission area and the world under it.
    [[nodiscard]] static CellRect strip(CellRect area) { return {area.x, area.y, area.width, kRows}; }
    [[nodiscard]] static CellRect world(CellRect area) {
        return {area.x, area.y + kRows, area.width, std::max(0, area.height - kRows)};
    }

    // Whether the strip shows what the element shows (the player's health bar, a counter
    // that stands on its own); a counter's text and label are kept for the strip.
    bool claims(const Element& element);
    // Call before the Ui asks about the elements of a frame.
    void beginFrame() {
        buttonCount_ = 0;
        counterSeen_ = false;
    }

    // Once a frame, with the scaled time: notes hits and headshots for the cues.
    void update(const kit::PlayerCharacter& player, const kit::HeadshotIndicator* headshots, double now);
    // `reserved[row]` columns at the right end of each row of the strip are left to the
    // scene (its pause button, which may stand on the second row alone).
    void paint(const kit::PlayerCharacter& player, CellRect strip, const std::array<int, kRows>& reserved,
               Glyphs glyphs, bool colors, double now, CellBuffer& out) const;
    // A grenade thrown in the present aim would be refused (its blast would reach the
    // player): the strip says so before the key is pressed.
    void setThrowTooClose(bool on) { throwTooClose_ = on; }
    // The key the legend is on, for the strip's hint ("m").
    void setLegendKey(std::string key) { legendKey_ = std::move(key); }
    [[nodiscard]] const std::string& legendKey() const { return legendKey_; }

    // The legend box over the world in `area`, between the map and the buttons.
    static void paintLegend(CellRect area, Glyphs glyphs, bool colors, CellBuffer& out);

private:
    struct Count {
        std::string label, value;
    };
    static constexpr int kButtonCounts = 4;
    std::string counter_, counterLabel_;
    // The HUD buttons that show a count (the health kits, the grenades), in scene order.
    std::array<Count, kButtonCounts> buttons_;
    int buttonCount_ = 0;
    bool counterSeen_ = false;
    float lastHp_ = -1;
    int lastReports_ = -1;
    int lastDamage_ = 0;
    double hitUntil_ = -1, headshotUntil_ = -1;
    // The player the cues above were taken from.
    engine::Ref<const kit::PlayerCharacter> player_;
    std::string legendKey_ = "m";
    bool throwTooClose_ = false;
};

}  // namespace view
