// The mission view `vornhelm play` uses: the kit's battlefield seen top-down around the
// player character (its camera, in the Ui's units), what the aim shows, and the mission
// keys and the mouse turned into the player character's controls, as the phone's stick,
// buttons and touches drive it. A display draws it in its own way (the terminal:
// terminal/mission_painter.hpp).
// It finds what it needs in any scene that has a kit arena with a player in it, and
// knows no game class.
//
// Where it is drawn: the whole scene area, under the widgets. The mission's HUD (the health
// bar, the kit and grenade buttons with their counts, the enemy counter, the pause
// button, the on-screen controls) is the scene's own widgets, which the generic drawer
// paints over the world. With the status strip on (kStripRows over the world), the
// player's health bar and the enemy counter are the strip's, and the HUD's buttons outside
// a panel are left out (their keys do what they do), all but the pause toggle; and three
// pictures are claimed for the world view to draw:
//   - the kit's crosshair (Role::Crosshair): drawn in the world where the aim is, in the look the HUD
//     gives it (peaceful, enemy, hidden), since a crosshair fixed at the middle of a
//     top-down view would only cover the player;
//   - the minimap picture (Role::Minimap): filled with the map of the whole yard;
//   - the phone's move stick (Role::Stick): a thumb's picture means nothing at a
//     keyboard, so the move keys are written there instead ("w/a/s/d" over "move").
//
// Controls, read once a frame from view::MissionControls and turned into the kit's mission
// actions (kit/mission_actions.hpp), which say what each does to the player character:
//   move      the held move keys give a ground direction (north is up)
//   aim       the held aim keys point the aim eight ways; the kit's aim assist
//             (kit/aim_assist.hpp) then catches the living enemy in sight nearest that way
//             (within kCatchDegrees and the weapon's reach) and stays on it until it dies
//             or has been out of sight for kLoseSeconds, as a thumb follows a target on a
//             phone and a key cannot. The mouse over the world aims at the ground under
//             it, or at an enemy within kPointerCatchCells of it.
//             After kAimIdleSeconds without an aim, a walking player aims where they walk.
//   fire      the trigger is held while the fire key is held or the mouse button is down
//             on the world; every press or click pulls it once besides, so a tap fires
//   reload, grenade, health kit, vehicle, 1 to 8: one action a press
//   grenade   besides, while an aim is set and a grenade could be thrown, its landing
//             and blast are drawn from the kit's planThrow() (throwTooClose: the kit
//             would refuse it); a throw tried and refused says so among the kit's facts
//   pause     is the Ui's: it presses the scene's pause toggle (Role::PauseToggle)
// Every call into the kit (and through its hooks into the game) runs inside the engine's
// callback boundary: a fault is one log line, never the end of the game.
//
// Holding (the terminal too small, the help up, the legend open): the mission's time stops
// (time scale 0) and the controls are let go; on release the time scale comes back, unless
// the game set another meanwhile. The legend key closes the legend again; should the game
// take the time over while it is open (its pause, a new scene), the legend closes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "kit/aim_assist.hpp"
#include "kit/arena.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_character.hpp"
#include "frontend/view/overlays.hpp"
#include "frontend/view/scene_view.hpp"
#include "frontend/view/world_camera.hpp"

namespace view {

enum class CrosshairLook { Hidden, Peaceful, Enemy };

// What the aim shows now, on the ground, for a display to draw.
struct AimLook {
    CrosshairLook crosshair = CrosshairLook::Hidden;
    // Where the crosshair is, when there is an aim.
    bool hasAim = false;
    engine::Vector3 aimPoint = engine::kVectorZero;
    // The enemy the aim is held on; nullptr for none.
    const kit::Combatant* target = nullptr;
    // Where a grenade thrown now would land and how far its blast reaches (the kit's own
    // plan), while one could be thrown; and whether the kit would refuse that throw.
    bool hasThrow = false;
    engine::Vector3 throwLanding = engine::kVectorZero;
    float throwRadius = 0;
    bool throwTooClose = false;
};

class KitMission final : public MissionView {
public:
    static constexpr float kCatchDegrees = static_cast<float>(kAimCatchDegrees);
    static constexpr double kLoseSeconds = 0.75;
    static constexpr float kPointerCatchCells = 1.5f;
    static constexpr double kAimIdleSeconds = 1.5;
    // How far ahead the crosshair sits when aiming a way rather than at someone.
    static constexpr float kAimMetres = 6.0f;
    // The game's own pause slows time almost to a stop; below this the mission is paused.
    static constexpr float kPausedTimeScale = 0.01f;
    // The status strip's rows, on top of the mission area.
    static constexpr int kStripRows = 2;

    // The strip on top of the mission area and the world under it.
    [[nodiscard]] static CellRect stripArea(CellRect area) {
        return {area.x, area.y, area.width, kStripRows};
    }
    [[nodiscard]] static CellRect worldArea(CellRect area) {
        return {area.x, area.y + kStripRows, area.width, std::max(0, area.height - kStripRows)};
    }

