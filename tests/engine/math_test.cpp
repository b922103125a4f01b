/*
 * Checks the scalar, vector and colour helpers of the math header with small tables of inputs and
 * expected results. The tests share no state and can run in any order. Float results are compared
 * within a few units in the last place, while vector and colour results go through their own
 * equality operators.
 */
#include "engine/math.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vector3;

TEST(MathHelpersTest, MoveTowardsStepsButNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // With 1 left to go and a step of 3, the case from 9 to 10 must land on 10, not 12. A zero
    // step stays where it is.
    const std::vector<Case> cases = {
        {0, 10, 3, 3},          {9, 10, 3, 10}, {10, 0, 3, 7},   {1, 0, 3, 0},
        {5, 5, 1, 5},           {0, 10, 0, 0},  {0, 10, -2, -2},  // negative step backs away
        {-4, -10, 2.5f, -6.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }

    EXPECT_EQ(engine::moveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
    // The offset (3, 4, 0) has length 5, so a step of 1 covers one fifth of it: 0.6 and 0.8.
    // Stepping per axis would give (1, 1, 0).
    const Vector3 step = engine::moveTowards(Vector3(0, 0, 0), Vector3(3, 4, 0), 1);
    EXPECT_FLOAT_EQ(step.x, 0.6f);
    EXPECT_FLOAT_EQ(step.y, 0.8f);
}

TEST(MathHelpersTest, LerpClampsItsParameter) {
    struct Case {
        float a, b, t, expected;
    };
    const std::vector<Case> cases = {
        {0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.5f, 5}, {-2, 2, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::lerp(c.a, c.b, c.t), c.expected);
    }
    EXPECT_EQ(engine::lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 5.0f), Vector3(2, 4, 6));
    EXPECT_EQ(engine::lerp(Color::kBlack, Color::kWhite, -1.0f), Color::kBlack);
    EXPECT_EQ(engine::lerp(Color::kClear, Color::kRed, 0.5f), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(engine::clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(engine::clamp01(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(engine::clamp01(1.5f), 1.0f);
}

TEST(MathHelpersTest, RepeatWrapsIntoZeroToLength) {
    struct Case {
        float t, length, expected;
    };
    // Adding 5 to -1e-9f rounds to exactly 5 in float, yet the result must stay below the length,
    // so 0 is expected. A zero length gives 0 instead of a division by zero.
    const std::vector<Case> cases = {
        {3, 5, 3}, {7, 5, 2}, {-1, 5, 4}, {-5, 5, 0}, {10, 5, 0}, {-1e-9f, 5, 0}, {2, 0, 0},
    };
    for (const Case& c : cases) {
        const float r = engine::repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(r, c.expected) << c.t << " mod " << c.length;
        if (c.length > 0) {
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, c.length);
        }
    }
}

TEST(MathHelpersTest, NormalizeAngleAndDistance) {
    EXPECT_FLOAT_EQ(engine::normalizeAngle(-90), 270);
    EXPECT_FLOAT_EQ(engine::normalizeAngle(370), 10);
    // Floats near 360 are about 0.00003 apart, so this literal is already 360 and must wrap to 0.
    EXPECT_FLOAT_EQ(engine::normalizeAngle(359.99999f), 0);
    EXPECT_FLOAT_EQ(engine::normalizeAngle(-0.0f), 0);
    // The comparison above takes -0 and +0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(engine::normalizeAngle(-0.0f)));
    EXPECT_FLOAT_EQ(engine::distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5);
}

TEST(ColorTest, EqualityIsPerChannel) {
    EXPECT_EQ(Color::kWhite, (Color{1, 1, 1, 1}));
    EXPECT_NE(Color::kBlack, Color::kClear);  // differ in alpha only
    EXPECT_NE(Color::kRed, Color::kGreen);
    EXPECT_EQ(Color{}, Color::kBlack);
}

}  // namespace
