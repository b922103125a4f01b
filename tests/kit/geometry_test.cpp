// The ground geometry the fight stands on: box tests, push-out, and paths.
#include "kit/geometry.hpp"

#include <cmath>
#include <optional>

#include "kit/navigation.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

using kit::OrientedBox;

// A 4 x 2 x 2 box at the origin, turned 45 degrees about Y when `turned`.
OrientedBox box(bool turned) {
    OrientedBox b = OrientedBox::axisAligned({0, 1, 0}, {4, 2, 2});
    if (turned) {
        const float r = std::sqrt(0.5f);
        b.axis[0] = {r, 0, -r};
        b.axis[2] = {r, 0, r};
    }
    return b;
}

TEST(GeometryTest, SegmentsEnterBoxesWhereTheyShould) {
    struct Case {
        bool turned;
        Vector3 from, to;
        std::optional<float> entry;
    };
    const Case cases[] = {
        {false, {-10, 1, 0}, {10, 1, 0}, 0.4f},          // straight through, enters at x = -2
        {false, {0, 1, -10}, {0, 1, 10}, 0.45f},         // enters at z = -1
        {false, {-10, 1, 2}, {10, 1, 2}, std::nullopt},  // passes beside
        {false, {-10, 3, 0}, {10, 3, 0}, std::nullopt},  // passes over
        {false, {0, 1, 0}, {10, 1, 0}, 0.0f},            // starts inside
        {false, {-10, 1, 0}, {-3, 1, 0}, std::nullopt},  // stops short
        // Turned: the long side now runs along (1, -1); a shot along X at z = 1.2 enters
        // at x = 1.2 - 2 sqrt 2, and one at z = 2.5 misses the turned box entirely.
        {true, {-10, 1, 1.2f}, {10, 1, 1.2f}, (10 + 1.2f - 2 * std::sqrt(2.0f)) / 20},
        {true, {-10, 1, 2.5f}, {10, 1, 2.5f}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = box(c.turned).segmentEntry(c.from, c.to);
        ASSERT_EQ(got.has_value(), c.entry.has_value())
            << c.from.x << "," << c.from.z << " turned " << c.turned;
        if (got) {
            EXPECT_NEAR(*got, *c.entry, 1e-4) << c.from.x << "," << c.from.z << " turned " << c.turned;
        }
    }
}

TEST(GeometryTest, AGroundCircleIsPushedOutOfABoxFootprint) {
    const OrientedBox b = box(false);
    struct Case {
        Vector3 at, expected;
    };
    const Case cases[] = {
        {{2.2f, 0, 0}, {2.5f, 0, 0}},        // grazing the right side
        {{0, 0, 1.1f}, {0, 0, 1.5f}},        // grazing the front
        {{0.5f, 0, 0.6f}, {0.5f, 0, 1.5f}},  // inside: out through the nearer side
        {{3, 0, 0}, {3, 0, 0}},              // clear
    };
    for (const Case& c : cases) {
        const Vector3 out = b.pushOut(c.at, 0.5f);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(out.z, c.expected.z, 1e-5) << c.at.x << "," << c.at.z;
    }
    // A corner pushes out diagonally, to exactly the radius.
    const Vector3 corner = b.pushOut({2.2f, 0, 1.2f}, 0.5f);
    EXPECT_NEAR(std::hypot(corner.x - 2, corner.z - 1), 0.5f, 1e-5);
}

TEST(GeometryTest, BallsAndCylindersAreEnteredOnTheirSurface) {
    EXPECT_NEAR(*kit::segmentSphereEntry({-5, 1, 0}, {5, 1, 0}, {0, 1, 0}, 1), 0.4f, 1e-5);
    EXPECT_FALSE(kit::segmentSphereEntry({-5, 2.5f, 0}, {5, 2.5f, 0}, {0, 1, 0}, 1));
    EXPECT_NEAR(*kit::segmentCylinderEntry({-5, 1, 0}, {5, 1, 0}, {0, 0, 0}, 0.5f, 1.5f), 0.45f, 1e-5);
    EXPECT_FALSE(kit::segmentCylinderEntry({-5, 1.6f, 0}, {5, 1.6f, 0}, {0, 0, 0}, 0.5f, 1.5f)) << "over it";
    EXPECT_FALSE(kit::segmentCylinderEntry({5, 1, 0}, {10, 1, 0}, {0, 0, 0}, 0.5f, 1.5f)) << "moving away";
}

TEST(GeometryTest, YawRotationTurnsForwardOntoTheDirection) {
    for (const Vector3 d : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{-1, 0, 1}, Vector3{0.3f, 0, 0.7f}}) {
        const Vector3 f = kit::yawRotation(d) * engine::kVectorForward;
        const Vector3 want = kit::flatNormalized(d);
        EXPECT_NEAR(f.x, want.x, 1e-5);
        EXPECT_NEAR(f.z, want.z, 1e-5);
    }
    EXPECT_NEAR(kit::headingDegrees({1, 0, 0}), 90, 1e-4);
    const Vector3 turned = kit::turnToward({0, 0, 1}, {0, 0, -1}, 0.5f);
    EXPECT_NEAR(kit::flatLength(turned), 1, 1e-5) << "turning around never collapses";
}

