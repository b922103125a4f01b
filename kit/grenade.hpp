// A thrown grenade: it rolls along the ground to where it was thrown (stopping short of
// the first wall on the way, worked out as it leaves the hand, so landing() tells a
// thrower beforehand where it will rest), and goes off when its fuse, lit as it leaves the hand, runs out.
// Everything within its blast radius and in sight of it takes the blast: an enemy dies, and so does the
// player character.
#pragma once

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "kit/geometry.hpp"

namespace kit {

class Arena;

inline constexpr float kDefaultBlastRadius = 6.0f;

class Grenade : public engine::Behaviour {
public:
    float fuseSeconds = 2.5f;
    float blastRadius = kDefaultBlastRadius;
    float flightSeconds = 0.9f;
    bool exploded = false;

    // Sends it rolling toward a ground point; it comes to rest there, or short of the
    // first wall on the way, after flightSeconds.
    void launch(Vector3 target);
    // Sends it rolling to a resting point already worked out (landing()).
    void rollTo(Vector3 landing);
    // Where a grenade rolling from `from` toward `target` comes to rest on the ground:
    // the target, or a little short of the first wall the ground path meets.
    [[nodiscard]] static Vector3 landing(Arena& arena, Vector3 from, Vector3 target);
    void explode();

    [[nodiscard]] Vector3 position() const { return position_; }
    [[nodiscard]] float fuseLeft() const { return fuseLeft_; }

    static void reflect(engine::TypeBuilder<Grenade>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onFixedUpdate() override;

private:
    engine::Ref<Arena> arena_;
    Vector3 position_ = engine::kVectorZero;
    Vector3 start_ = engine::kVectorZero;
    Vector3 landing_ = engine::kVectorZero;
    float flightLeft_ = 0;
    float fuseLeft_ = -1;  // below 0 until the fuse is lit
};

// The kit's grenade template: an object named "Grenade" with a Grenade on it.
void buildGrenade(engine::Object& root);

}  // namespace kit
