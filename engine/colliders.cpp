/*
 * Answers world-space overlap and nearest-point queries for axis-aligned bounds, spheres and
 * boxes. The shapes hold no world state: each query derives centre and size afresh from the
 * Transform passed in, so a moved object needs no update call. Sphere queries share one world
 * centre and radius, while the box measures distance in its rotated frame.
 */
#include "engine/colliders.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool Bounds::contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    // The boxes overlap only if their intervals overlap on all three axes; a gap on one is enough
    // to separate them.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

// Clamping needs min() <= max() on each axis, so extents must not be negative.
Vector3 Bounds::closestPoint(Vector3 point) const { return glm::clamp(point, min(), max()); }

Vector3 SphereShape::worldCenter(const Transform& transform) const {
    return transform.transformPoint(center);
}

float SphereShape::worldRadius(const Transform& transform) const {
    const Vector3 scale = glm::abs(transform.lossyScale());
    // Absolute values keep the radius non-negative under mirroring: radius 0.5 with scale (1, -3,
    // 2) gives 1.5.
    return std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereShape::bounds(const Transform& transform) const {
    const float r = worldRadius(transform);
    return {worldCenter(transform), Vector3(r, r, r)};
}

Vector3 SphereShape::closestPoint(const Transform& transform, Vector3 point) const {
    const Vector3 c = worldCenter(transform);
    const float r = worldRadius(transform);
    const Vector3 offset = point - c;
    const float d = glm::length(offset);
    if (d <= r) {
        return point;
    }
    // Here d > r >= 0, so the division cannot be by zero.
    return c + offset * (r / d);
}

Vector3 BoxShape::worldCenter(const Transform& transform) const { return transform.transformPoint(center); }

Bounds BoxShape::bounds(const Transform& transform) const {
    // Each local half-axis maps to a world vector; the corners are the centre plus or minus
    // each of them, so the world half-extent along an axis is the sum of their absolute parts.
    const Vector3 half = glm::abs(size) * 0.5f;
    Vector3 extents = kVectorZero;
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 halfAxis = kVectorZero;
        halfAxis[axis] = half[axis];
        // Without abs, opposite signs would cancel: a 2-unit cube turned 45 degrees about z gets
        // about 0.71 + 0.71 = 1.41 in x.
        extents += glm::abs(transform.transformVector(halfAxis));
    }
    return {worldCenter(transform), extents};
}

Vector3 BoxShape::closestPoint(const Transform& transform, Vector3 point) const {
    const Quaternion rotation = transform.rotation();
    const Vector3 half = glm::abs(size * transform.lossyScale()) * 0.5f;
    const Vector3 c = worldCenter(transform);
    // The conjugate undoes the rotation only while the quaternion has unit length.
    const Vector3 local = glm::conjugate(rotation) * (point - c);
    if (glm::all(glm::lessThanEqual(glm::abs(local), half))) {
        return point;  // exact, rather than a rotated-and-back copy with rounding in it
    }
    return c + rotation * glm::clamp(local, -half, half);
}

}  // namespace engine
