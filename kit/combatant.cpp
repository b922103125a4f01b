/*
 * Keeps a fighter's ground position and facing in plain members and mirrors them to the transform.
 * Moves go through placeAt and turns through face, and both end by remembering what the transform
 * then reads. syncFromTransform compares against that memory to notice a move made elsewhere, and
 * then adopts it.
 */
#include "kit/combatant.hpp"

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/event_hub.hpp"

namespace kit {

Vector3 Combatant::eye() const { return position_ + Vector3{0, headHeight, 0}; }

Arena& Combatant::arena() {
    if (!arena_) arena_ = &Arena::of(engine());
    return *arena_;
}

EventHub& Combatant::hub() {
    if (!hub_) hub_ = &EventHub::of(engine());
    return *hub_;
}

void Combatant::onEnable() {
    position_ = transform().position();
    facing_ = flatNormalized(transform().forward(), facing_);
    rememberTransform();
    arena().add(*this);
}

// Uses the stored reference instead of arena(), which would make an arena just to leave it.
void Combatant::onDisable() {
    if (Arena* a = arena_.get()) a->remove(*this);
}

void Combatant::syncFromTransform() {
    const bool movedByOthers =
        transform().localPosition() != writtenLocal_ || transform().localRotation() != writtenRotation_;
    if (movedByOthers) {
        position_ = transform().position();
        facing_ = flatNormalized(transform().forward(), facing_);
        rememberTransform();
    }
    // settled_ makes this check run once even for a fighter nobody has moved since it was created.
    if ((movedByOthers || !settled_) && collider) {
        // Placed by a scene or a spawner, possibly a little into a wall: step out of it,
        // or the fighter could neither be reached nor seen.
        settled_ = true;
        const Vector3 out = arena().slide(position_, position_, bodyRadius);
        if (out != position_) placeAt(out);
    }
}

void Combatant::rememberTransform() {
    writtenLocal_ = transform().localPosition();
    writtenRotation_ = transform().localRotation();
}

void Combatant::walk(Vector3 delta) {
    if (delta.x == 0.0f && delta.z == 0.0f) return;
    const Vector3 to = position_ + flat(delta);
    placeAt(collider ? arena().slide(position_, to, bodyRadius) : to);
}

void Combatant::placeAt(Vector3 position) {
    position_ = position;
    transform().setPosition(position);
    rememberTransform();
}

// A direction without ground length falls back to the current facing, so it changes nothing and
// the transform write is skipped.
void Combatant::face(Vector3 direction) {
    const Vector3 next = flatNormalized(direction, facing_);
    if (next == facing_) return;
    facing_ = next;
    transform().setRotation(yawRotation(facing_));
    rememberTransform();
}

}  // namespace kit
