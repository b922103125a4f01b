/*
 * Carries a mission action out by switching on its kind and calling the player character's
 * matching entry point. The reload, grenade, health-kit, weapon and vehicle calls run inside
 * engine.guarded, while the move, aim and trigger calls are made directly. A weapon key tries the
 * open chooser first and becomes a swap request only when that is closed.
 */
#include "kit/mission_actions.hpp"

#include "engine/engine.hpp"
#include "kit/player_character.hpp"
#include "kit/weapon_chooser.hpp"

namespace kit {

namespace {

// What a touch on the open chooser's button for gun `index` does; false when the chooser
// is closed, so the key is a swap request instead. A button the chooser lacks is its
// scene's fault: one log line.
bool pickOnChooser(engine::Engine& engine, int index) {
    auto* chooser = engine.findObjectOfType<WeaponChooser>();
    if (!chooser || !chooser->isOpen()) return false;
    engine.guarded("WeaponChooser", "pick", [&] {
        WeaponButton& button = *chooser->buttons[index];
        if (auto* b = button.object().getComponent<engine::Button>()) {
            b->click();
        } else {
            // Without an engine::Button on the object there is nothing to click, so the handler is
            // called directly.
            button.onClick();
        }
    });
    // True even when the guarded pick failed: the chooser was open, so the key must not become a
    // swap request as well.
    return true;
}

}  // namespace

bool perform(engine::Engine& engine, PlayerCharacter& p, const MissionAction& action) {
    using Kind = MissionAction::Kind;
    switch (action.kind) {
        case Kind::Move:
            p.setMoveInput(action.point);
            return true;
        case Kind::AimAt:
            // A pinned aim ignores the point but still counts as handled.
            if (!p.aimPinned()) p.aimAt(action.point);
            return true;
        case Kind::Trigger:
            p.setTrigger(action.on);
            return true;
        case Kind::Fire:
            p.pullTrigger();
            return true;
        case Kind::Reload:
            engine.guarded("PlayerCharacter", "reload", [&] { p.reload(); });
            return true;
        case Kind::Grenade:
            engine.guarded("PlayerCharacter", "throwGrenade", [&] { p.throwGrenade(); });
            return true;
        case Kind::HealthKit:
            engine.guarded("PlayerCharacter", "useHealthKit", [&] { p.useHealthKit(); });
            return true;
        case Kind::Weapon:
            if (!pickOnChooser(engine, action.index))
                engine.guarded("PlayerCharacter", "swapWeapon", [&] { p.swapWeapon(action.index); });
            return true;
        case Kind::Vehicle:
            // The driving flag picks the direction and action.on is not read.
            if (p.driving) {
                engine.guarded("PlayerCharacter", "exitVehicle", [&] { p.exitVehicle(); });
            } else {
                engine.guarded("PlayerCharacter", "enterVehicle", [&] { p.enterVehicle(); });
            }
            return true;
        case Kind::Pause:
        case Kind::Run:
        case Kind::Aim:
            return false;
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return false;
}

std::optional<engine::Role> sceneControlOf(MissionAction::Kind kind) {
    switch (kind) {
        case MissionAction::Kind::Pause:
            return engine::Role::PauseToggle;
        case MissionAction::Kind::Run:
            return engine::Role::RunToggle;
        case MissionAction::Kind::Aim:
            return engine::Role::AimToggle;
        default:
            return std::nullopt;
    }
}

}  // namespace kit
