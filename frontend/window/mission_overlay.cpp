#include "frontend/window/mission_overlay.hpp"

#include <algorithm>

#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"

namespace window {

namespace {

bool hasRole(const view::Element& e, engine::Role role) {
    const auto* layout = e.object ? e.object->getComponent<engine::Layout>() : nullptr;
    return layout && layout->roles.has(role);
}

// Whether a HUD button that gets the player in or out of a vehicle can do so now.
bool vehicleButtonUsable(const view::Element& e, kit::PlayerCharacter& p) {
    if (hasRole(e, engine::Role::VehicleExit)) return p.driving;
    if (!hasRole(e, engine::Role::VehicleEnter)) return true;
    return p.alive && !p.driving && p.vehicleInReach() != nullptr;
}

// The enemies killed of the mission's total ("3/10"): written with what it counts.
bool killCounter(const view::Element& e) {
    return e.kind == view::ElementKind::Text && hasRole(e, engine::Role::KillCounter);
}

}  // namespace

kit::Arena* MissionOverlay::arena(const engine::Engine& engine) const {
    return mission_ ? mission_->arena(engine) : nullptr;
}

kit::Arena* MissionOverlay::shownArena(const engine::Engine& engine) const {
    kit::Arena* a = arena(engine);
    return a && mission_->shown(engine) ? a : nullptr;
}

GroundCell MissionOverlay::cellOf(engine::Vector3 ground) const {
    const view::WorldCamera& cam = mission_->camera();
    return {std::clamp(cam.column(ground.x), cam.area.x, cam.area.right() - 1),
            std::clamp(cam.row(ground.z), cam.area.y, cam.area.bottom() - 1)};
}

bool MissionOverlay::claimed(const engine::Engine& engine, const view::Element& e) const {
    return mission_->claims(engine, e) || hasRole(e, engine::Role::Minimap) ||
           hasRole(e, engine::Role::Crosshair);
}

MissionOverlay::Mark MissionOverlay::markOf(const engine::Engine& engine, kit::Arena& arena,
                                            const view::Element& e) const {
    if (claimed(engine, e) || killCounter(e)) return kDrawnHere;
    kit::PlayerCharacter* p = arena.player();
    return p && !vehicleButtonUsable(e, *p) ? kNotShown : kPainted;
}

void MissionOverlay::drawUnder(Canvas& c, const engine::Engine& engine, kit::Arena& arena,
                               const view::SceneView& scene, const Pointer& pointer, bool blast, double now,
                               std::vector<unsigned char>& marks) {
    // The mission view's camera follows the player; its pointer aim reads it.
    mission_->place(engine, {0, 0, 160, 90});
    const GrenadeAim aim{pointer.right && pointer.inside, world_.toGround(pointer.x, pointer.y)};
    world_.draw(c, arena, *mission_, engine, aim, blast, now);
    marks.resize(static_cast<std::size_t>(scene.size()));
    for (int i = 0; i < scene.size(); ++i)
        marks[static_cast<std::size_t>(i)] = markOf(engine, arena, scene[i]);
}

void MissionOverlay::drawOver(Canvas& c, const engine::Engine& engine, kit::Arena& arena,
                              const view::SceneView& scene, const std::vector<unsigned char>& marks,
                              const Pointer& pointer, bool controlling) {
    for (int i = 0; i < scene.size(); ++i) {
        const view::Element& e = scene[i];
        if (marks[static_cast<std::size_t>(i)] != kDrawnHere) continue;
        if (hasRole(e, engine::Role::Minimap)) {
            world_.drawMap(c, arena, boxOf(e));
        } else if (killCounter(e) && !mission_->claims(engine, e)) {
            const GridBox b = boxOf(e);
            c.text("Kills " + e.caption, b.x - 10, b.y, b.w + 20, b.h, 4.0f, pal::kInk, true);
        }
    }
    for (const view::Element& e : scene) {
        if (hasRole(e, engine::Role::HealthBar)) world_.drawHealthNumber(c, arena, boxOf(e));
    }
    world_.drawWeaponPanel(c, arena);
    world_.drawCues(c, arena, engine);
    // Over a panel (pause, results) the pointer is a plain pointer: no aim mark.
    if (controlling) world_.drawCrosshair(c, *mission_, engine, pointer.x, pointer.y, pointer.inside);
}

}  // namespace window