    [[nodiscard]] bool shown(const engine::Engine& engine) const override;
    [[nodiscard]] bool takesControls(const engine::Engine& engine) const override;
    void control(engine::Engine& engine, const MissionControls& controls) override;
    void hold(engine::Engine& engine, bool held) override;
    void sceneBegan(engine::Engine& engine) override;
    void place(const engine::Engine& engine, CellRect area) override;
    [[nodiscard]] bool claims(const engine::Engine& engine, const Element& element) const override;
    // A display that knows the ground under its pointer finer than the view's cells: the
    // pointer aims there. `exact` leaves out the catch of a near enemy, so a grenade being
    // aimed goes where it points.
    void setPointerGround(std::optional<engine::Vector3> ground, bool exact) {
        pointerGround_ = ground;
        exactPointer_ = exact;
    }
    void setMoveKeys(const std::string& keys) override { moveKeys_ = keys; }
    void setLegendKey(const std::string& key) override { legendKey_ = key; }
    // A terminal draws the status strip above the world in place of the scene's health bar
    // and counter; a display that draws the HUD its own way leaves it off.
    void setStatusStrip(bool on) { strip_ = on; }
    [[nodiscard]] bool statusStrip() const { return strip_; }
    [[nodiscard]] bool legendShown() const { return legendShown_; }
    [[nodiscard]] const std::string& moveKeys() const { return moveKeys_; }
    [[nodiscard]] const std::string& legendKey() const { return legendKey_; }
    // The area of the last placing: the strip and the world.
    [[nodiscard]] CellRect missionArea() const { return missionArea_; }
    // The health bar and the free-standing counter, which the status strip shows instead.
    [[nodiscard]] static bool stripShows(const Element& element);

    // The battlefield and its player on screen now, or nullptr.
    [[nodiscard]] kit::Arena* arena(const engine::Engine& engine) const;
    [[nodiscard]] kit::PlayerCharacter* player(const engine::Engine& engine) const;
    // The enemy the aim is on, or nullptr.
    [[nodiscard]] const kit::Combatant* target() const { return assist_.target(); }
    // The view of the last placing.
    [[nodiscard]] const WorldCamera& camera() const { return camera_; }
    // What the aim shows now (not const of the kit: it plans a throw against the walls).
    [[nodiscard]] AimLook aimLook(const engine::Engine& engine) const;

private:
    enum class Aim { None, Way, Target, Pointer };

    static kit::AimAssist makeAssist() {
        kit::AimAssist a;
        a.coneDegrees = kCatchDegrees;
        a.loseSeconds = static_cast<float>(kLoseSeconds);
        a.wayMetres = kAimMetres;
        return a;
    }

    void letGo(engine::Engine& engine, kit::PlayerCharacter& p);
    void steer(engine::Engine& engine, kit::Arena& arena, kit::PlayerCharacter& p, const MissionControls& c);
    void press(engine::Engine& engine, kit::PlayerCharacter& p, const MissionControls& c);
    [[nodiscard]] const kit::CrosshairWidget* crosshair(const engine::Engine& engine) const;
    [[nodiscard]] CrosshairLook crosshairLook(const engine::Engine& engine,
                                              const kit::PlayerCharacter& p) const;
    [[nodiscard]] bool throwPreviewed(const kit::PlayerCharacter& p) const;
    // The map, the stick and the crosshair: drawn by the world view whatever else is.
    [[nodiscard]] static bool rolesClaimed(const Element& element);

    // Found again when the scene changes; searched at most once a frame while missing.
    mutable engine::Ref<kit::Arena> arena_;
    mutable std::int64_t arenaSearched_ = -1;
    mutable engine::Ref<kit::CrosshairWidget> crosshair_;
    mutable std::int64_t crosshairSearched_ = -1;

    // Stops or restarts the mission's time for the holds together (the Ui's, the legend's).
    void holdTime(engine::Engine& engine);
    void closeLegend(engine::Engine& engine);

    bool steering_ = false;  // the controls are ours to let go
    bool uiHeld_ = false;    // the Ui holds the mission (help, too small)
    bool held_ = false;      // the mission's time is stopped by us
    float heldScale_ = 1;

    Aim aim_ = Aim::None;
    engine::Vector3 aimWay_ = engine::kVectorForward;
    engine::Vector3 aimPoint_ = engine::kVectorZero;
    kit::AimAssist assist_ = makeAssist();
    double lastAimInput_ = 0;
    int aimKeys_ = 0;  // the aim keys held last frame, as bits
    int pointerX_ = -1, pointerY_ = -1;
    std::optional<engine::Vector3> pointerGround_;
    bool exactPointer_ = false;

    WorldCamera camera_;
    CellRect missionArea_;  // the strip and the world: where the pointer is counted from
    bool drawn_ = false;
    bool legendShown_ = false;
    bool strip_ = false;
    std::string moveKeys_ = "w/a/s/d";
    std::string legendKey_ = "m";
};

}  // namespace view
