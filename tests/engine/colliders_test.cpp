/*
 * Checks the geometry of Bounds and of the sphere and box shapes, with no engine or frame loop
 * running. The tests place a shape with a Transform, ask for its world bounds or for the closest
 * point to a given point, and compare the answer with values worked out by hand or, in one test,
 * from the box's eight corners. Computed vectors go through near, which allows for rounding, while
 * a point already inside a sphere or turned box must come back exactly equal. The tests share only
 * constants, so their order does not matter.
 */
#include "engine/colliders.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Bounds;
using engine::BoxShape;
using engine::SphereShape;
using engine::Transform;
using engine::Vector3;

// Absolute and applied per axis, which suits the small coordinates used here.
constexpr float kTol = 1e-4f;
// A box of half-length 1 reaches this far along an axis once it is turned 45 degrees.
const float kRoot2 = std::sqrt(2.0f);

::testing::AssertionResult near(Vector3 actual, Vector3 expected) {
    // A NaN makes its comparison false, so it ends in the failure below instead of passing.
    if (std::abs(actual.x - expected.x) <= kTol && std::abs(actual.y - expected.y) <= kTol &&
        std::abs(actual.z - expected.z) <= kTol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// ---------------------------------------------------------------------------------------
// Bounds

TEST(BoundsTest, CornersAndSize) {
    // The second triple is the half-size: on x, 1 - 0.5 = 0.5 and 1 + 0.5 = 1.5, a full size of 1.
    const Bounds b{{1, 2, 3}, {0.5f, 1, 2}};
    EXPECT_TRUE(near(b.min(), {0.5f, 1, 1}));
    EXPECT_TRUE(near(b.max(), {1.5f, 3, 5}));
    EXPECT_TRUE(near(b.size(), {1, 2, 4}));
    const Bounds again = Bounds::fromMinMax(b.min(), b.max());
    EXPECT_TRUE(near(again.center, b.center));
    EXPECT_TRUE(near(again.extents, b.extents));
}

TEST(BoundsTest, ContainsCountsTheBorder) {
    const Bounds b{{0, 0, 0}, {1, 2, 3}};
    struct Case {
        Vector3 point;
        bool inside;
    };
    // Each miss lies 0.01 past one face with the other axes centred, so it fails only if that axis
    // is checked.
    const std::vector<Case> cases = {
        {{0, 0, 0}, true},      {{1, 2, 3}, true},       {{-1, -2, -3}, true},
        {{1.01f, 0, 0}, false}, {{0, -2.01f, 0}, false}, {{0, 0, 3.01f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(BoundsTest, IntersectsNeedsOverlapOnEveryAxis) {
    const Bounds a{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        Bounds other;
        bool hits;
    };
    // Two half-sizes of 1 meet at a centre distance of exactly 2, which still counts; 2.1 leaves a
    // gap.
    const std::vector<Case> cases = {
        {{{0.5f, 0.5f, 0.5f}, {1, 1, 1}}, true},
        {{{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, true},  // wholly inside
        {{{2, 0, 0}, {1, 1, 1}}, true},           // touching faces
        {{{2.1f, 0, 0}, {1, 1, 1}}, false},
        {{{0, -2.1f, 0}, {1, 1, 1}}, false},
        {{{0, 0, 2.1f}, {1, 1, 1}}, false},
        {{{1.5f, 1.5f, 5}, {1, 1, 1}}, false},  // overlaps on x and y only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersects(c.other), c.hits);
        // Asked the other way round too, as overlap must not depend on which box is the caller.
        EXPECT_EQ(c.other.intersects(a), c.hits);
    }
}

TEST(BoundsTest, ClosestPointClampsOutsidePointsAndKeepsInsideOnes) {
    const Bounds b{{0, 0, 0}, {1, 1, 1}};
    // Each axis clamps on its own: x goes from 5 to 1, z from -7 to -1, and y stays 0.5.
    EXPECT_TRUE(near(b.closestPoint({5, 0.5f, -7}), {1, 0.5f, -1}));
    EXPECT_TRUE(near(b.closestPoint({0.2f, -0.3f, 0.9f}), {0.2f, -0.3f, 0.9f}));
}

// ---------------------------------------------------------------------------------------
// Sphere

TEST(SphereColliderTest, RadiusTakesTheLargestScaleAndCenterFollowsTheTransform) {
    Transform t;
    t.setPosition({5, 0, 0});
    // Uneven on purpose: the radius becomes 0.5 * 3 = 1.5 on every axis, while the centre's offset
    // follows the y scale, 1 * 3 = 3.
    t.setLocalScale({1, 3, -2});
    const SphereShape sphere{{0, 1, 0}, 0.5f};
    const Bounds b = sphere.bounds(t);
    EXPECT_TRUE(near(b.center, {5, 3, 0}));
    EXPECT_TRUE(near(b.extents, {1.5f, 1.5f, 1.5f}));
}

TEST(SphereColliderTest, ClosestPointIsOnTheSurfaceOrThePointItself) {
    Transform parent;
    parent.setLocalPosition({0, 0, 10});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Transform t;
    // With false the child keeps its local values, so the parent's transform carries it along: the
    // centre (1, 0, 0) doubles to (2, 0, 0), the yaw turns it to (0, 0, -2), and adding z 10 gives
    // 8.
    ASSERT_TRUE(t.setParent(&parent, false));
    const SphereShape sphere{{1, 0, 0}, 1.0f};  // world centre (0, 0, 8), radius 2

    EXPECT_TRUE(near(sphere.closestPoint(t, {0, 10, 8}), {0, 2, 8}));
    EXPECT_TRUE(near(sphere.closestPoint(t, {-6, 0, 8}), {-2, 0, 8}));
    // About 1.22 from the centre, well within the radius of 2.
    const Vector3 inside{0.5f, -1, 8.5f};
    EXPECT_EQ(sphere.closestPoint(t, inside), inside);
    EXPECT_EQ(sphere.closestPoint(t, {0, 0, 8}), Vector3(0, 0, 8));  // the centre, no NaN
}

// ---------------------------------------------------------------------------------------
// Box

TEST(BoxColliderTest, BoundsOfARotatedScaledBox) {
    Transform t;
    t.setPosition({5, 0, 0});
    t.setEulerAngles({0, 45, 0});
    t.setLocalScale({1, 2, 1});
    const BoxShape box{{0, 1, 0}, {2, 2, 2}};
    const Bounds b = box.bounds(t);
    EXPECT_TRUE(near(b.center, {5, 2, 0}));
    // Yaw mixes x and z, so each reaches cos 45 + sin 45 = sqrt2; y is only scaled, 1 * 2 = 2.
    EXPECT_TRUE(near(b.extents, {kRoot2, 2, kRoot2}));
}

// A turned child under an unevenly scaled parent is sheared, so the expected bounds come from the
// transformed corners themselves.
TEST(BoxColliderTest, BoundsHugTheTransformedCorners) {
    Transform parent;
    parent.setLocalEulerAngles({30, 0, 0});
    parent.setLocalScale({1, 2, 0.5f});
    Transform t;
    ASSERT_TRUE(t.setParent(&parent, false));
    t.setLocalPosition({1, -2, 3});
    t.setLocalEulerAngles({10, 50, 70});
    const BoxShape box{{0.5f, 0, -1}, {1, 3, 2}};

    // Starts inside out, so the first corner replaces both limits.
    Vector3 lo{1e9f, 1e9f, 1e9f};
    Vector3 hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs: i = 5 gives (1, -1, 1).
        const Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        const Vector3 corner = t.transformPoint(box.center + sign * box.size * 0.5f);
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    const Bounds b = box.bounds(t);
    EXPECT_TRUE(near(b.min(), lo));
    EXPECT_TRUE(near(b.max(), hi));
}

TEST(BoxColliderTest, ClosestPointOnARotatedBox) {
    Transform t;
    t.setEulerAngles({0, 45, 0});
    const BoxShape box{{0, 0, 0}, {2, 2, 2}};
    // Yawed 45, the box's corner (1, y, 1) sits at (sqrt2, y, 0) and its +X face faces
    // (1, 0, -1) / sqrt2.
    const Vector3 faceNormal = glm::normalize(Vector3(1, 0, -1));
    struct Case {
        Vector3 point, expected;
    };
    // The first two points face a vertical edge, the third the bottom, and the last two the +X
    // face.
    const std::vector<Case> cases = {
        {{10, 0, 0}, {kRoot2, 0, 0}},
        {{10, 5, 0}, {kRoot2, 1, 0}},
        {{0, -4, 0}, {0, -1, 0}},
        {faceNormal * 5.0f, faceNormal},
        {faceNormal * 5.0f + Vector3(0, 0.5f, 0), faceNormal + Vector3(0, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(box.closestPoint(t, c.point), c.expected))
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
    // Axis-aligned bounds would call (0.9, 0, 0.9) inside; the turned box does not.
    EXPECT_TRUE(near(box.closestPoint(t, {0.9f, 0, 0.9f}), {1 / kRoot2, 0, 1 / kRoot2}));
    // In the box's own axes this is about (0.35, 0.5, 0.35), within the half-length of 1.
    const Vector3 inside{0.5f, 0.5f, 0};
    EXPECT_EQ(box.closestPoint(t, inside), inside);
}

TEST(BoxColliderTest, ClosestPointScalesAlongTheBoxsOwnAxes) {
    // Yaw 90 sends the box's X (stretched to half-length 2) along world -Z.
    Transform t;
    t.setPosition({0, 0, 0});
    t.setEulerAngles({0, 90, 0});
    t.setLocalScale({2, 1, 1});
    const BoxShape box{{0, 0, 0}, {2, 2, 2}};
    EXPECT_TRUE(near(box.closestPoint(t, {0, 0, -10}), {0, 0, -2}));
    // The box's Z, left unscaled, points along world +X, so the clamp stops at 1.
    EXPECT_TRUE(near(box.closestPoint(t, {10, 0, 0}), {1, 0, 0}));
    // Inside only because the stretched axis lies along z; a half-length of 1 there would clamp
    // it.
    const Vector3 inside{0, 0, 1.9f};
    EXPECT_EQ(box.closestPoint(t, inside), inside);
}

}  // namespace
