#include "frontend/window/mission_overlay.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"
#include "kit/presentation.hpp"
#include "kit/weapon.hpp"
#include "kit/weapon_chooser.hpp"
#include "frontend/window/art.hpp"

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

// One of the phone's controls in the play field: the stick, or a button or toggle of the
// HUD (or a picture on one) other than the pause; the weapon chooser's buttons are not.
bool touchControl(const view::Element& e) {
    if (e.panel >= 0 || hasRole(e, engine::Role::PauseToggle)) return false;
    if (hasRole(e, engine::Role::Stick)) return true;
    for (const engine::Object* o = e.object; o; o = o->parent()) {
        if (o->getComponent<kit::WeaponChooser>()) return false;
        const auto* layout = o->getComponent<engine::Layout>();
        if (layout && layout->roles.has(engine::Role::PauseToggle)) return false;
        if (o->getComponent<engine::Button>() || o->getComponent<engine::Toggle>()) return true;
    }
    return false;
}

// Where the map of the yard goes with the compact HUD: small, in the top-left corner.
constexpr GridBox kEdgeMap{2, 11, 18, 18};
// The compact HUD's bottom row.
constexpr GridBox kEdgeRow{0, 82, 160, 8};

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
    if (!touch_ && touchControl(e)) return kNotShown;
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
                              const Pointer& pointer, bool controlling, double now) {
    hudBoxes_.clear();
    for (int i = 0; i < scene.size(); ++i) {
        const view::Element& e = scene[i];
        const auto mark = static_cast<Mark>(marks[static_cast<std::size_t>(i)]);
        const bool seen = e.interactive() || (e.kind == view::ElementKind::Text && !e.caption.empty()) ||
                          hasRole(e, engine::Role::HealthBar) || hasRole(e, engine::Role::Minimap);
        if (mark == kPainted && e.panel < 0 && seen && !hasRole(e, engine::Role::Minimap)) addBox(boxOf(e));
        if (mark != kDrawnHere) continue;
        if (hasRole(e, engine::Role::Minimap)) {
            const GridBox b = touch_ ? boxOf(e) : kEdgeMap;
            world_.drawMap(c, arena, b);
            addBox(b);
        } else if (killCounter(e) && !mission_->claims(engine, e)) {
            const GridBox b = boxOf(e);
            c.text("Kills " + e.caption, b.x - 10, b.y, b.w + 20, b.h, 4.0f, pal::kInk, true);
            addBox({b.x - 10, b.y, b.w + 20, b.h});
        }
    }
    for (const view::Element& e : scene) {
        if (!hasRole(e, engine::Role::HealthBar)) continue;
        const GridBox b = boxOf(e);
        world_.drawHealthNumber(c, arena, b);
        addBox({b.x + b.w, b.y - 1.5f, 21, b.h + 3});
    }
    if (touch_) {
        world_.drawWeaponPanel(c, arena);
        addBox({2, 40, 44, 9});
    } else if (controlling) {
        // Over a panel (pause, results) the panel has the screen.
        drawEdges(c, arena, scene);
    }
    world_.drawCues(c, arena, engine);
    // A refusal, briefly, over the middle of the view's top (where the cues are).
    if (const std::string_view word = refusalShown(now); !word.empty()) {
        c.chamfer(58, 17, 44, 6, 1, Rgba{16, 20, 26, 220});
        c.text(std::string(word), 58, 17, 44, 6, 3.4f, pal::kYellow, true);
        addBox({58, 17, 44, 6});
    }
    // Over a panel (pause, results) the pointer is a plain pointer: no aim mark.
    if (controlling) world_.drawCrosshair(c, *mission_, engine, pointer.x, pointer.y, pointer.inside);
}

// The compact HUD's bottom row: the gun and its rounds, grenades, health kits, the aim
// and run toggles, each with its key; the pause key beside the pause button.
void MissionOverlay::drawEdges(Canvas& c, kit::Arena& arena, const view::SceneView& scene) {
    const kit::PlayerCharacter* p = arena.player();
    // What the phone's buttons show, read from them: the counts on the supply buttons
    // (grenades, health kits), the aim and run toggles' states.
    std::string grenades = "0", kits = "0";
    bool aiming = false, running = false;
    for (const view::Element& e : scene) {
        if (e.panel >= 0) continue;
        if (hasRole(e, engine::Role::AimToggle)) aiming = e.on;
        if (hasRole(e, engine::Role::RunToggle)) running = e.on;
        // A supply button's count is the text on it (its detail).
        if (hasRole(e, engine::Role::Supply) && e.item == kit::kSupplyGrenades) grenades = e.detail;
        if (hasRole(e, engine::Role::Supply) && e.item == kit::kSupplyHealthKits) kits = e.detail;
    }
    auto key = [&](view::Action a) {
        if (!bindings_) return std::string();
        const auto& k = bindings_->keys(a);
        return k.empty() ? std::string() : view::keyName(k.front());
    };
    const GridBox row = kEdgeRow;
    c.rect(row.x, row.y, row.w, row.h, Rgba{12, 15, 20, 215});
    addBox(row);
    char line[96];
    float x = 2;
    // A fact and its key: the key in a small box, the fact after it.
    auto chip = [&](const std::string& k, const std::string& text, float w, Rgba ink) {
        if (!k.empty()) {
            c.chamfer(x, row.y + 1.5f, 6, 5, 0.6f, pal::kButton);
            c.text(k, x, row.y + 1.5f, 6, 5, 2.6f, pal::kInk, true);
        }
        c.text(text, x + 7, row.y + 1, w - 8, 6, 3.2f, ink, true, Align::Left);
        x += w;
    };
    if (const kit::Weapon* w = p ? p->drawnWeapon() : nullptr) {
        drawGun(c, x, row.y + 1, 12, 6, std::clamp(p->currentWeapon, 0, 7));
        x += 13;
        const std::string_view state = kit::activityWord(kit::activityOf(*p));
        std::snprintf(line, sizeof line, "%s %d/%d", w->object().name.c_str(), w->magazineBullets,
                      w->reserveBullets);
        c.text(line, x, row.y + 1, 34, 6, 3.2f, p->outOfAmmo() || p->lowAmmo() ? pal::kYellow : pal::kInk,
               true, Align::Left);
        x += 35;
        chip(key(view::Action::Reload), state.empty() ? "Reload" : std::string(state), 24,
             state.empty() ? pal::kInkDim : pal::kYellow);
    } else {
        x += 72;
    }
    chip(key(view::Action::Grenade), "Grenades " + grenades, 27, pal::kInk);
    chip(key(view::Action::HealthKit), "Kits " + kits, 19, pal::kInk);
    chip(key(view::Action::AimToggle), std::string("Aim ") + (aiming ? "on" : "off"), 20,
         aiming ? pal::kYellow : pal::kInkDim);
    chip(key(view::Action::RunToggle), std::string("Run ") + (running ? "on" : "off"), 20,
         running ? pal::kYellow : pal::kInkDim);
    // The pause key, left of the pause button.
    const std::string pause = key(view::Action::Pause);
    if (!pause.empty()) {
        c.chamfer(139, 3.5f, 6, 5, 0.6f, pal::kButton);
        c.text(pause, 139, 3.5f, 6, 5, 2.6f, pal::kInk, true);
        addBox({139, 3.5f, 6, 5});
    }
}

}  // namespace window
