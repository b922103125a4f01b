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
    if (fuseLeft_ < 0) fuseLeft_ = fuseSeconds;
    arena_ = &Arena::of(engine());
    arena_->add(*this);
}

void Grenade::onDisable() {
    if (Arena* a = arena_.get()) a->remove(*this);
}

void Grenade::launch(Vector3 target) {
    position_ = transform().position();
    const float flight = std::max(flightSeconds, 0.05f);
    const float distance = flatDistance(position_, target);
    // Slowing evenly to a stop covers half of what the starting speed would.
    velocity_ = flatDirection(position_, target) * (2.0f * distance / flight);
    flightLeft_ = flight;
    fuseLeft_ = fuseSeconds;
}

void Grenade::onFixedUpdate() {
    if (exploded) return;
    const float dt = engine().time().fixedDeltaTime;
    if (flightLeft_ > 0) {
        const float slowing = std::min(dt, flightLeft_) / flightLeft_;
        const Vector3 next = position_ + velocity_ * dt;
        const Vector3 low{position_.x, 0.2f, position_.z};
        const Vector3 lowNext{next.x, 0.2f, next.z};
        if (arena_) {
            if (auto t = arena_->wallEntry(low, lowNext)) {
                position_ += (next - position_) * (*t * 0.9f);
                velocity_ = engine::kVectorZero;
                flightLeft_ = 0;
            } else {
                position_ = next;
            }
        }
        velocity_ -= velocity_ * slowing;
        flightLeft_ -= dt;
        if (flightLeft_ <= 0) {
            position_.y = 0;
            velocity_ = engine::kVectorZero;
        }
        transform().setPosition(position_);
    }
    fuseLeft_ -= dt;
    if (fuseLeft_ <= 0) explode();
}

void Grenade::explode() {
    if (exploded) return;
    exploded = true;
    Arena::of(engine()).explode(position_, blastRadius);
    engine().destroy(object());
}

void Grenade::reflect(engine::TypeBuilder<Grenade>& t) {
    t.field("fuseSeconds", &Grenade::fuseSeconds);
    t.field("blastRadius", &Grenade::blastRadius);
    t.field("flightSeconds", &Grenade::flightSeconds);
    t.field("exploded", &Grenade::exploded);
    t.op("explode", &Grenade::explode);
}

}  // namespace kit
