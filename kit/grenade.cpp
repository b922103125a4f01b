/*
 * Rolls a grenade over the ground and sets off its blast. A throw fixes the start, the resting
 * point and both countdowns; each fixed step then moves the object and burns the fuse until it
 * explodes and is destroyed. The wall check sits in landing(), apart from the throw, so a caller
 * can work out the resting point first and hand it to rollTo().
 */
#include "kit/grenade.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "kit/arena.hpp"

namespace kit {

void buildGrenade(engine::Object& root) {
    root.name = "Grenade";
    root.addComponent<Grenade>();
}

void Grenade::onEnable() {
    position_ = transform().position();
    // An already lit fuse keeps its remaining time when the grenade is enabled again.
    if (fuseLeft_ < 0) fuseLeft_ = fuseSeconds;
    arena_ = &Arena::of(engine());
    arena_->add(*this);
}

void Grenade::onDisable() {
    if (Arena* a = arena_.get()) a->remove(*this);
}

Vector3 Grenade::landing(Arena& arena, Vector3 from, Vector3 target) {
    // Low over the ground, where a rolling grenade meets a wall.
    constexpr float kRollHeight = 0.2f;
    // How far short of the wall it stops, so it rests in front of it and not inside.
    constexpr float kWallGap = 0.15f;
    const Vector3 ground = flat(target);
    const std::optional<float> entry =
        arena.wallEntry({from.x, kRollHeight, from.z}, {target.x, kRollHeight, target.z});
    if (!entry) return ground;
    const float distance = flatDistance(from, target);
    // With a wall at 0.4 of a 10 m throw it stops at 4 - 0.15 = 3.85 m; a wall closer than the gap
    // gives 0, not a step backwards.
    const float stop = std::max(0.0f, *entry * distance - kWallGap);
    return flat(from) + flatDirection(from, target) * stop;
}

void Grenade::launch(Vector3 target) {
    position_ = transform().position();
    rollTo(arena_ ? landing(*arena_, position_, target) : flat(target));
}

void Grenade::rollTo(Vector3 rest) {
    position_ = transform().position();
    start_ = position_;
    landing_ = flat(rest);
    // The same floor as in onFixedUpdate, so the share left starts at 1 and the division there is
    // never by zero.
    flightLeft_ = std::max(flightSeconds, 0.05f);
    fuseLeft_ = fuseSeconds;
}

void Grenade::onFixedUpdate() {
    if (exploded) return;
    const float dt = engine().time().fixedDeltaTime;
    if (flightLeft_ > 0) {
        flightLeft_ = std::max(0.0f, flightLeft_ - dt);
        // Slowing evenly to a stop: the share of the way covered is 1 - (1 - s)^2.
        const float flight = std::max(flightSeconds, 0.05f);
        const float left = flightLeft_ / flight;
        // At half the flight time left is 0.5, so 0.75 of the way is covered.
        const float covered = 1.0f - left * left;
        position_ = start_ + (landing_ - start_) * covered;
        transform().setPosition(position_);
    }
    fuseLeft_ -= dt;
    if (fuseLeft_ <= 0) explode();
}

void Grenade::explode() {
    if (exploded) return;
    // Set before the blast, so a nested call returns at once.
    exploded = true;
    Arena::of(engine()).explode(position_, blastRadius);
    engine().destroy(object());
}

void Grenade::reflect(engine::TypeBuilder<Grenade>& t) {
    VH_FIELD(t, fuseSeconds);
    VH_FIELD(t, blastRadius);
    VH_FIELD(t, flightSeconds);
    VH_FIELD(t, exploded);
    VH_OP(t, explode);
}

}  // namespace kit
