/*
 * Checks the seeded generator in two ways: exact sequences for fixed seeds, and statistics over
 * many draws for bounds, evenness and mean. The tests build their own generators from constant
 * seeds, so a statistical check gives the same result on each run and cannot fail by chance now
 * and then. Changing a seed or the number of draws changes the samples that the tolerances are
 * applied to.
 */
#include "engine/random.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <climits>
#include <gtest/gtest.h>

namespace {

using engine::Random;
using engine::Vector3;

// Large enough that the tolerances below are several standard deviations wide: a share near one
// half has a deviation of about 0.0016 here, against an allowed 0.01.
constexpr int kDraws = 100000;

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 1000; ++i) {
        // Mixing the three kinds of draw also shows that they consume the stream equally in both
        // generators. One extra draw in either would shift all that follows.
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
        ASSERT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
        ASSERT_EQ(a.insideUnitSphere(), b.insideUnitSphere());
    }

    // Reseeding starts over; a different seed gives a different stream.
    Random c(7);
    std::vector<std::uint32_t> first;
    first.reserve(8);
    for (int i = 0; i < 8; ++i) first.push_back(c.nextU32());
    c.seed(7);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.nextU32(), first[static_cast<std::size_t>(i)]);
    Random d(8);
    int same = 0;
    for (int i = 0; i < 8; ++i) same += d.nextU32() == first[static_cast<std::size_t>(i)];
    // A single differing value is enough, since two streams may agree at some position by chance.
    EXPECT_LT(same, 8);
}

// Computed with an independent implementation of xoshiro128** seeded through splitmix64.
// If this fails the generator changed, and every recorded scenario seed means something else.
TEST(RandomTest, FixedSequenceForSeedOne) {
    Random raw(1);
    const std::array<std::uint32_t, 4> expectedRaw = {0x650941baU, 0x54d30301U, 0x25d2f321U, 0x3fabdca9U};
    for (std::uint32_t expected : expectedRaw) {
        EXPECT_EQ(raw.nextU32(), expected);
    }

    // A fresh generator is needed because the raw one has already moved on by four draws. The
    // numbers follow from the raw values scaled to the span: 0x650941ba is about 0.395 of 2^32,
    // which gives 39 out of 100.
    Random r(1);
    const std::array<int, 10> expected = {39, 33, 14, 24, 16, 97, 87, 63, 66, 62};
    for (int value : expected) {
        EXPECT_EQ(r.range(0, 100), value);
    }
}

TEST(RandomTest, IntRangeStaysInBoundsAndReachesBothEnds) {
    struct Case {
        int min, max;
    };
    // The upper bound is excluded, so the top value is max - 1. For {0, 1} the only possible
    // result is 0, which counts as both ends.
    const std::vector<Case> cases = {{0, 100}, {-5, 5}, {-3, -1}, {0, 1}, {7, 10}};
    Random r(3);
    for (const Case& c : cases) {
        bool sawMin = false;
        bool sawTop = false;
        for (int i = 0; i < kDraws; ++i) {
            const int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            sawMin |= v == c.min;
            sawTop |= v == c.max - 1;
        }
        EXPECT_TRUE(sawMin) << c.min << ".." << c.max;
        EXPECT_TRUE(sawTop) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, IntRangeCoversTheWholeIntSpanWithoutOverflow) {
    Random r(4);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which does not fit in an int, so computing max - min in signed
        // arithmetic would overflow.
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(RandomTest, EmptyIntRangeReturnsMinWithoutDrawing) {
    Random r(5);
    Random untouched(5);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    EXPECT_EQ(r.range(-2, -9), -2);
    // Both generators were seeded with 5, so equal next values prove that the three empty ranges
    // left the state untouched.
    EXPECT_EQ(r.nextU32(), untouched.nextU32());
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
    Random r(6);
    std::array<int, 10> counts{};
    for (int i = 0; i < kDraws; ++i) {
        ++counts[static_cast<std::size_t>(r.range(0, 10))];
    }
    // Expected 10000 each, standard deviation about 95.
    for (int count : counts) {
        EXPECT_NEAR(count, kDraws / 10, 500);  // NOLINT(bugprone-integer-division): 10000 exactly
    }
}

TEST(RandomTest, LargeIntRangeHasNoModuloBias) {
    // With x % span the lower third of 2^32 would land twice in this span's first half,
    // putting about two thirds of the draws below zero.
    Random r(7);
    // The span is 2863311530, about two thirds of 2^32, and its first half is the negative one.
    int below = 0;
    for (int i = 0; i < kDraws; ++i) {
        below += r.range(-1431655765, 1431655765) < 0;
    }
    EXPECT_NEAR(static_cast<double>(below) / kDraws, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndAcceptsSwappedBounds) {
    struct Case {
        float a, b;
    };
    // The list includes reversed bounds, a range whose ends differ so much in size that rounding
    // could pass the upper one, and a range of zero width.
    const std::vector<Case> cases = {{0.0f, 1.0f}, {-2.0f, 3.0f}, {5.0f, -5.0f}, {0.1f, 1e8f}, {4.0f, 4.0f}};
    Random r(8);
    for (const Case& c : cases) {
        const float lo = std::min(c.a, c.b);
        const float hi = std::max(c.a, c.b);
        // Summed in double, because a float total of values near 1e8 would lose the small ones.
        double sum = 0.0;
        for (int i = 0; i < kDraws; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The tolerance is one percent of the width, so -2 to 3 must average 0.5 within 0.05. The
        // added 1e-6 keeps it above zero when both bounds are equal.
        EXPECT_NEAR(sum / kDraws, (static_cast<double>(lo) + hi) / 2.0,
                    (static_cast<double>(hi) - lo) * 0.01 + 1e-6);
    }
}

TEST(RandomTest, ValueIsInZeroToOne) {
    Random r(9);
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, InsideUnitSphereFillsTheBallEvenly) {
    Random r(10);
    int innerHalf = 0;
    Vector3 sum{0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
        const Vector3 p = r.insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f);
        // Drawing the radius evenly between 0 and 1 would put half of the points in here, crowding
        // the centre.
        innerHalf += glm::length(p) < 0.5f;
        sum += p;
    }
    // Uniform in volume: the ball of radius 1/2 holds 1/8 of the points.
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.125, 0.01);
    // A mean near zero on the three axes shows that the points do not lean to one side.
    EXPECT_NEAR(sum.x / kDraws, 0.0f, 0.01f);
    EXPECT_NEAR(sum.y / kDraws, 0.0f, 0.01f);
    EXPECT_NEAR(sum.z / kDraws, 0.0f, 0.01f);
}

}  // namespace
