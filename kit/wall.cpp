/*
 * Registers a wall with the arena while it is enabled.
 */
#include "kit/wall.hpp"

#include "engine/engine.hpp"
#include "kit/arena.hpp"

namespace kit {

const engine::BoxCollider& Wall::box() const {
    const auto* collider = getComponent<engine::BoxCollider>();
    if (!collider) throw engine::EngineError("the wall " + object().name + " has no BoxCollider");
    return *collider;
}

// Checks for the collider first, so a wall without one throws before the arena ever holds it.
void Wall::onEnable() {
    (void)box();
    arena_ = &Arena::of(engine());
    arena_->add(*this);
}

void Wall::onDisable() {
    if (Arena* a = arena_.get()) a->remove(*this);
}

}  // namespace kit