TEST(NavigationTest, PathsGoAroundWallsAndFailWhenThereIsNone) {
    // A wall across the middle of a 20 x 20 yard with a gap at its east end.
    std::vector<OrientedBox> walls{OrientedBox::axisAligned({-2, 1, 0}, {16, 2, 1})};
    kit::NavGrid nav;
    nav.build(walls, engine::Bounds::fromMinMax({-10, 0, -10}, {10, 2, 10}), 1, 0.45f);
    const Vector3 from{-5, 0, -5};
    const Vector3 to{-5, 0, 5};
    EXPECT_FALSE(nav.clearPath(from, to));
    std::vector<Vector3> path;
    ASSERT_TRUE(nav.findPath(from, to, path));
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), to);
    bool viaGap = false;
    Vector3 at = from;
    for (const Vector3& p : path) {
        EXPECT_TRUE(nav.clearPath(at, p)) << "each leg walks straight";
        viaGap = viaGap || p.x > 6;
        at = p;
    }
    EXPECT_TRUE(viaGap);

    // Closing the gap leaves no way through.
    walls.push_back(OrientedBox::axisAligned({8, 1, 0}, {4, 2, 1}));
    nav.build(walls, engine::Bounds::fromMinMax({-10, 0, -10}, {10, 2, 10}), 1, 0.45f);
    EXPECT_FALSE(nav.findPath(from, to, path));
    EXPECT_TRUE(path.empty());
}

// The flood a level's check uses reaches exactly the cells the path finder can walk to.
TEST(NavigationTest, TheReachableCellsAreThoseAPathLeadsTo) {
    // A wall across the yard with a gap at its east end, and a closed room in the north-west.
    const std::vector<OrientedBox> walls{
        OrientedBox::axisAligned({-2, 1, 0}, {16, 2, 1}), OrientedBox::axisAligned({-6, 1, 3}, {5, 2, 1}),
        OrientedBox::axisAligned({-6, 1, 7}, {5, 2, 1}), OrientedBox::axisAligned({-8, 1, 5}, {1, 2, 5}),
        OrientedBox::axisAligned({-4, 1, 5}, {1, 2, 5})};
    kit::NavGrid nav;
    nav.build(walls, engine::Bounds::fromMinMax({-10, 0, -10}, {10, 2, 10}), kit::kNavCellSize,
              kit::kNavClearance);
    const Vector3 from{-5, 0, -5};
    EXPECT_FALSE(nav.reachable(from)) << "nothing is reached before the flood";
    nav.markReachable(from);
    EXPECT_TRUE(nav.reachable(from));
    EXPECT_TRUE(nav.reachable({-5, 0, 1.5f})) << "north of the wall, by the gap";
    EXPECT_FALSE(nav.reachable({-6, 0, 5})) << "inside the closed room";
    EXPECT_FALSE(nav.reachable({-2, 0, 0})) << "inside the wall";
    EXPECT_FALSE(nav.reachable({30, 0, 0})) << "off the grid";
    int reached = 0, unreached = 0;
    std::vector<Vector3> path;
    for (float z = -9.75f; z < 10; z += 0.5f) {
        for (float x = -9.75f; x < 10; x += 0.5f) {
            const Vector3 to{x, 0, z};
            // findPath moves a blocked goal to a free cell nearby; only free goals compare.
            const bool free = nav.findPath(to, to, path) && path.back() == to;
            if (!free) continue;
            const bool walked = nav.findPath(from, to, path) && path.back() == to;
            EXPECT_EQ(nav.reachable(to), walked) << "at " << x << ", " << z;
            (walked ? reached : unreached) += 1;
        }
    }
    EXPECT_GT(reached, 100);
    EXPECT_GT(unreached, 0);

    // A start in a blocked cell reaches nothing.
    nav.markReachable({-2, 0, 0});
    EXPECT_FALSE(nav.reachable(from));
}

}  // namespace
}  // namespace kittest
