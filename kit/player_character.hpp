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
//   useHealthKit()   -> healthKitHook(player); default nothing (the kit carries no kits)
//
// A hook is set before the object is first activated (weapon start-up runs then), by the
// scene that builds the player or by a game object created with the scene.
//
// [SECTION] Grenades
// A throw goes to the aim point, no nearer than its own blast allows (grenadeBlastRadius
// plus kBlastMargin) and no farther than throwDistance; it rolls along the ground and stops short of the
// first wall on its way. A throw that a wall would stop inside the thrower's own blast is
// refused with the word kTooClose (planThrow() says beforehand where a throw in the
// current aim would land): at the press, once every other refusal has passed and before
// anything is paid (refusesUnsafeThrow(), which a request hook calls in that place), so a
// press refused for another reason says nothing; and again as the grenade leaves the
// hand, when the player may have turned or walked meanwhile; then the grenade stays in
// the hand and the next press throws it without a new request.
//
// [SECTION] Cues for a HUD
// Plain state a front end may show: when the player came, last took a hit, scored a head hit
// or pulled the trigger on an empty gun, when and why a throw was refused (the clock is
// the engine's scaled time since start; negative means not yet), and lowAmmo(),
// outOfAmmo(), lowHealth(). The hub raises outOfAmmo and grenadeRefused as they happen,
// and keeps the presentation facts (presentation.hpp) the player character raises: a hit
// taken, low ammo and low health as each begins, a refusal with its word ("Too close",
// "No vehicle near", "No such gun"), getting into and out of a vehicle.
//
// Flags are plain state: the kit sets them when its actions start and end (a reload, a
// swap, a throw, getting into a vehicle) and never recomputes them from scratch, so a
// flag set from outside (a script's `kit flag`) stays until something changes it.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "kit/combatant.hpp"
#include "kit/grenade.hpp"
#include "kit/input_observer.hpp"
#include "kit/presentation.hpp"
#include "kit/weapon.hpp"

namespace kit {

class DrivableVehicle;

class PlayerCharacter : public Combatant {
public:
    static constexpr float kMaxHp = 500.0f;
    // Why a throw was refused, as the HUD shows it.
    static constexpr const char* kTooClose = kit::kTooClose.data();
    // Room kept between the thrower and the edge of the blast.
    static constexpr float kBlastMargin = 1.0f;

    // Where a throw in the current aim would come to rest, and whether the thrower is
    // outside its blast there.
    struct ThrowPlan {
        Vector3 landing = engine::kVectorZero;  // on the ground
        float blastRadius = 0;
        bool stoppedByWall = false;  // short of where it was aimed
        bool safe = true;            // the landing is outside the thrower's blast
    };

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
    // The blast radius of what grenadeTemplate builds, which throws keep clear of.
    float grenadeBlastRadius = kDefaultBlastRadius;
    // At or below this share of maxHp, lowHealth() holds.
    float lowHealthShare = 0.25f;

    // [SECTION] Hook points (see the top of this file)
    std::function<void(PlayerCharacter&)> deathHook;
    std::function<void(PlayerCharacter&)> grenadeRequestHook;
    std::function<void(PlayerCharacter&)> weaponStartupHook;
    std::function<void(PlayerCharacter&, int)> weaponSwapHook;
    std::function<void(PlayerCharacter&)> healthKitHook;

    // [SECTION] Entry points
    // The death operation; does nothing once the player is dead.
    void die();
    // The grenade control.
    void throwGrenade();
    // A pick in the weapon chooser.
    void swapWeapon(int index);
    // The health-kit control (a key, a button).
    void useHealthKit();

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
    // Refuses (kTooClose) a throw in the current aim that would land inside its own
    // blast; true when it did. A request calls it after its other refusals, before it pays.
    [[nodiscard]] bool refusesUnsafeThrow();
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

    // Where a throw in the current aim would land; for front ends to draw while aiming.
    [[nodiscard]] ThrowPlan planThrow();
    // A grenade kept from a throw called off as it left the hand; the next press throws it.
    [[nodiscard]] bool grenadeInHand() const { return grenadeInHand_; }

    // [SECTION] Cues for a HUD (see the top of this file)
    // When this player came into its mission (first activated), for a mission clock.
    [[nodiscard]] double cameAt() const { return cameAt_; }
    [[nodiscard]] double hitTakenAt() const { return hitTakenAt_; }
    [[nodiscard]] double headshotAt() const { return headshotAt_; }
    [[nodiscard]] double emptyTriggerAt() const { return emptyTriggerAt_; }
    [[nodiscard]] double throwRefusedAt() const { return throwRefusedAt_; }
    // The word for the last refusal (kTooClose), or "" before the first.
    [[nodiscard]] const std::string& throwRefusal() const { return throwRefusal_; }
    // The drawn weapon is on its last magazine (and not yet dry).
    [[nodiscard]] bool lowAmmo() const;
    // The drawn weapon's magazine and reserve are both empty.
    [[nodiscard]] bool outOfAmmo() const;
    [[nodiscard]] bool lowHealth() const { return alive && hp <= maxHp * lowHealthShare; }

    // [SECTION] Fighting
    void takeDamage(float amount);
    void reload();
    void setAiming(bool on);
    void setRunning(bool on);
    void enterVehicle();
    void exitVehicle();
    // The nearest vehicle nobody drives within its enter radius, or nullptr: the one
    // enterVehicle() gets into (while alive, on foot and not throwing).
    [[nodiscard]] DrivableVehicle* vehicleInReach();
    [[nodiscard]] bool canFire() const;

    // [SECTION] Input, from a front end or the bot
    // A ground direction of length up to 1; zero stands still.
    void setMoveInput(Vector3 direction);
    // Aim at a world point (its height sets the shot's slope).
    void aimAt(Vector3 point);
    void setTrigger(bool held) {
        if (held != triggerHeld_) tellPlayerInput(*this, MissionAction::trigger(held));
        triggerHeld_ = held;
    }
    // One pull this physics step (automatic fire).
    void pullTrigger() {
        tellPlayerInput(*this, MissionAction::of(MissionAction::Kind::Fire));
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
    void refuseThrow();
    void finishReload();
    void tryFire();
    void updateAimTarget();
    void playAnimation(const char* state);
    // Raises LowAmmo and LowHealth as each begins to hold.
    void noteLowStates();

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
    bool grenadeInHand_ = false;
    bool triggerWasHeld_ = false;
    double cameAt_ = 0;
    double hitTakenAt_ = -1;
    double headshotAt_ = -1;
    double emptyTriggerAt_ = -1;
    double throwRefusedAt_ = -1;
    std::string throwRefusal_;
    bool lowAmmoRaised_ = false;
    bool lowHealthRaised_ = false;
};

}  // namespace kit
