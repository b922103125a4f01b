// The player character: hit points (500 at most), the state flags the HUD and the game
// read, eight weapons in the gun store's order, grenades, driving a vehicle, and the
// death operation. Front ends (and the bot) steer it through the input calls; scripts
// reach the flags and operations through reflection.
//
// [SECTION] Hook points
// The game replaces four of the kit's operations. Each entry point below runs the hook
// when one is set and the kit's own handling otherwise; the kit's own handling stays
// public so a replacement can run it where the game's rules say "the kit's handling":
//
//   die()            -> deathHook(player), once per life; default kitDeath()
//   throwGrenade()   -> grenadeRequestHook(player); default kitGrenadeRequest()
//   (when created)   -> weaponStartupHook(player); default kitWeaponStartup()
//   swapWeapon(i)    -> weaponSwapHook(player, i); default kitWeaponSwap(i)
//
// A hook is set before the object is first activated (weapon start-up runs then), by the
// scene that builds the player or by a game object created with the scene.
//
// Flags are plain state: the kit sets them when its actions start and end (a reload, a
// swap, a throw, getting into a vehicle) and never recomputes them from scratch, so a
// flag set from outside (a script's `kit flag`) stays until something changes it.
#pragma once

#include <functional>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "kit/combatant.hpp"
#include "kit/input_observer.hpp"
#include "kit/weapon.hpp"

namespace kit {

class DrivableVehicle;

class PlayerCharacter : public Combatant {
public:
    static constexpr float kMaxHp = 500.0f;

    PlayerCharacter();

    // [SECTION] State
    bool alive = true;
    bool running = false;
    bool unarmed = false;
    bool aiming = false;
    bool throwing = false;
    bool reloading = false;
    bool swapping = false;
    bool driving = false;
    bool scoped = false;  // aiming through a first-person scope
    bool moving = false;  // the movement animation flag
    engine::Array<engine::Ref<Weapon>> weapons;
    engine::Ref<Weapon> startingWeapon;
    int currentWeapon = -1;  // index into weapons; -1 while none is drawn
    // Builds a thrown grenade; empty means the kit has no grenade configured.
    engine::Template grenadeTemplate;
    // The object under the aim: a wall, an enemy, or nothing.
    engine::Ref<engine::Object> aimTarget;
    engine::Ref<DrivableVehicle> vehicle;  // the one being driven

    float walkSpeed = 3.5f;
    float runSpeed = 6.5f;
    float swapSeconds = 0.4f;
    float throwSeconds = 0.6f;
    float throwDistance = 12.0f;
    float aimRange = 60.0f;

    // [SECTION] Hook points (see the top of this file)
    std::function<void(PlayerCharacter&)> deathHook;
    std::function<void(PlayerCharacter&)> grenadeRequestHook;
    std::function<void(PlayerCharacter&)> weaponStartupHook;
    std::function<void(PlayerCharacter&, int)> weaponSwapHook;

    // [SECTION] Entry points
    // The death operation; does nothing once the player is dead.
    void die();
    // The grenade control.
    void throwGrenade();
    // A pick in the weapon chooser.
    void swapWeapon(int index);

    // [SECTION] The kit's own handling
    // Marks the player dead, drops the collider, plays the death (unless driving), ends a
    // throw in progress (raising grenadeThrowFinished), stops aiming, raises playerDied.
    void kitDeath();
    // Refuses while dead, without a grenade template, during a throw, a reload or a
    // drive; otherwise startGrenadeThrow().
    void kitGrenadeRequest();
    // Puts every weapon away, then draws the starting weapon (unarmed without one).
    void kitWeaponStartup();
    // Refuses while dead, swapping, reloading, throwing or driving, or for an index
    // outside the list; otherwise swapTo(index).
    void kitWeaponSwap(int index);

    // [SECTION] Building blocks for the game's replacements
    [[nodiscard]] bool hasGrenadeTemplate() const { return static_cast<bool>(grenadeTemplate); }
    // The throw: `throwing` for throwSeconds, then the grenade leaves the hand.
    void startGrenadeThrow();
    // Makes weapon `index` the drawn one at once (an index outside the list is an
    // IndexError, as bad scene data).
    void setCurrentWeapon(int index);
    // Draws weapon `index` as a swap: `swapping` for swapSeconds.
    void swapTo(int index);
    void setUnarmed();
    void deactivateWeapons();
    // The index of the first weapon with this tag, or -1.
    [[nodiscard]] int weaponWithTag(const std::string& tag) const;
    // The drawn weapon, or nullptr when unarmed.
    [[nodiscard]] Weapon* drawnWeapon() const;

    // [SECTION] Fighting
    void takeDamage(float amount);
    void reload();
    void setAiming(bool on);
    void setRunning(bool on);
    void enterVehicle();
    void exitVehicle();
    [[nodiscard]] bool canFire() const;

    // [SECTION] Input, from a front end or the bot
    // A ground direction of length up to 1; zero stands still.
    void setMoveInput(Vector3 direction);
    // Aim at a world point (its height sets the shot's slope).
    void aimAt(Vector3 point);
    void setTrigger(bool held) {
        if (held != triggerHeld_) tellPlayerInput(*this, {.kind = PlayerInput::Kind::Trigger, .on = held});
        triggerHeld_ = held;
    }
    // One pull this physics step (automatic fire).
    void pullTrigger() {
        tellPlayerInput(*this, {PlayerInput::Kind::Pull});
        triggerPulled_ = true;
    }
    // Holds the aim on an object (nullptr: on nothing) until releaseAim(): what a script
    // asks with `kit aim`.
    void pinAim(engine::Object* target);
    void releaseAim() { aimPinned_ = false; }
    [[nodiscard]] bool aimPinned() const { return aimPinned_; }
    [[nodiscard]] Vector3 aimDirection() const;
    [[nodiscard]] Vector3 muzzle() const;

    // [SECTION] Combatant
    [[nodiscard]] Side side() const override { return Side::Player; }
    [[nodiscard]] bool isAlive() const override { return alive; }
    void bulletHit(const BulletHit& hit) override;
    void blastHit(Vector3 at) override;

    static void reflect(engine::TypeBuilder<PlayerCharacter>& t);

protected:
    void onCreate() override;
    void onFixedUpdate() override;

private:
    void releaseGrenade();
    void finishReload();
    void tryFire();
    void updateAimTarget();
    void playAnimation(const char* state);

    Vector3 moveInput_ = engine::kVectorZero;
    Vector3 aimPoint_ = engine::kVectorZero;
    bool hasAimPoint_ = false;
    bool aimPinned_ = false;
    bool triggerHeld_ = false;
    bool triggerPulled_ = false;
    float cooldown_ = 0;
    float swapLeft_ = 0;
    float reloadLeft_ = 0;
    float throwLeft_ = 0;
    int aimStep_ = 0;
};

}  // namespace kit
