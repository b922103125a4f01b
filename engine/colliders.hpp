// Axis-aligned bounds and the two collider shapes the game uses (sphere and box). The shapes
// are plain data whose center and size are in an object's local space; every query takes
// that object's Transform and answers in world space. The collider components put a shape
// on a scene object and answer for its own transform; the kit uses bounds for overlap tests
// and closestPoint for blast falloff and hit distances.
//
// Scale follows the usual rules of component engines: a sphere stays a sphere, its radius
// multiplied by the largest absolute component of the lossy scale; a box is scaled along its
// own axes. A box's bounds are exact even under skew (non-uniform scale above a rotated
// child); its closest point treats a skewed box as the unskewed one of the lossy scale.
#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/transform.hpp"

namespace engine {

// A world-space axis-aligned box. Borders count as inside, and touching boxes intersect.
struct Bounds {
    Vector3 center = kVectorZero;
    Vector3 extents = kVectorZero;  // half the size along each axis

    [[nodiscard]] static Bounds fromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
    [[nodiscard]] bool contains(Vector3 point) const;
    [[nodiscard]] bool intersects(const Bounds& other) const;
    // The point itself when inside, otherwise the nearest point on the surface.
    [[nodiscard]] Vector3 closestPoint(Vector3 point) const;
};

struct SphereShape {
    Vector3 center = kVectorZero;
    float radius = 0.5f;

    [[nodiscard]] Vector3 worldCenter(const Transform& transform) const;
    [[nodiscard]] float worldRadius(const Transform& transform) const;
    [[nodiscard]] Bounds bounds(const Transform& transform) const;
    // The point itself when inside the ball, otherwise the nearest point on its surface.
    [[nodiscard]] Vector3 closestPoint(const Transform& transform, Vector3 point) const;
};

struct BoxShape {
    Vector3 center = kVectorZero;
    Vector3 size = kVectorOne;

    [[nodiscard]] Vector3 worldCenter(const Transform& transform) const;
    // The world AABB around the transformed corners.
    [[nodiscard]] Bounds bounds(const Transform& transform) const;
    // The point itself when inside the box, otherwise the nearest point on its surface,
    // found in the box's own (rotated) frame.
    [[nodiscard]] Vector3 closestPoint(const Transform& transform, Vector3 point) const;
};

// A sphere on a scene object.
class SphereCollider : public Component {
public:
    SphereShape shape;

    [[nodiscard]] Bounds bounds() const { return shape.bounds(transform()); }
    [[nodiscard]] Vector3 closestPoint(Vector3 point) const { return shape.closestPoint(transform(), point); }
};

// A box on a scene object.
class BoxCollider : public Component {
public:
    BoxShape shape;

    [[nodiscard]] Bounds bounds() const { return shape.bounds(transform()); }
    [[nodiscard]] Vector3 closestPoint(Vector3 point) const { return shape.closestPoint(transform(), point); }
};

}  // namespace engine
