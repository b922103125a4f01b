#include "engine/math.hpp"

#include <cmath>

namespace engine {

Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * clamp01(t); }

Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

float moveTowards(float current, float target, float maxDelta) {
    const float gap = target - current;
    if (std::abs(gap) <= maxDelta) {
        return target;
    }
    return current + (gap > 0.0f ? maxDelta : -maxDelta);
}

Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 gap = target - current;
    const float length = glm::length(gap);
    if (length <= maxDelta || length == 0.0f) {
        return target;
    }
    return current + gap / length * maxDelta;
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (t a hair below 0) or a hair outside the range.
    if (wrapped >= length || wrapped < 0.0f) {
        return 0.0f;
    }
    return wrapped;
}

float distance(Vector3 a, Vector3 b) { return glm::length(a - b); }

float normalizeAngle(float degrees) {
    constexpr float kFullTurnSlack = 1e-4f;
    const float wrapped = repeat(degrees, 360.0f);
    if (wrapped > 360.0f - kFullTurnSlack) {
        return 0.0f;
    }
    return wrapped + 0.0f;  // turns -0 into +0
}

Quaternion fromEuler(Vector3 degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * kDeg2Rad, kVectorRight);
    const Quaternion qy = glm::angleAxis(degrees.y * kDeg2Rad, kVectorUp);
    const Quaternion qz = glm::angleAxis(degrees.z * kDeg2Rad, kVectorForward);
    return qy * qx * qz;
}

Vector3 toEuler(Quaternion rotation) {
    // R = Ry * Rx * Rz. Written out, row 1 of R is (cx*sz, cx*cz, -sx) and column 2 is
    // (sy*cx, -sx, cy*cx); glm indexes m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float r10 = m[0][1];
    const float r11 = m[1][1];
    const float r12 = m[2][1];
    const float cosX = std::sqrt(r10 * r10 + r11 * r11);
    const float x = std::atan2(-r12, cosX);
    float y = 0.0f;
    float z = 0.0f;
    constexpr float kGimbalCos = 1e-6f;
    if (cosX > kGimbalCos) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(r10, r11);
    } else {
        // Pitch at +-90: with roll 0, column 0 of R is (cy, 0, -sy).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {normalizeAngle(x * kRad2Deg), normalizeAngle(y * kRad2Deg), normalizeAngle(z * kRad2Deg)};
}

}  // namespace engine
