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
#include <vector>

#include "kit/presentation.hpp"
#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/terminal/model.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/scene_view.hpp"

namespace kit {
class PlayerCharacter;
}  // namespace kit

namespace terminal {

class MissionHud {
public:
    static constexpr int kRows = view::KitMission::kStripRows;

    // The strip on top of the mission area and the world under it.
    [[nodiscard]] static CellRect strip(CellRect area) { return view::KitMission::stripArea(area); }
    [[nodiscard]] static CellRect world(CellRect area) { return view::KitMission::worldArea(area); }

    // What the strip repeats of the scene as painted (`claimed` per element, as the Ui has
    // it): the counter the strip shows instead (its text and label), the counts of the
    // HUD's buttons with their captions, and where a control of the scene stands on the
    // strip's rows (the pause button), which the strip then ends before.
    void read(const SceneView& scene, const std::uint8_t* claimed);

    // Once a frame, with the frame's facts: the hits and headshots for the cues, which stay
    // kit::kCueSeconds.
    void update(const std::vector<kit::Fact>& facts);
    // The columns read() found the scene's controls on are left to them.
    void paint(const kit::PlayerCharacter& player, CellRect strip, Glyphs glyphs, bool colors, double now,
               CellBuffer& out) const;
    // A grenade thrown in the present aim would be refused (its blast would reach the
    // player): the strip says so before the key is pressed.
    void setThrowTooClose(bool on) { throwTooClose_ = on; }
    // The key the legend is on, for the strip's hint ("m").
    void setLegendKey(std::string key) { legendKey_ = std::move(key); }
    [[nodiscard]] const std::string& legendKey() const { return legendKey_; }

    // The legend box over the world in `area`, between the map and the buttons.
    static void paintLegend(CellRect area, Glyphs glyphs, bool colors, CellBuffer& out);

private:
    struct Writer;
    struct Readings;

    void noteCount(const Element& e);
    void noteCovered(const Element& e);
    [[nodiscard]] static Readings read(const kit::PlayerCharacter& p);
    [[nodiscard]] int reservedColumns(CellRect strip, int row) const;
    static void paintHealth(Writer& top, const kit::PlayerCharacter& p, const Readings& r, Glyphs glyphs,
                            bool colors);
    void paintCounts(Writer& top, const Readings& r, bool colors) const;
    void paintCues(Writer& cues, const kit::PlayerCharacter& p, const Readings& r, bool colors,
                   double now) const;

    struct Count {
        std::string label, value;
    };
    static constexpr int kButtonCounts = 4;
    std::string counter_, counterLabel_;
    // The HUD buttons that show a count (the health kits, the grenades), in scene order.
    std::array<Count, kButtonCounts> buttons_;
    int buttonCount_ = 0;
    bool counterSeen_ = false;
    // Per row of the strip, the last column before a control of the scene there.
    std::array<int, kRows> covered_{};
    // The last hit taken and the hit points it took (every hit of that moment), the last
    // headshot: when they were, in scaled seconds (negative: none yet).
    double hitAt_ = -1, headshotAt_ = -1;
    float hitDamage_ = 0;
    std::string legendKey_ = "m";
    bool throwTooClose_ = false;
};

}  // namespace terminal
