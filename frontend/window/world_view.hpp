// The mission drawn top-down in the window from the kit's arena accessors, as the
// terminal's world painter reads them: the yard's floor and walls, the vehicles, the
// player and every enemy with its facing and a small health bar, bullets as tracers with
// muzzle flashes, hits, grenades with their fuse, blasts with a shake of the view, the
// grenade's arc, landing point and blast radius while the player aims one, the crosshair,
// the map of the whole yard and the weapon panel.
//
// Shapes tell who is who before colours do: the player is a round figure with a ring
// round it, soldiers are squares with a helmet, zombies are ragged circles with their
// arms held out, a dead body is a dark cross.
//
// The view is centred where the mission view centres its own (its camera), so a point
// under the mouse is the same ground for both; the window shows kUnitsPerMetre grid
// units a metre (20 px at 1280 x 720), about 64 m by 36 m of ground.
#pragma once

#include <unordered_map>

#include "engine/engine.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/window/canvas.hpp"
#include "frontend/window/screen_painter.hpp"

namespace kit {
class Arena;
class Combatant;
}  // namespace kit

namespace window {

struct GrenadeAim {
    bool shown = false;
    engine::Vector3 target = engine::kVectorZero;  // the ground under the pointer
};

class WorldView {
public:
    static constexpr float kUnitsPerMetre = 2.5f;
    static constexpr double kFlashSeconds = 0.06;
    static constexpr double kHitSeconds = 0.18;
    static constexpr double kShakeSeconds = 0.35;
    // The framed camera: how far ahead of the player it looks along the aim, how near an
    // enemy must be to be kept in view (the soldiers' reach and a little more), the ground
    // kept round them, and how far back it may step.
    static constexpr float kLeadMetres = 6.0f;
    static constexpr float kThreatMetres = 34.0f;
    static constexpr float kFrameMarginMetres = 1.5f;
    static constexpr float kFarthestUnitsPerMetre = 0.8f;
    // The ground between the compact HUD's edges, on the grid.
    static constexpr GridBox kClearField{22, 11, 136, 69};

    // Framed: the camera leads and steps back as above; else it is centred on the player
    // at kUnitsPerMetre (the phone's view, for touch).
    void setFramed(bool framed) { framed_ = framed; }
    [[nodiscard]] float unitsPerMetre() const { return scale_; }

    // The world under the widgets. `blast`: a grenade went off in the frame (the view
    // shakes); `realNow` drives the short effects.
    void draw(Canvas& c, kit::Arena& arena, const view::KitMission& mission, const engine::Engine& engine,
              const GrenadeAim& grenade, bool blast, double realNow);
    // The whole yard in a box (the scene's minimap picture).
    void drawMap(Canvas& c, kit::Arena& arena, const GridBox& box);
    // The crosshair where the aim is (its look from the HUD's crosshair).
    void drawCrosshair(Canvas& c, const view::KitMission& mission, const engine::Engine& engine,
                       float pointerX, float pointerY, bool pointerInside);
    // The drawn gun, its bullets, and what keeps it from firing, at the top of the view.
    void drawWeaponPanel(Canvas& c, kit::Arena& arena);
    // The kit's cues for the player as short words and a flash (game time).
    void drawCues(Canvas& c, kit::Arena& arena, const engine::Engine& engine);
    // "HP 87" beside the health bar.
    void drawHealthNumber(Canvas& c, kit::Arena& arena, const GridBox& bar);

    // Between the grid and the ground, for the pointer (valid after draw()).
    [[nodiscard]] engine::Vector3 toGround(float gx, float gy) const;
    [[nodiscard]] Pt toGrid(engine::Vector3 at) const;

private:
    void drawWalls(Canvas& c, kit::Arena& arena);
    void drawCombatants(Canvas& c, kit::Arena& arena, const kit::Combatant* target, double now, bool bodies);
    void noteHits(kit::Arena& arena, double now);
    void frame(kit::Arena& arena, const view::KitMission& mission, double now);

    engine::Vector3 centre_ = engine::kVectorZero;
    float scale_ = kUnitsPerMetre;
    bool framed_ = false;
    double lastFramed_ = -1;
    Pt shake_;
    struct Seen {
        float hp = 0;
        double hitAt = -1;
        double diedAt = -1;
    };
    std::unordered_map<const kit::Combatant*, Seen> seen_;
    double shakeUntil_ = -1;
};

}  // namespace window
