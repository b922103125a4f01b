/*
 * Holds the vector maths behind walking, turning and shooting. The flat functions ignore height
 * and work on the ground plane. OrientedBox turns world points into distances along its own axes,
 * where containment, segment and circle tests become per-axis comparisons. The segment tests
 * return the fraction of the way from p0 to p1 at which the shape is entered, 0 when p0 is already
 * inside, or nothing on a miss, so hits on different shapes can be compared directly.
 */
#include "kit/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kEpsilon = 1e-7f;

float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

float flatLength(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float flatDistance(Vector3 a, Vector3 b) { return flatLength(b - a); }

Vector3 flatDirection(Vector3 a, Vector3 b) {
    const Vector3 d = flat(b - a);
    const float len = flatLength(d);
    // Points that nearly coincide have no usable direction; the zero vector tells the caller so
    // and avoids dividing by almost nothing.
    return len > kEpsilon ? d / len : engine::kVectorZero;
}

Vector3 flatNormalized(Vector3 v, Vector3 fallback) {
    const float len = flatLength(v);
    return len > kEpsilon ? Vector3{v.x / len, 0.0f, v.z / len} : fallback;
}

engine::Quaternion yawRotation(Vector3 direction) {
    const Vector3 d = flatNormalized(direction);
    // Half-angle formulas: cos(a/2) and sin(a/2) from cos a = d.z and sin a = d.x.
    const float c = std::sqrt(std::max(0.0f, (1.0f + d.z) * 0.5f));
    // The root loses the sign, so a direction towards -X gets it back on the next line. Facing +X,
    // d.z is 0 and both c and s are 0.707, a quarter turn.
    float s = std::sqrt(std::max(0.0f, (1.0f - d.z) * 0.5f));
    if (d.x < 0.0f) s = -s;
    return engine::Quaternion{c, 0.0f, s, 0.0f};
}

float headingDegrees(Vector3 direction) {
    const Vector3 d = flatNormalized(direction);
    return engine::normalizeAngle(std::atan2(d.x, d.z) * engine::kRad2Deg);
}

// Blends the two directions and restores unit length. Rate 0.5 across a right angle gives 45
// degrees; rate 1 arrives at the target.
Vector3 turnToward(Vector3 current, Vector3 target, float rate) {
    rate = engine::clamp01(rate);
    Vector3 from = flatNormalized(current);
    const Vector3 to = flatNormalized(target, from);
    // Beyond about 162 degrees the blend would pass close to zero length and lose its direction.
    // Facing +Z, the turn starts from +X instead.
    if (dot(from, to) < -0.95f) from = Vector3{from.z, 0.0f, -from.x};  // a quarter turn first
    return flatNormalized(from + (to - from) * rate, to);
}

OrientedBox OrientedBox::of(const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    OrientedBox o;
    o.center = t.transformPoint(box.shape.center);
    const Vector3 units[3] = {engine::kVectorRight, engine::kVectorUp, engine::kVectorForward};
    for (int i = 0; i < 3; ++i) {
        // The length of the transformed unit vector is the scale on that axis. It goes into the
        // half size and the axis stays unit length: size 2 at scale 3 gives a half of 3. An axis
        // scaled to nothing keeps a plain unit vector.
        const Vector3 v = t.transformVector(units[i]);
        const float len = std::sqrt(dot(v, v));
        o.axis[i] = len > kEpsilon ? v / len : units[i];
        o.half[i] = std::fabs(box.shape.size[i]) * 0.5f * len;
    }
    return o;
}

OrientedBox OrientedBox::axisAligned(Vector3 center, Vector3 size) {
    OrientedBox o;
    o.center = center;
    o.half = size * 0.5f;
    return o;
}

// Plain dot products undo the rotation because the axes are of unit length and taken to be
// perpendicular.
Vector3 OrientedBox::toLocal(Vector3 world) const {
    const Vector3 d = world - center;
    return {dot(d, axis[0]), dot(d, axis[1]), dot(d, axis[2])};
}

Vector3 OrientedBox::toWorld(Vector3 local) const {
    return center + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
}

engine::Bounds OrientedBox::bounds() const {
    Vector3 extents = engine::kVectorZero;
    for (int j = 0; j < 3; ++j) {
        // Adds up how far each box axis reaches along world axis j. A box with halves of 1, turned
        // 45 degrees about Y, reaches 1.414 along X.
        for (int i = 0; i < 3; ++i) extents[j] += std::fabs(axis[i][j]) * half[i];
    }
    return {center, extents};
}

bool OrientedBox::contains(Vector3 point) const {
    const Vector3 l = toLocal(point);
    return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y && std::fabs(l.z) <= half.z;
}

// Narrows the interval [0, 1] to the part of the segment between both faces of each axis; an empty
// interval is a miss. Going from x = -3 to 3 through a half size of 1, the entry is at 2/6 = 0.33.
std::optional<float> OrientedBox::segmentEntry(Vector3 p0, Vector3 p1) const {
    const Vector3 a = toLocal(p0);
    const Vector3 d = toLocal(p1) - a;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // The segment runs parallel to these faces: it misses if it starts outside them, and
        // otherwise this axis sets no limit.
        if (std::fabs(d[i]) < kEpsilon) {
            if (std::fabs(a[i]) > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - a[i]) / d[i];
        float t2 = (half[i] - a[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

Vector3 OrientedBox::pushOut(Vector3 point, float radius) const {
    // Work at the box's own height, so only the footprint counts.
    Vector3 l = toLocal(Vector3{point.x, center.y, point.z});
    const Vector3 clamped{std::clamp(l.x, -half.x, half.x), l.y, std::clamp(l.z, -half.z, half.z)};
    const Vector3 gap = toWorld(l) - toWorld(clamped);
    const float dist = flatLength(gap);
    // A circle that just touches the box stays where it is, in line with the strict comparison in
    // overlapsCircle.
    if (dist >= radius) return point;
    if (dist > kEpsilon) {
        // Moves by the missing distance alone: at 0.25 from the box with radius 0.35, the point
        // shifts by 0.1.
        const Vector3 out = flat(gap) / dist * (radius - dist);
        return point + out;
    }
    // The centre is inside the footprint: leave through the nearer side.
    const float penX = half.x - std::fabs(l.x);
    const float penZ = half.z - std::fabs(l.z);
    // With halves 2 and 1 and a local point (1.5, 0), the depths are 0.5 and 1, so it leaves along
    // x, ending at 2 + radius. A coordinate of 0 goes to the positive side.
    if (penX <= penZ) {
        l.x = (l.x < 0.0f ? -1.0f : 1.0f) * (half.x + radius);
    } else {
        l.z = (l.z < 0.0f ? -1.0f : 1.0f) * (half.z + radius);
    }
    const Vector3 moved = toWorld(l);
    return {moved.x, point.y, moved.z};
}

bool OrientedBox::overlapsCircle(Vector3 point, float radius) const {
    const Vector3 l = toLocal(Vector3{point.x, center.y, point.z});
    const float dx = std::max(0.0f, std::fabs(l.x) - half.x);
    const float dz = std::max(0.0f, std::fabs(l.z) - half.z);
    // Local coordinates are along unit axes, so they are world distances already.
    return dx * dx + dz * dz < radius * radius;
}

// Solves for the t where the point p0 + d * t lies at distance radius from the centre. Starting 5
// away with a segment of 10 straight at a ball of radius 1: a = 100, b = -50, c = 24, so t = (50 -
// 10) / 100 = 0.4.
std::optional<float> segmentSphereEntry(Vector3 p0, Vector3 p1, Vector3 center, float radius) {
    const Vector3 d = p1 - p0;
    const Vector3 m = p0 - center;
    const float c = dot(m, m) - radius * radius;
    if (c <= 0.0f) return 0.0f;
    const float a = dot(d, d);
    if (a < kEpsilon) return std::nullopt;
    const float b = dot(m, d);
    if (b >= 0.0f) return std::nullopt;  // moving away
    const float disc = b * b - a * c;
    if (disc < 0.0f) return std::nullopt;
    // The smaller root is the near side of the ball; the larger one would be the exit.
    const float t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return std::nullopt;
    return std::max(0.0f, t);
}

std::optional<float> segmentCylinderEntry(Vector3 p0, Vector3 p1, Vector3 base, float radius, float height) {
    const float top = base.y + height;
    auto heightAt = [&](float t) { return p0.y + (p1.y - p0.y) * t; };
    const float mx = p0.x - base.x;
    const float mz = p0.z - base.z;
    const float dx = p1.x - p0.x;
    const float dz = p1.z - p0.z;
    const float c = mx * mx + mz * mz - radius * radius;
    float t = 0.0f;
    // Same equation as for the sphere, but on the ground plane. A start inside the circle skips it
    // and keeps t = 0, leaving just the height check.
    if (c > 0.0f) {
        const float a = dx * dx + dz * dz;
        // A vertical segment outside the circle cannot enter it, and a would be a zero divisor.
        if (a < kEpsilon) return std::nullopt;
        const float b = mx * dx + mz * dz;
        if (b >= 0.0f) return std::nullopt;
        const float disc = b * b - a * c;
        if (disc < 0.0f) return std::nullopt;
        t = (-b - std::sqrt(disc)) / a;
        if (t > 1.0f) return std::nullopt;
    }
    // Entered through the side at t; a shot from above or below that enters through a cap
    // is rare at the heights the kit fires, so only the side entry is tested.
    const float y = heightAt(t);
    if (y < base.y || y > top) return std::nullopt;
    return t;
}

}  // namespace kit
