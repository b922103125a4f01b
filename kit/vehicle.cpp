/*
 * Drives a vehicle over the ground one step at a time and strikes the enemies it overlaps at
 * speed. Position and facing are kept in members, read from the transform on enabling and written
 * back by drive(), so moving the transform alone does not move a vehicle that is already enabled.
 */
#include "kit/vehicle.hpp"

#include <algorithm>
#include <vector>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"

namespace kit {

namespace {

constexpr float kRunOverDamage = 10000.0f;

}  // namespace

void DrivableVehicle::onEnable() {
    position_ = transform().position();
    facing_ = flatNormalized(transform().forward());
    arena_ = &Arena::of(engine());
    arena_->add(*this);
}

void DrivableVehicle::onDisable() {
    // The arena may already be gone when the vehicle is disabled, hence the check.
    if (Arena* a = arena_.get()) a->remove(*this);
}

void DrivableVehicle::drive(Vector3 steering, bool boost, float dt) {
    if (!arena_) return;
    const float push = std::min(1.0f, flatLength(steering));
    if (push > 0.0f) facing_ = turnToward(facing_, steering, turnRate * dt);
    // With the default top speed, a full boosted push asks for 14 * 1.3 = 18.2. No steering asks
    // for 0, so releasing the controls brakes at the acceleration rate.
    const float wanted = topSpeed * push * (boost ? 1.3f : 1.0f);
    speed = engine::moveTowards(speed, wanted, acceleration * dt);
    if (speed <= 0.0f) return;
    const Vector3 to = position_ + facing_ * (speed * dt);
    const Vector3 reached = arena_->slide(position_, to, radius);
    // Against a wall most of the way is lost, and so is the speed.
    if (flatDistance(reached, to) > speed * dt * 0.5f) speed *= 0.5f;
    position_ = reached;
    transform().setPosition(position_);
    transform().setRotation(yawRotation(facing_));
    if (speed < runOverSpeed) return;
    // Victims first, then the hits: a death hook may change who is in the fight.
    std::vector<engine::Ref<Combatant>> victims;
    for (Combatant* c : arena_->combatants()) {
        if (c->side() != Side::Enemy || !c->isAlive()) continue;
        if (flatDistance(c->position(), position_) <= radius + c->bodyRadius) victims.emplace_back(c);
    }
    for (const auto& victim : victims) {
        // Each reference is resolved again here, since an earlier hit may have removed this
        // victim.
        if (Combatant* c = victim.get()) c->bulletHit({false, kRunOverDamage, Side::Player, position_});
    }
}

void DrivableVehicle::reflect(engine::TypeBuilder<DrivableVehicle>& t) {
    VH_FIELD(t, topSpeed);
    VH_FIELD(t, acceleration);
    VH_FIELD(t, turnRate);
    VH_FIELD(t, enterRadius);
    VH_FIELD(t, radius);
    VH_FIELD(t, runOverSpeed);
    VH_FIELD(t, speed);
    VH_FIELD(t, driver);
}

}  // namespace kit
