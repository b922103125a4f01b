/*
 * Gives the soldier its rifle attack and lets hooks replace the kit's death and head-hit handling.
 * Enemy calls attack on each physics step in Attack mode; it turns the soldier, runs the cooldown
 * and reload timers, then fires through the arena.
 */
#include "kit/enemy_soldier.hpp"

#include <algorithm>

#include "kit/arena.hpp"
#include "kit/event_hub.hpp"
#include "kit/player_character.hpp"

namespace kit {

namespace {

// Shoots once the barrel is within about 10 degrees of the target (cos 10° ≈ 0.985).
constexpr float kFacingToShoot = 0.985f;
constexpr float kMuzzleHeight = 1.45f;

}  // namespace

void EnemySoldier::onDeathState() {
    // A set hook replaces the handling entirely, so the collider, drop, onKilled and removal are
    // then up to the hook.
    if (deathHook) {
        deathHook(*this);
    } else {
        kitDeathHandling();
    }
}

void EnemySoldier::onHeadHitReport() {
    if (headHitHook) {
        headHitHook(*this);
    } else {
        kitHeadHit();
    }
}

void EnemySoldier::attack(PlayerCharacter& target, float dt) {
    const Vector3 toTarget = flatDirection(position(), target.position());
    if (toTarget != engine::kVectorZero) turnTo(toTarget, dt);
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    // Reloading advances only inside attack, so it pauses whenever the soldier leaves Attack mode.
    if (reloadLeft_ > 0) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0) magazineBullets = magazineSize;
        return;
    }
    if (!seesPlayer() || cooldown_ > 0) return;
    const Vector3 f = facing();
    if (f.x * toTarget.x + f.z * toTarget.z < kFacingToShoot) return;
    // At 2.5 shots per second this is 0.4 s; the floor of 0.01 avoids dividing by zero.
    cooldown_ = 1.0f / std::max(fireRate, 0.01f);
    const Vector3 muzzle = position() + Vector3{0, kMuzzleHeight, 0} + f * 0.4f;
    const Vector3 aim = target.chest() - muzzle;
    const Vector3 side = flatNormalized(Vector3{aim.z, 0, -aim.x}, Vector3{1, 0, 0});
    const float length = flatLength(aim);
    engine::Random& random = engine().random();
    // Scaling by distance makes spread an angle-like error: 0.06 at 10 units is up to 0.6
    // sideways. Both draws use the engine's generator, so their order affects seeded runs.
    const float sideways = random.range(-spread, spread) * length;
    const float upward = random.range(-spread * 0.5f, spread * 0.5f) * length;
    arena().fire(Side::Enemy, muzzle, aim + side * sideways + engine::kVectorUp * upward, bulletSpeed, damage,
                 range);
    hub().raise(FactKind::EnemyShot);
    if (--magazineBullets <= 0) reloadLeft_ = reloadSeconds;
}

void EnemySoldier::reflect(engine::TypeBuilder<EnemySoldier>& t) {
    reflectEnemy(t);
    VH_FIELD(t, damage);
    VH_FIELD(t, fireRate);
    VH_FIELD(t, spread);
    VH_FIELD(t, bulletSpeed);
    VH_FIELD(t, range);
    VH_FIELD(t, magazineSize);
    VH_FIELD(t, magazineBullets);
    VH_FIELD(t, reloadSeconds);
}

}  // namespace kit
