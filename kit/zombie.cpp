/*
 * Gives the zombie its ranges and speeds, and on each attack call turns it to the target, then
 * either walks it closer or strikes.
 */
#include "kit/zombie.hpp"

#include <algorithm>

#include "kit/player_character.hpp"

namespace kit {

Zombie::Zombie() {
    sightRange = 15.0f;
    attackRange = 6.0f;
    walkSpeed = 1.2f;
    runSpeed = 2.8f;
}

void Zombie::attack(PlayerCharacter& target, float dt) {
    // Runs down while walking too, so a zombie can arrive ready to strike.
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    const float gap = flatDistance(position(), target.position()) - bodyRadius - target.bodyRadius;
    const Vector3 toTarget = flatDirection(position(), target.position());
    if (toTarget != engine::kVectorZero) turnTo(toTarget, dt);
    // The step is capped at the gap: 2.8 * 0.5 = 1.4, but a gap of 0.8 allows only 0.8.
    if (gap > reach) {
        // Close in: a zombie attacks by walking into its prey.
        walk(toTarget * std::min(runSpeed * dt, gap));
        return;
    }
    if (cooldown_ > 0) return;
    cooldown_ = meleeInterval;
    target.takeDamage(meleeDamage);
}

void Zombie::reflect(engine::TypeBuilder<Zombie>& t) {
    reflectEnemy(t);
    VH_FIELD(t, meleeDamage);
    VH_FIELD(t, meleeInterval);
    VH_FIELD(t, reach);
}

}  // namespace kit
