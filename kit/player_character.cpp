/*
 * Runs the player character as a set of flags and countdowns that onFixedUpdate advances once per
 * physics step. Move and aim calls only store their input; the step then walks or drives, turns
 * the body, refreshes the aim target and fires. Death, grenade requests, weapon swaps and weapon
 * start-up go to the game's hook when one is set, else to the kit's handler. Swapping, reloading
 * and throwing each block firing until their countdown ends. Damage leads through takeDamage or
 * blastHit to die().
 */
#include "kit/player_character.hpp"

#include <algorithm>
#include <cmath>

#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/event_hub.hpp"
#include "kit/grenade.hpp"
#include "kit/vehicle.hpp"

namespace kit {

namespace {

constexpr float kMuzzleHeight = 1.45f;
constexpr float kMuzzleForward = 0.4f;
// The aim's target is looked up every few physics steps: the crosshair and automatic fire
// do not need it fresher, and the ray is the player's dearest question to the arena.
constexpr int kAimEverySteps = 4;
constexpr float kHeadMultiplier = 2.0f;

}  // namespace

PlayerCharacter::PlayerCharacter() {
    hp = kMaxHp;
    maxHp = kMaxHp;
    grenadeTemplate = buildGrenade;
}

// [SECTION] Entry points

void PlayerCharacter::die() {
    if (!alive) return;
    // The hook replaces kitDeath entirely and alive is not cleared here, so a hook that leaves it
    // true is run again by the next die().
    if (deathHook) {
        deathHook(*this);
    } else {
        kitDeath();
    }
}

void PlayerCharacter::throwGrenade() {
    // Told before the conditions are checked, so a refused throw is heard as well.
    tellPlayerInput(*this, MissionAction::of(MissionAction::Kind::Grenade));
    // Set by releaseGrenade when a throw was called off at its last moment. The request hook is
    // passed over so the game is not asked twice for one grenade.
    if (grenadeInHand_) {
        // Already paid for: only the kit's own conditions apply.
        if (alive && !throwing && !reloading && !driving && hasGrenadeTemplate() && !refusesUnsafeThrow()) {
            startGrenadeThrow();
        }
        return;
    }
    if (grenadeRequestHook) {
        grenadeRequestHook(*this);
    } else {
        kitGrenadeRequest();
    }
}

void PlayerCharacter::swapWeapon(int index) {
    tellPlayerInput(*this, MissionAction::weapon(index));
    if (weaponSwapHook) {
        weaponSwapHook(*this, index);
    } else {
        kitWeaponSwap(index);
    }
}

void PlayerCharacter::useHealthKit() {
    // The kit has no effect of its own for this control, so without a hook nothing happens.
    if (healthKitHook) healthKitHook(*this);
}

void PlayerCharacter::onCreate() {
    cameAt_ = engine().time().time;
    // The listener keeps a Ref and tests it at each event, since the player may be gone when a
    // head hit is reported.
    const engine::Ref<PlayerCharacter> self(this);
    hub().enemyHeadHit.listen([self](const engine::Value&) {
        if (PlayerCharacter* p = self.get()) p->headshotAt_ = p->engine().time().time;
    });
    if (weaponStartupHook) {
        weaponStartupHook(*this);
    } else {
        kitWeaponStartup();
    }
}

// [SECTION] The kit's own handling

void PlayerCharacter::kitDeath() {
    if (!alive) return;
    // Cleared before the events below, so a listener that calls die() again returns at once and
    // playerDied fires once.
    alive = false;
    collider = false;
    grenadeInHand_ = false;
    // The physics step returns early for a dead player, so the trigger and stick would otherwise
    // stay as they last were.
    triggerHeld_ = false;
    moveInput_ = engine::kVectorZero;
    // A driver plays no Death animation and stays linked to the vehicle; exitVehicle does not ask
    // whether the player is alive.
    if (!driving) {
        playAnimation("Death");
        moving = false;
    }
    // A throw cut short never reaches releaseGrenade, so its finish event is sent from here.
    if (throwing) {
        throwing = false;
        throwLeft_ = 0;
        hub().grenadeThrowFinished.fire(engine());
    }
    if (aiming) setAiming(false);
    hub().playerDied.fire(engine());
}

void PlayerCharacter::kitGrenadeRequest() {
    // refusesUnsafeThrow stands last because it also announces the refusal: asked earlier, it
    // would report a throw as too close when a reload or a vehicle was the real obstacle.
    if (!alive || !hasGrenadeTemplate() || throwing || reloading || driving || refusesUnsafeThrow()) return;
    startGrenadeThrow();
}

void PlayerCharacter::kitWeaponStartup() {
    deactivateWeapons();
    const int index = [&] {
        for (int i = 0; i < weapons.size(); ++i) {
            if (startingWeapon && weapons[i] == startingWeapon) return i;
        }
        return -1;
    }();
    // An empty startingWeapon, or one that is not in the list, starts the player unarmed.
    if (index < 0) {
        setUnarmed();
    } else {
        setCurrentWeapon(index);
    }
}

void PlayerCharacter::kitWeaponSwap(int index) {
    if (!alive || swapping || reloading || throwing || driving) return;
    // The busy states above are ignored silently; an index outside the list or an empty slot is
    // announced as a refusal.
    if (index < 0 || index >= weapons.size() || !weapons[index]) {
        hub().raise(FactKind::Refusal, 0, kNoSuchGun);
        return;
    }
    swapTo(index);
}

// [SECTION] Building blocks

void PlayerCharacter::startGrenadeThrow() {
    throwing = true;
    // The floor keeps a throw time of zero from sticking: onFixedUpdate counts down only while
    // throwLeft_ is above zero, so from zero the throw would never end. The swap and reload times
    // have the same floor.
    throwLeft_ = std::max(throwSeconds, 0.001f);
    if (aiming) setAiming(false);
    playAnimation("Throw");
}

void PlayerCharacter::setCurrentWeapon(int index) {
    // The index must name a filled slot, which both kit handlers make sure of before they get
    // here.
    Weapon& next = *weapons[index];
    // Redrawing the gun already in hand must not switch its object off and on.
    if (Weapon* old = drawnWeapon(); old && old != &next) old->object().setActive(false);
    currentWeapon = index;
    unarmed = false;
    // A reload left running would fill the new gun, since finishReload refills whichever weapon is
    // drawn by then.
    reloading = false;
    reloadLeft_ = 0;
    next.object().setActive(true);
    // Aiming carries over a swap, so the scope is worked out again for the new gun.
    scoped = aiming && next.firstPersonScope;
}

void PlayerCharacter::swapTo(int index) {
    // The new gun is in hand at once; the swap time only holds back its use.
    setCurrentWeapon(index);
    swapping = true;
    swapLeft_ = std::max(swapSeconds, 0.001f);
}

void PlayerCharacter::setUnarmed() {
    // Must come before currentWeapon becomes -1, after which drawnWeapon() returns null and the
    // old gun would stay active.
    if (Weapon* old = drawnWeapon()) old->object().setActive(false);
    currentWeapon = -1;
    unarmed = true;
    reloading = false;
    scoped = false;
}

void PlayerCharacter::deactivateWeapons() {
    for (const auto& w : weapons) {
        if (Weapon* weapon = w.get()) weapon->object().setActive(false);
    }
}

int PlayerCharacter::weaponWithTag(const std::string& tag) const {
    for (int i = 0; i < weapons.size(); ++i) {
        if (const Weapon* w = weapons[i].get(); w && w->tag() == tag) return i;
    }
    return -1;
}

Weapon* PlayerCharacter::drawnWeapon() const {
    // Null covers the unarmed index -1, an index past the list and an empty slot, so callers test
    // one pointer.
    if (currentWeapon < 0 || currentWeapon >= weapons.size()) return nullptr;
    return weapons[currentWeapon].get();
}

// [SECTION] Fighting

void PlayerCharacter::takeDamage(float amount) {
    if (!alive) return;
    const float before = hp;
    hp = std::max(0.0f, hp - amount);
    // An amount of zero or less is no hit, though the HP event still goes out.
    if (amount > 0) {
        hitTakenAt_ = engine().time().time;
        // Reports the HP really lost: a hit of 50 at 30 HP raises 30.
        hub().raise(FactKind::HitTaken, before - hp);
    }
    hub().playerHpChanged.fire(engine(), engine::Value(hp));
    if (hp <= 0.0f) die();
    noteLowStates();
}

void PlayerCharacter::bulletHit(const BulletHit& hit) {
    // A bullet of 18 damage takes 36 on the head.
    takeDamage(hit.head ? hit.damage * kHeadMultiplier : hit.damage);
}

void PlayerCharacter::blastHit(Vector3) {
    // A grenade close by is the end, whatever the HP.
    if (!alive) return;
    const float before = hp;
    hp = 0;
    hitTakenAt_ = engine().time().time;
    hub().raise(FactKind::HitTaken, before);
    // Fired before die(), as in takeDamage, so listeners hear of zero HP before they hear of the
    // death.
    hub().playerHpChanged.fire(engine(), engine::Value(hp));
    die();
}

void PlayerCharacter::reload() {
    // tryFire comes through here too when the magazine runs dry, so automatic reloads are told as
    // well, from within a physics step.
    tellPlayerInput(*this, MissionAction::of(MissionAction::Kind::Reload));
    Weapon* w = drawnWeapon();
    if (!alive || !w || reloading || swapping || throwing || driving || !w->canReload()) return;
    reloading = true;
    reloadLeft_ = std::max(w->reloadSeconds, 0.001f);
    playAnimation("Reload");
    hub().raise(FactKind::ReloadStarted);
}

void PlayerCharacter::finishReload() {
    reloading = false;
    reloadLeft_ = 0;
    // Bullets arrive only at the end, so a reload broken off by a swap or by death adds none.
    if (Weapon* w = drawnWeapon()) w->refill();
}

void PlayerCharacter::setAiming(bool on) {
    aiming = on && alive;
    const Weapon* w = drawnWeapon();
    // Aiming with the Sniper sets this; aiming with the M4 leaves it false.
    scoped = aiming && w && w->firstPersonScope;
}

void PlayerCharacter::setRunning(bool on) { running = on; }

void PlayerCharacter::enterVehicle() {
    tellPlayerInput(*this, {.kind = MissionAction::Kind::Vehicle, .on = true});
    if (!alive || driving || throwing) return;
    DrivableVehicle* best = vehicleInReach();
    if (!best) {
        hub().raise(FactKind::Refusal, 0, kNoVehicle);
        return;
    }
    if (aiming) setAiming(false);
    // Reset because the physics step passes running on to the vehicle's drive().
    running = false;
    driving = true;
    // Both ends of the link are set together: the step drives through vehicle, and driver keeps
    // vehicleInReach from offering this one again.
    vehicle = best;
    best->driver = this;
    placeAt(best->position());
    playAnimation("Drive");
    hub().raise(FactKind::VehicleEntered);
}

void PlayerCharacter::exitVehicle() {
    tellPlayerInput(*this, {.kind = MissionAction::Kind::Vehicle, .on = false});
    if (!driving) return;
    driving = false;
    // If the vehicle no longer exists, the player leaves the driving state where it stands.
    if (DrivableVehicle* v = vehicle.get()) {
        v->driver = nullptr;
        // The facing turned a quarter on the ground: facing +Z gives +X.
        const Vector3 side{v->facing().z, 0, -v->facing().x};
        const Vector3 from = v->position();
        // Asks for a spot 0.3 beyond both radii: a vehicle radius of 1.5 and a body radius of 0.4
        // make it 2.2 from the vehicle's centre. The player stands where slide ends.
        placeAt(arena().slide(from, from + side * (v->radius + bodyRadius + 0.3f), bodyRadius));
    }
    vehicle = nullptr;
    playAnimation("Idle");
    hub().raise(FactKind::VehicleLeft);
}

DrivableVehicle* PlayerCharacter::vehicleInReach() {
    DrivableVehicle* best = nullptr;
    float bestDistance = 0;
    for (DrivableVehicle* v : arena().vehicles()) {
        if (v->driver) continue;
        const float d = flatDistance(position(), v->position());
        // Each vehicle sets its own reach. The test of best is needed because bestDistance starts
        // at 0; of two equally near, the first is kept.
        if (d <= v->enterRadius && (!best || d < bestDistance)) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

bool PlayerCharacter::lowAmmo() const {
    const Weapon* w = drawnWeapon();
    // With a magazine of 30 this holds from 30 bullets in total down to 1; at 0 outOfAmmo takes
    // over.
    return w && w->totalBullets() > 0 && w->totalBullets() <= w->magazineSize;
}

bool PlayerCharacter::outOfAmmo() const {
    const Weapon* w = drawnWeapon();
    return w && w->totalBullets() <= 0;
}

bool PlayerCharacter::canFire() const {
    // Leaves out bullets and cooldown, which tryFire checks itself, so the dry-trigger test can
    // use it with an empty gun.
    return alive && !unarmed && drawnWeapon() && !reloading && !swapping && !throwing && !driving && !running;
}

// [SECTION] Input

void PlayerCharacter::setMoveInput(Vector3 direction) {
    const Vector3 asked = direction;
    direction = flat(direction);
    const float len = flatLength(direction);
    const Vector3 before = moveInput_;
    // Only lengths above 1 are scaled down, so a half-pushed stick walks at half speed: (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8).
    moveInput_ = len > 1.0f ? direction / len : direction;
    // The change is judged on the stored value, but the direction as asked is told.
    if (moveInput_ != before) tellPlayerInput(*this, MissionAction::move(asked));
}

void PlayerCharacter::aimAt(Vector3 point) {
    if (!hasAimPoint_ || point != aimPoint_) tellPlayerInput(*this, MissionAction::aimAt(point));
    aimPoint_ = point;
    hasAimPoint_ = true;
}

void PlayerCharacter::pinAim(engine::Object* target) {
    // While pinned, the physics step leaves aimTarget alone and perform() drops AimAt. The aim
    // point is taken once below, and a null target keeps the old one.
    aimPinned_ = true;
    aimTarget = target;
    if (!target) return;
    // At a fighter's chest when the object is one of its parts, else at the object itself.
    for (engine::Object* o = target; o; o = o->parent()) {
        if (const auto* c = o->getComponent<Combatant>()) {
            aimAt(c->chest());
            return;
        }
    }
    aimAt(target->transform().position());
}

Vector3 PlayerCharacter::muzzle() const {
    return position() + Vector3{0, kMuzzleHeight, 0} + facing() * kMuzzleForward;
}

Vector3 PlayerCharacter::aimDirection() const {
    if (!hasAimPoint_) return facing();
    const Vector3 from = muzzle();
    Vector3 d = aimPoint_ - from;
    // A point this near the muzzle gives no steady direction, and a length of zero could not be
    // divided by.
    if (flatLength(d) < 0.5f) return facing();
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return d / len;
}

// [SECTION] The physics step

void PlayerCharacter::onFixedUpdate() {
    syncFromTransform();
    if (!alive) return;
    const float dt = engine().time().fixedDeltaTime;
    // Countdowns run before the trigger is read, so a gun whose reload ends in this step can fire
    // in it.
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (swapping && swapLeft_ > 0) {
        swapLeft_ -= dt;
        if (swapLeft_ <= 0) swapping = false;
    }
    if (reloading && reloadLeft_ > 0) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0) finishReload();
    }
    if (throwing && throwLeft_ > 0) {
        throwLeft_ -= dt;
        if (throwLeft_ <= 0) releaseGrenade();
    }
    if (!alive) return;  // a grenade released at one's feet

    const bool wantsToMove = moveInput_.x != 0.0f || moveInput_.z != 0.0f;
    if (driving) {
        if (DrivableVehicle* v = vehicle.get()) {
            v->drive(moveInput_, running, dt);
            placeAt(v->position());
            face(v->facing());
        }
    } else {
        walk(moveInput_ * ((running ? runSpeed : walkSpeed) * dt));
        moving = wantsToMove;
        // The aim wins over the stick, so the player can walk backwards or sideways while facing
        // its target. Very close points are ignored, as their direction would swing with each
        // small step.
        if (hasAimPoint_ && flatDistance(position(), aimPoint_) > 0.5f) {
            face(flatDirection(position(), aimPoint_));
        } else if (wantsToMove) {
            face(moveInput_);
        }
    }
    if (!aimPinned_ && ++aimStep_ >= kAimEverySteps) {
        aimStep_ = 0;
        updateAimTarget();
    }
    if (triggerHeld_ || triggerPulled_) {
        // A dry gun clicks once per pull, not once per step the trigger stays down.
        if (outOfAmmo() && canFire() && (triggerPulled_ || !triggerWasHeld_)) {
            emptyTriggerAt_ = engine().time().time;
            hub().outOfAmmo.fire(engine());
        }
        tryFire();
    }
    // Stored after the dry-gun test, which compares this step's trigger with the last one's.
    triggerWasHeld_ = triggerHeld_;
    // A pull is used up by one step, so it asks for at most one shot.
    triggerPulled_ = false;
    noteLowStates();
}

void PlayerCharacter::noteLowStates() {
    const bool ammo = lowAmmo();
    // Raised when the state begins, not while it lasts; it can be raised again once the state has
    // ended.
    if (ammo && !lowAmmoRaised_) hub().raise(FactKind::LowAmmo);
    lowAmmoRaised_ = ammo;
    const bool health = lowHealth();
    if (health && !lowHealthRaised_) hub().raise(FactKind::LowHealth);
    lowHealthRaised_ = health;
}

void PlayerCharacter::updateAimTarget() {
    const Weapon* w = drawnWeapon();
    const float reach = w ? w->range : aimRange;
    const Vector3 from = muzzle();
    const Arena::RayHit hit = arena().castRay(from, from + aimDirection() * reach, Side::Player, false);
    aimTarget = hit.object;
}

void PlayerCharacter::tryFire() {
    if (!canFire()) return;
    Weapon& w = *drawnWeapon();
    // An empty magazine turns the shot into a reload, which reload() itself may still decline.
    if (w.magazineBullets <= 0) {
        reload();
        return;
    }
    if (cooldown_ > 0) return;
    // Seconds until the next shot: 12 shots a second give about 0.083. The floor keeps a rate of
    // zero from dividing by zero and makes the wait 100 seconds.
    cooldown_ = 1.0f / std::max(w.fireRate, 0.01f);
    --w.magazineBullets;
    const Vector3 dir = aimDirection();
    // An aim straight up or down has no ground direction, hence the fallback to +X.
    const Vector3 side = flatNormalized(Vector3{dir.z, 0, -dir.x}, Vector3{1, 0, 0});
    // At 0.05, a bullet flying 35 metres strays up to 1.75 metres sideways.
    const float spread = aiming ? w.scopedSpread : w.spread;
    engine::Random& random = engine().random();
    // The two draws are separate statements because their order decides which bullets a seed
    // gives, and C++ does not fix the order of evaluation within one sum.
    const float sideways = random.range(-spread, spread);
    const float upward = random.range(-spread * 0.5f, spread * 0.5f);
    arena().fire(Side::Player, muzzle(), dir + side * sideways + engine::kVectorUp * upward, w.bulletSpeed,
                 w.damage, w.range);
    hub().raise(FactKind::PlayerShot, 0, {}, currentWeapon);
    // Reloads as the last bullet leaves, without waiting for another pull; PlayerShot has already
    // been raised by then.
    if (w.magazineBullets == 0) reload();
}

PlayerCharacter::ThrowPlan PlayerCharacter::planThrow() {
    ThrowPlan plan;
    plan.blastRadius = grenadeBlastRadius;
    const Vector3 from = flat(position());
    const Vector3 aim = hasAimPoint_ ? flat(aimPoint_) : from + facing() * throwDistance;
    // An aim at one's own feet has no way of its own: the throw keeps to the facing.
    const Vector3 way = flatDistance(from, aim) < 0.5f ? facing() : flatNormalized(aim - from, facing());
    // Short throws are lengthened to clear the blast. With a blast radius of 4, a margin of 0.5
    // and a throwDistance of 12, an aim at 2 becomes 4.5 and one at 20 becomes 12. The min keeps
    // the lower bound from passing the upper one, which std::clamp requires.
    const float nearest = std::min(grenadeBlastRadius + kBlastMargin, throwDistance);
    const float distance = std::clamp(flatDistance(from, aim), nearest, std::max(throwDistance, nearest));
    const Vector3 target = from + way * distance;
    // From the body's centre rather than the hand: a hand reaching into a wall the player
    // stands against must not send the grenade through it.
    plan.landing = inArena() ? Grenade::landing(arena(), from, target) : target;
    plan.stoppedByWall = flatDistance(plan.landing, target) > 0.01f;
    // Measured to the real landing, so a wall 2 metres ahead that stops a longer throw inside a
    // blast radius of 4 fails the test.
    plan.safe = flatDistance(from, plan.landing) > grenadeBlastRadius;
    return plan;
}

bool PlayerCharacter::refusesUnsafeThrow() {
    if (planThrow().safe) return false;
    refuseThrow();
    return true;
}

void PlayerCharacter::refuseThrow() {
    throwRefusedAt_ = engine().time().time;
    throwRefusal_ = kTooClose;
    hub().grenadeRefused.fire(engine(), engine::Value(std::string(kTooClose)));
    hub().raise(FactKind::Refusal, 0, kit::kTooClose);
}

void PlayerCharacter::releaseGrenade() {
    // Cleared first, so a death during the release does not make kitDeath send
    // grenadeThrowFinished as well.
    throwing = false;
    throwLeft_ = 0;
    if (grenadeTemplate) {
        const ThrowPlan plan = planThrow();
        if (!plan.safe) {
            // Turned to a wall or walked up to one during the throw: keep the grenade.
            grenadeInHand_ = true;
            refuseThrow();
        } else {
            grenadeInHand_ = false;
            const Vector3 hand = position() + Vector3{0, 1.2f, 0} + facing() * 0.5f;
            engine::Object& thrown = engine().instantiate(grenadeTemplate, hand, engine::kIdentityRotation);
            // An object built without a Grenade component is still placed, but not rolled.
            if (auto* g = thrown.getComponent<Grenade>()) g->rollTo(plan.landing);
        }
    }
    // Sent whether the grenade left, was kept in hand or had no template, so a listener waiting
    // for the end of the throw gets it.
    hub().grenadeThrowFinished.fire(engine());
    playAnimation(moving ? "Walk" : "Idle");
}

void PlayerCharacter::playAnimation(const char* state) {
    // An object without an Animator plays on with no animation.
    if (auto* animator = getComponent<engine::Animator>()) animator->play(state);
}

void PlayerCharacter::reflect(engine::TypeBuilder<PlayerCharacter>& t) {
    reflectCombatant(t);
    VH_FIELD(t, alive);
    VH_FIELD(t, running);
    VH_FIELD(t, unarmed);
    VH_FIELD(t, aiming);
    VH_FIELD(t, throwing);
    VH_FIELD(t, reloading);
    VH_FIELD(t, swapping);
    VH_FIELD(t, driving);
    VH_FIELD(t, scoped);
    VH_FIELD(t, moving);
    VH_FIELD(t, weapons);
    VH_FIELD(t, startingWeapon);
    VH_FIELD(t, currentWeapon);
    VH_FIELD(t, aimTarget);
    VH_FIELD(t, vehicle);
    VH_FIELD(t, walkSpeed);
    VH_FIELD(t, runSpeed);
    VH_FIELD(t, swapSeconds);
    VH_FIELD(t, throwSeconds);
    VH_FIELD(t, throwDistance);
    VH_FIELD(t, aimRange);
    VH_FIELD(t, grenadeBlastRadius);
    VH_FIELD(t, lowHealthShare);
    // A private member, published under its name without the trailing underscore.
    t.field("throwRefusal", &PlayerCharacter::throwRefusal_);
    VH_OP(t, die);
    VH_OP(t, throwGrenade);
    VH_OP(t, swapWeapon);
    VH_OP(t, useHealthKit);
    VH_OP(t, reload);
    VH_OP(t, setAiming);
    VH_OP(t, setRunning);
    VH_OP(t, enterVehicle);
    VH_OP(t, exitVehicle);
}

}  // namespace kit
