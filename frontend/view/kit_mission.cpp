#include "frontend/view/kit_mission.hpp"

#include <cmath>

#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/geometry.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/mission_actions.hpp"
#include "kit/player_character.hpp"
#include "frontend/view/scene_view.hpp"

namespace view {

namespace {

using engine::Vector3;

bool drawnImage(const engine::Image* image) {
    if (!image || !image->enabled() || image->color.a < 0.5f) return false;
    const engine::Object& o = image->object();
    if (!o.activeInHierarchy()) return false;
    for (const engine::Object* up = &o; up; up = up->parent()) {
        if (const auto* canvas = up->getComponent<engine::Canvas>(); canvas && !canvas->enabled())
            return false;
    }
    return true;
}

// The mission keys that are one kit action each, press for press.
struct KeyAction {
    Action key;
    kit::MissionAction::Kind action;
};
constexpr KeyAction kKeyActions[] = {
    {Action::Reload, kit::MissionAction::Kind::Reload},
    {Action::HealthKit, kit::MissionAction::Kind::HealthKit},
    {Action::Grenade, kit::MissionAction::Kind::Grenade},
    {Action::Vehicle, kit::MissionAction::Kind::Vehicle},
};

}  // namespace

// [SECTION] What is on screen

kit::Arena* KitMission::arena(const engine::Engine& engine) const {
    if (kit::Arena* a = arena_.get(); a && a->object().activeInHierarchy()) return a;
    if (arenaSearched_ != engine.time().frameCount) {
        arenaSearched_ = engine.time().frameCount;
        arena_ = engine.findObjectOfType<kit::Arena>();
    }
    return arena_.get();
}

kit::PlayerCharacter* KitMission::player(const engine::Engine& engine) const {
    kit::Arena* a = arena(engine);
    return a ? a->player() : nullptr;
}

bool KitMission::shown(const engine::Engine& engine) const { return player(engine) != nullptr; }

// While the legend holds the time, the keys still come here: the legend key closes it.
bool KitMission::takesControls(const engine::Engine& engine) const {
    const kit::PlayerCharacter* p = player(engine);
    return p && p->alive && (engine.time().timeScale >= kPausedTimeScale || (legendShown_ && held_));
}

// [SECTION] Controls

void KitMission::control(engine::Engine& engine, const MissionControls& c) {
    kit::Arena* a = arena(engine);
    kit::PlayerCharacter* p = a ? a->player() : nullptr;
    if (!p) {
        steering_ = false;
        aim_ = Aim::None;
        assist_.release();
        return;
    }
    // The game took the time over while the legend was open (its pause): the legend goes.
    if (legendShown_ && held_ && engine.time().timeScale != 0) {
        held_ = false;
        closeLegend(engine);
    }
    if (!uiHeld_ && c.pressed(Action::Legend) % 2 == 1 && takesControls(engine)) {
        legendShown_ = !legendShown_;
        holdTime(engine);
    }
    if (held_ || !takesControls(engine)) {
        letGo(engine, *p);
        return;
    }
    steering_ = true;
    steer(engine, *a, *p, c);
    press(engine, *p, c);
}

void KitMission::letGo(engine::Engine& engine, kit::PlayerCharacter& p) {
    if (!steering_) return;
    steering_ = false;
    kit::perform(engine, p, kit::MissionAction::move(engine::kVectorZero));
    kit::perform(engine, p, kit::MissionAction::trigger(false));
    aimKeys_ = 0;
}

void KitMission::steer(engine::Engine& engine, kit::Arena& a, kit::PlayerCharacter& p,
                       const MissionControls& c) {
    const double now = engine.time().realtimeSinceStartup;
    auto axis = [&](Action plus, Action minus) {
        return (c.isHeld(plus) ? 1.0f : 0.0f) - (c.isHeld(minus) ? 1.0f : 0.0f);
    };
    const Vector3 walk{axis(Action::MoveRight, Action::MoveLeft), 0, axis(Action::MoveUp, Action::MoveDown)};
    const bool walking = walk.x != 0 || walk.z != 0;
    kit::perform(engine, p,
                 kit::MissionAction::move(walking ? kit::flatNormalized(walk) : engine::kVectorZero));

    // The aim keys: a new way (or a new press) catches a target afresh.
    const Vector3 way{axis(Action::AimRight, Action::AimLeft), 0, axis(Action::AimUp, Action::AimDown)};
    const int keys = (c.isHeld(Action::AimUp) ? 1 : 0) | (c.isHeld(Action::AimDown) ? 2 : 0) |
                     (c.isHeld(Action::AimLeft) ? 4 : 0) | (c.isHeld(Action::AimRight) ? 8 : 0);
    const int aimPresses = c.pressed(Action::AimUp) + c.pressed(Action::AimDown) +
                           c.pressed(Action::AimLeft) + c.pressed(Action::AimRight);
    const bool pointerMoved = c.pointerInside && (c.pointerX != pointerX_ || c.pointerY != pointerY_);
    if (way.x != 0 || way.z != 0) {
        const Vector3 unit = kit::flatNormalized(way);
        if (keys != aimKeys_ || aimPresses > 0 || aim_ == Aim::None || aim_ == Aim::Pointer) {
            aimWay_ = unit;
            aim_ = assist_.catchAlong(a, p, unit, now) ? Aim::Target : Aim::Way;
        } else if (aim_ == Aim::Way) {
            // Held on a way, the aim takes whoever steps into it.
            if (assist_.catchAlong(a, p, aimWay_, now)) aim_ = Aim::Target;
        }
        lastAimInput_ = now;
    } else if (pointerMoved || (c.pointerInside && (c.pointerDown || c.clicks > 0))) {
        aim_ = Aim::Pointer;
        lastAimInput_ = now;
    }
    aimKeys_ = keys;
    if (c.pointerInside) {
        pointerX_ = c.pointerX;
        pointerY_ = c.pointerY;
    }

    switch (aim_) {
        case Aim::None:
            return;  // the kit faces where the player walks
        case Aim::Way:
            if (walking && now - lastAimInput_ > kAimIdleSeconds) aimWay_ = kit::flatNormalized(walk);
            aimPoint_ = assist_.aimPoint(p, aimWay_);
            break;
        case Aim::Target:
            if (!assist_.follow(a, p, now)) aim_ = Aim::Way;
            aimWay_ = assist_.wayToTarget(p, aimWay_);
            aimPoint_ = assist_.aimPoint(p, aimWay_);
            break;
        case Aim::Pointer: {
            if (!drawn_) return;
            const Vector3 ground = pointerGround_.value_or(
                camera_.ground(missionArea_.x + pointerX_, missionArea_.y + pointerY_));
            // Cells of the view: a row is two columns of ground.
            const kit::Combatant* near =
                exactPointer_ ? nullptr
                              : assist_.catchNear(a, ground, kPointerCatchCells * camera_.metresPerColumn,
                                                  kPointerCatchCells * camera_.metresPerRow());
            aimPoint_ = near ? assist_.aimPoint(p, aimWay_) : Vector3{ground.x, assist_.shotHeight, ground.z};
            aimWay_ = kit::flatNormalized(aimPoint_ - p.position(), aimWay_);
            break;
        }
    }
    kit::perform(engine, p, kit::MissionAction::aimAt(aimPoint_));
}

void KitMission::press(engine::Engine& engine, kit::PlayerCharacter& p, const MissionControls& c) {
    using kit::MissionAction;
    kit::perform(engine, p,
                 MissionAction::trigger(c.isHeld(Action::Fire) || (c.pointerInside && c.pointerDown)));
    if (c.pressed(Action::Fire) + c.clicks > 0)
        kit::perform(engine, p, MissionAction::of(MissionAction::Kind::Fire));
    for (const KeyAction& k : kKeyActions) {
        if (c.pressed(k.key) > 0) kit::perform(engine, p, MissionAction::of(k.action));
    }
    for (int i = 0; i < 8; ++i) {
        const auto key = static_cast<Action>(static_cast<int>(Action::Weapon1) + i);
        if (c.pressed(key) > 0) kit::perform(engine, p, MissionAction::weapon(i));
    }
}

void KitMission::hold(engine::Engine& engine, bool held) {
    uiHeld_ = held;
    holdTime(engine);
}

void KitMission::sceneBegan(engine::Engine& engine) { closeLegend(engine); }

void KitMission::closeLegend(engine::Engine& engine) {
    if (!legendShown_) return;
    legendShown_ = false;
    holdTime(engine);
}

void KitMission::holdTime(engine::Engine& engine) {
    const bool held = uiHeld_ || legendShown_;
    if (held == held_) return;
    held_ = held;
    engine::Time& time = engine.time();
    if (held) {
        heldScale_ = time.timeScale;
        time.timeScale = 0;
        if (kit::PlayerCharacter* p = player(engine)) letGo(engine, *p);
    } else if (time.timeScale == 0) {
        time.timeScale = heldScale_;
    }
}

// [SECTION] What the aim shows

// Kept once found, even while its canvas is off (after a death): a hidden crosshair must
// read as hidden, not as "this scene has none".
const kit::CrosshairWidget* KitMission::crosshair(const engine::Engine& engine) const {
    if (!crosshair_ && crosshairSearched_ != engine.time().frameCount) {
        crosshairSearched_ = engine.time().frameCount;
        crosshair_ = engine.findObjectOfType<kit::CrosshairWidget>();
    }
    return crosshair_.get();
}

CrosshairLook KitMission::crosshairLook(const engine::Engine& engine, const kit::PlayerCharacter& p) const {
    const kit::CrosshairWidget* cw = crosshair(engine);
    // A scene without the kit's HUD: the world view shows the aim on its own.
    if (!cw)
        return kit::CrosshairWidget::isHostile(p.aimTarget.get()) ? CrosshairLook::Enemy
                                                                  : CrosshairLook::Peaceful;
    if (drawnImage(cw->enemy.get())) return CrosshairLook::Enemy;
    if (drawnImage(cw->peaceful.get())) return CrosshairLook::Peaceful;
    return CrosshairLook::Hidden;
}

// While the keys aim and a grenade could leave the hand: the terminal has no grenade held
// ready, so an aim set by the player is what the preview follows.
bool KitMission::throwPreviewed(const kit::PlayerCharacter& p) const {
    return aim_ != Aim::None && p.alive && !p.driving && !p.throwing && p.hasGrenadeTemplate();
}

AimLook KitMission::aimLook(const engine::Engine& engine) const {
    AimLook look;
    // Not const: the kit plans a throw against the arena's walls.
    kit::PlayerCharacter* p = player(engine);
    if (!p) return look;
    look.crosshair = crosshairLook(engine, *p);
    look.hasAim = true;
    if (throwPreviewed(*p)) {
        const kit::PlayerCharacter::ThrowPlan plan = p->planThrow();
        look.hasThrow = true;
        look.throwLanding = plan.landing;
        look.throwRadius = plan.blastRadius;
        look.throwTooClose = !plan.safe;
    }
    switch (aim_) {
        case Aim::None:
            look.aimPoint = p->position() + p->facing() * kAimMetres;
            break;
        case Aim::Way:
            look.aimPoint = p->position() + aimWay_ * kAimMetres;
            break;
        case Aim::Target:
        case Aim::Pointer:
            look.aimPoint = aimPoint_;
            look.target = assist_.target();
            break;
    }
    return look;
}

// The camera follows the player: the pointer aims through it, so it is placed whenever
// the scene is read, not only when the terminal paints.
void KitMission::place(const engine::Engine& engine, CellRect area) {
    kit::Arena* a = arena(engine);
    const kit::PlayerCharacter* p = a ? a->player() : nullptr;
    if (!p) return;
    // The status strip on top, the world under it: the HUD never covers the battlefield.
    // The scale stays that of the whole area, so the strip costs rows, not metres.
    camera_ = WorldCamera::following(area, p->position());
    if (strip_) camera_.area = worldArea(area);
    missionArea_ = area;
    drawn_ = true;
}

bool KitMission::stripShows(const Element& e) {
    if (e.panel != -1 || e.interactive()) return false;
    const engine::Layout* layout = e.object ? e.object->getComponent<engine::Layout>() : nullptr;
    if (!layout) return false;
    if (e.kind == ElementKind::Bar) return layout->roles.has(engine::Role::HealthBar);
    return e.kind == ElementKind::Text && layout->roles.has(engine::Role::Counter);
}

bool KitMission::claims(const engine::Engine&, const Element& element) const {
    if (!strip_) return rolesClaimed(element);
    if (stripShows(element)) return true;
    // The HUD's own buttons (kits, grenades, weapons, reload, get in or out) each have a
    // key on the strip and in the help: over the battlefield they would only hide it.
    // Those of a panel (pause, results, the weapon chooser) stay, and so does the pause
    // toggle. The aim and run toggles have their keys too, and go the same way.
    if (element.kind == ElementKind::Button && element.panel == -1 && element.layer == -1 &&
        !element.roles.has(engine::Role::PauseToggle) && element.rect.bottom() > kStripRows)
        return true;
    if (element.kind == ElementKind::Toggle &&
        (element.roles.has(engine::Role::AimToggle) || element.roles.has(engine::Role::RunToggle)))
        return true;
    // A picture that shows nothing would only blank the battlefield under it.
    if (element.kind == ElementKind::Picture && !element.roles.any() && element.caption.empty()) return true;
    // The strip's rows are the strip's: a picture or a text of the HUD there is left out;
    // a control there (the pause button) keeps its place, and the strip ends before it.
    if (element.panel == -1 && element.rect.y < kStripRows && !element.interactive()) return true;
    return rolesClaimed(element);
}

bool KitMission::rolesClaimed(const Element& element) {
    if (element.kind != ElementKind::Picture) return false;
    return element.roles.has(engine::Role::Minimap) || element.roles.has(engine::Role::Stick) ||
           element.roles.has(engine::Role::Crosshair);
}

}  // namespace view
