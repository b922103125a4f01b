// Ground-plane geometry of the combat model: directions and headings, oriented boxes
// (walls), and the segment tests bullets and sight lines use. Everything here is plain
// arithmetic plus sqrt, so a seed gives the same fight on every machine.
//
// Axes as in engine/math.hpp: Y up, the ground is the X/Z plane, heading 0 looks along
// +Z and heading 90 along +X.
#pragma once

#include <optional>

#include "engine/colliders.hpp"
#include "engine/math.hpp"

namespace kit {

using engine::Vector3;

[[nodiscard]] inline Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
[[nodiscard]] float flatLength(Vector3 v);
[[nodiscard]] float flatDistance(Vector3 a, Vector3 b);
// The ground direction from a to b, or the zero vector when they coincide.
[[nodiscard]] Vector3 flatDirection(Vector3 a, Vector3 b);
// v scaled to length 1 on the ground, or `fallback` when v has no ground length.
[[nodiscard]] Vector3 flatNormalized(Vector3 v, Vector3 fallback = engine::kVectorForward);

// The yaw rotation that turns +Z onto a ground direction, built without trigonometry.
[[nodiscard]] engine::Quaternion yawRotation(Vector3 direction);
// Heading in degrees [0, 360) of a ground direction, for front ends and the inspector
// (the simulation itself keeps directions, never angles).
[[nodiscard]] float headingDegrees(Vector3 direction);
// Turns `current` toward `target` (both unit ground directions); `rate` in 0..1 is how
// much of the gap closes. A target behind is approached through a quarter turn, so the
// result never degenerates to zero.
[[nodiscard]] Vector3 turnToward(Vector3 current, Vector3 target, float rate);

// A box in world space: centre, three unit axes and half extents along them, taken from
// a box collider's shape and its object's transform (rotation and scale, no skew).
struct OrientedBox {
    Vector3 center = engine::kVectorZero;
    Vector3 axis[3] = {engine::kVectorRight, engine::kVectorUp, engine::kVectorForward};
    Vector3 half = engine::kVectorZero;

    [[nodiscard]] static OrientedBox of(const engine::BoxCollider& box);
    [[nodiscard]] static OrientedBox axisAligned(Vector3 center, Vector3 size);

    [[nodiscard]] Vector3 toLocal(Vector3 world) const;
    [[nodiscard]] Vector3 toWorld(Vector3 local) const;
    [[nodiscard]] engine::Bounds bounds() const;
    [[nodiscard]] bool contains(Vector3 point) const;
    // Where the segment from p0 to p1 first enters the box, as a fraction 0..1 of the
    // way (0 when p0 is inside); nothing when it misses.
    [[nodiscard]] std::optional<float> segmentEntry(Vector3 p0, Vector3 p1) const;
    // A circle of `radius` on the ground at `point` moved out of the box (the box taken
    // as a footprint, whatever its height): the corrected point, or the point itself.
    [[nodiscard]] Vector3 pushOut(Vector3 point, float radius) const;
    // Whether a ground circle overlaps the footprint.
    [[nodiscard]] bool overlapsCircle(Vector3 point, float radius) const;
};

// Where a segment first enters a ball, as a fraction 0..1; nothing when it misses.
[[nodiscard]] std::optional<float> segmentSphereEntry(Vector3 p0, Vector3 p1, Vector3 center, float radius);
// The same for an upright cylinder standing on `base` (its bottom centre).
[[nodiscard]] std::optional<float> segmentCylinderEntry(Vector3 p0, Vector3 p1, Vector3 base, float radius,
                                                        float height);

}  // namespace kit
