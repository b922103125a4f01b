// What the player character and the enemies have in common: hit points, a body and a
// head that bullets strike, a place and a facing on the ground, and membership of the
// scene's Arena while the object is active.
//
// The body is an upright cylinder standing on the combatant's position, the head a ball
// above it; bullets test against those shapes (the kit has no meshes). Positions are
// kept here and written to the object's transform, so the hot loops read a plain vector
// instead of walking the transform chain; a move made by someone else (a scene placing
// the player at the start point) is picked up at the combatant's next physics step.
#pragma once

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "kit/geometry.hpp"

namespace kit {

class Arena;
class EventHub;

enum class Side { Player, Enemy };

struct BulletHit {
    bool head = false;
    float damage = 0;
    Side shooter = Side::Player;
    Vector3 origin = engine::kVectorZero;  // where the shot came from
};

class Combatant : public engine::Behaviour {
public:
    float hp = 100;
    float maxHp = 100;
    // Whether the body stops bullets and blocks the way (off once dead).
    bool collider = true;
    float bodyRadius = 0.35f;
    float bodyHeight = 1.5f;
    float headRadius = 0.16f;
    float headHeight = 1.65f;  // of the head's centre

    [[nodiscard]] virtual Side side() const = 0;
    [[nodiscard]] virtual bool isAlive() const = 0;
    [[nodiscard]] virtual bool bodyTakesHits() const { return collider; }
    [[nodiscard]] virtual bool headTakesHits() const { return collider; }
    virtual void bulletHit(const BulletHit& hit) = 0;
    // A grenade went off within its blast radius, in sight of this combatant.
    virtual void blastHit(Vector3 at) = 0;

    [[nodiscard]] Vector3 position() const { return position_; }
    [[nodiscard]] Vector3 facing() const { return facing_; }
    // Degrees, 0 along +Z, 90 along +X: for front ends.
    [[nodiscard]] float heading() const { return headingDegrees(facing_); }
    [[nodiscard]] Vector3 headCenter() const { return position_ + Vector3{0, headHeight, 0}; }
    [[nodiscard]] Vector3 eye() const;
    [[nodiscard]] Vector3 chest() const { return position_ + Vector3{0, bodyHeight * 0.75f, 0}; }

    // Walks by a ground offset, sliding along walls.
    void walk(Vector3 delta);
    void placeAt(Vector3 position);
    void face(Vector3 direction);

    [[nodiscard]] bool inArena() const { return registered_; }
    // The scene's arena and event hub (made on first use when the scene has none).
    [[nodiscard]] Arena& arena();
    [[nodiscard]] EventHub& hub();

protected:
    void onEnable() override;
    void onDisable() override;
    // Called first in every physics step of a subclass: picks up a move made by someone
    // else, and steps out of a wall the fighter was placed in.
    void syncFromTransform();

    template <class T>
    static void reflectCombatant(engine::TypeBuilder<T>& t) {
        VH_FIELD(t, hp);
        VH_FIELD(t, maxHp);
        VH_FIELD(t, collider);
        VH_FIELD(t, bodyRadius);
        VH_FIELD(t, bodyHeight);
        VH_FIELD(t, headRadius);
        VH_FIELD(t, headHeight);
    }

private:
    friend class Arena;
    void rememberTransform();

    Vector3 position_ = engine::kVectorZero;
    Vector3 facing_ = engine::kVectorForward;
    Vector3 writtenLocal_ = engine::kVectorZero;
    engine::Quaternion writtenRotation_ = engine::kIdentityRotation;
    engine::Ref<Arena> arena_;
    engine::Ref<EventHub> hub_;
    bool registered_ = false;
    bool settled_ = false;
};

}  // namespace kit
