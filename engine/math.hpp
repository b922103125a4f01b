// Vectors, rotations, colours and the small scalar helpers the game and the kit use.
//
// Axis convention: Y is up, the ground plane is X/Z, an object's forward is +Z and its right
// is +X. The math is glm's (column vectors, right-handed formulas); the numbers come out the
// same as under the left-handed convention common in component engines, because the rotation
// matrices and the cross product are the same arithmetic either way, only the picture in one's
// head is mirrored. So a positive yaw turns forward (+Z) toward +X, a positive pitch
// (X) tips forward down toward -Y, and a positive roll (Z) turns right (+X) toward +Y.
//
// Euler angles are in degrees and are applied Z first, then X, then Y (q = qY * qX * qZ);
// read back, each angle lies in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector3 = glm::vec3;
using Quaternion = glm::quat;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// glm leaves its types uninitialised by default; these name the values we start from.
inline constexpr Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z)
inline constexpr Vector3 kVectorZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 kVectorUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kVectorRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kVectorForward{0.0f, 0.0f, 1.0f};

// RGBA, each channel 0..1. Equality is exact: colours are set from constants and data, not
// computed, so widget code can compare them directly.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) = default;

    static const Color kWhite;
    static const Color kBlack;
    static const Color kClear;
    static const Color kRed;
    static const Color kGreen;
    static const Color kBlue;
    static const Color kYellow;
    static const Color kGray;
};

inline constexpr Color Color::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kYellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Color::kGray{0.5f, 0.5f, 0.5f, 1.0f};

constexpr float clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// t is clamped, so a timer that runs past its end holds the end value instead of overshooting.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vector3 lerp(Vector3 a, Vector3 b, float t);
Color lerp(Color a, Color b, float t);

// Steps from current toward target by at most maxDelta and lands exactly on target, never
// past it. A negative maxDelta moves away from the target.
float moveTowards(float current, float target, float maxDelta);
Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);

// Wraps t into [0, length) (negative t wraps from the top). length must be positive; a
// non-positive length returns 0 rather than a NaN.
float repeat(float t, float length);

float distance(Vector3 a, Vector3 b);

// An angle in degrees wrapped into [0, 360). A value that rounds to within a hair of 360
// reads 0, so a full turn reports 0 rather than 359.99997.
float normalizeAngle(float degrees);

Quaternion fromEuler(Vector3 degrees);
// Inverse of fromEuler for pitch (x) strictly between -90 and 90 degrees. At pitch +-90 the
// yaw and roll turn about the same axis; the whole turn is then reported as yaw, roll 0.
Vector3 toEuler(Quaternion rotation);

}  // namespace engine
