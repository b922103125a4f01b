/*
 * Checks Transform on its own and in parent chains, along with Euler conversion and lookAt. The
 * tests set values in local or world space, read them back through another route, and compare them
 * with numbers worked out by hand or with the matrix. Angles are in degrees, and an unturned
 * object has right on +X, up on +Y and forward on +Z. Because one rotation can be written as
 * several quaternions or angle triples, rotations are compared by their effect and angles by their
 * distance around the circle.
 */
#include "engine/transform.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math.hpp"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kTol = 1e-4f;

::testing::AssertionResult near(Vector3 actual, Vector3 expected, float tol = kTol) {
    // Written as "within tolerance" for each component, so a NaN makes the comparison false and
    // the check fails.
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
        std::abs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are one rotation, so compare by how they move two axes.
::testing::AssertionResult sameRotation(Quaternion actual, Quaternion expected) {
    // Two perpendicular axes fix a rotation: if forward and up land in the same places, right must
    // follow.
    auto r = near(actual * engine::kVectorForward, expected * engine::kVectorForward);
    if (!r) return r;
    return near(actual * engine::kVectorUp, expected * engine::kVectorUp);
}

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Half-open range: 0 passes and 360 does not. A NaN fails as well.
bool inTurnRange(Vector3 e) {
    return e.x >= 0.0f && e.x < 360.0f && e.y >= 0.0f && e.y < 360.0f && e.z >= 0.0f && e.z < 360.0f;
}

// Angular distance, so 359.9999 and 0 count as equal.
::testing::AssertionResult sameAngles(Vector3 actual, Vector3 expected) {
    for (int i = 0; i < 3; ++i) {
        // remainder() brings the difference into -180 to 180, so 350 against 10 gives 340, then
        // -20, and counts as 20 degrees apart.
        const float d = std::abs(std::remainder(actual[i] - expected[i], 360.0f));
        if (d > 1e-2f) {
            return ::testing::AssertionFailure()
                   << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
                   << expected.x << ", " << expected.y << ", " << expected.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------
// Euler angles and the axis convention

TEST(EulerTest, AxesFollowTheRotationOrderZThenXThenY) {
    struct Case {
        Vector3 euler, right, up, forward;
    };
    // Worked out by hand: roll first, then pitch, then yaw.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},    // yaw turns forward toward +X
        {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},    // pitch tips forward down
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},    // roll turns right toward up
        {{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  // yaw-then-pitch would differ
        {{90, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 180, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        Transform t;
        // For {90, 90, 0}, pitch takes forward from +Z to -Y, and the yaw about Y leaves it there.
        // With the yaw first, forward would go to +X, and a pitch about X would not move it.
        t.setEulerAngles(c.euler);
        EXPECT_TRUE(near(t.right(), c.right));
        EXPECT_TRUE(near(t.up(), c.up));
        EXPECT_TRUE(near(t.forward(), c.forward));
    }
}

// Every pitch here is below 90 or above 270. Beyond that, {x, y, z} and {180 - x, y + 180, z +
// 180} are the same rotation, and the angles read back could rightly differ from those put in.
TEST(EulerTest, RoundTripsAwayFromGimbalLock) {
    const std::vector<Vector3> angles = {
        {0, 0, 0},     {10, 20, 30},   {45, 0, 0},      {0, 45, 0},    {0, 0, 45},
        {80, 200, 10}, {280, 30, 300}, {300, 359, 1},   {5, 135, 225}, {275, 90, 180},
        {30, 270, 90}, {89, 10, 20},   {271, 350, 340},
    };
    for (const Vector3& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.x << "," << a.y << "," << a.z);
        const Vector3 back = engine::toEuler(engine::fromEuler(a));
        EXPECT_TRUE(inTurnRange(back));
        EXPECT_TRUE(sameAngles(back, a));
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same line and cannot be told apart: {90,
// 30, 40} equals {90, 350, 0}. So the test compares the rotations, not the angles.
TEST(EulerTest, GimbalLockStillGivesTheSameRotation) {
    for (const Vector3 a : {Vector3{90, 30, 40}, Vector3{270, 10, 60}, Vector3{-90, 0, 15}}) {
        const Quaternion q = engine::fromEuler(a);
        const Vector3 back = engine::toEuler(q);
        EXPECT_TRUE(inTurnRange(back));
        EXPECT_TRUE(finite(back));
        EXPECT_TRUE(sameRotation(engine::fromEuler(back), q));
    }
}

TEST(EulerTest, ReadBackWrapsIntoZeroTo360) {
    struct Case {
        Vector3 set, expected;
    };
    const std::vector<Case> cases = {
        {{0, -90, 0}, {0, 270, 0}}, {{0, 370, 0}, {0, 10, 0}}, {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, -1}, {0, 0, 359}},  {{0, 720, 0}, {0, 0, 0}},  {{10, -370, 725}, {10, 350, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.set.x << "," << c.set.y << "," << c.set.z);
        Transform t;
        t.setLocalEulerAngles(c.set);
        // sameAngles() treats -90 and 270 as equal, so this range check is what catches an angle
        // that was not wrapped.
        EXPECT_TRUE(inTurnRange(t.localEulerAngles()));
        EXPECT_TRUE(sameAngles(t.localEulerAngles(), c.expected));
    }
}

TEST(EulerTest, RotateAccumulatesInLocalSpace) {
    Transform t;
    // The yaw goes from 0 to 270, then 270 + 370 = 640 wraps to 280, and 280 + 80 = 360 wraps to
    // 0.
    t.rotate({0, -90, 0});
    EXPECT_TRUE(sameAngles(t.eulerAngles(), {0, 270, 0}));
    t.rotate({0, 370, 0});
    EXPECT_TRUE(sameAngles(t.eulerAngles(), {0, 280, 0}));
    t.rotate({0, 80, 0});
    EXPECT_TRUE(inTurnRange(t.eulerAngles()));
    EXPECT_TRUE(sameAngles(t.eulerAngles(), {0, 0, 0}));

    // Local space: after a yaw of 90, a pitch turns about the object's own right axis
    // (world -Z), so forward (+X) tips down to -Y.
    Transform u;
    u.rotate({0, 90, 0});
    // A pitch about the world X axis would leave forward on +X, so this tells local turning from
    // world turning.
    u.rotate({90, 0, 0});
    EXPECT_TRUE(near(u.forward(), {0, -1, 0}));
    EXPECT_TRUE(near(u.right(), {0, 0, -1}));
}

TEST(EulerTest, ManySmallRotationsStayNormalised) {
    Transform t;
    // Each turn multiplies quaternions and adds a little rounding error. Without normalising, the
    // length could drift from 1 over 3600 turns, and the quaternion would no longer be a pure
    // rotation.
    for (int i = 0; i < 3600; ++i) {
        t.rotate({0.1f, 0.1f, 0.1f});
    }
    EXPECT_NEAR(glm::length(t.localRotation()), 1.0f, 1e-5f);
}

// ---------------------------------------------------------------------------------------
// Parent chains

// A parent turned and unevenly scaled, and a child under it.
class ParentedTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.setLocalPosition({10, 0, 0});
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 1, 3});
        // False leaves the child's local values at their defaults, so its world values start out
        // as the parent's. A failure here is fatal and keeps the test body from running.
        ASSERT_TRUE(child.setParent(&parent, false));
    }
    Transform parent;
    // Declared after the parent, so it is destroyed first.
    Transform child;
};

TEST_F(ParentedTest, WorldPositionGoesThroughParentScaleRotationAndPosition) {
    // Traced: (1,1,1) scales to (2,1,3), the yaw turns that into (3,1,-2), and the offset gives
    // (13,1,-2).
    child.setLocalPosition({1, 1, 1});
    // Scale (2,1,3), then yaw 90 maps (x,y,z) to (z,y,-x), then offset by (10,0,0).
    EXPECT_TRUE(near(child.position(), {13, 1, -2}));
    const glm::vec4 viaMatrix = child.localToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_TRUE(near(Vector3(viaMatrix), {13, 1, -2}));
}

TEST_F(ParentedTest, WorldRotationComposesWithTheParent) {
    child.setLocalEulerAngles({0, 30, 0});
    EXPECT_TRUE(sameAngles(child.eulerAngles(), {0, 120, 0}));
    EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, 30, 0}));

    // A world write has to take the parent's turn out again: 45 - 90 = -45, which reads back as
    // 315.
    child.setEulerAngles({0, 45, 0});
    EXPECT_TRUE(sameAngles(child.eulerAngles(), {0, 45, 0}));
    EXPECT_TRUE(sameAngles(child.localEulerAngles(), {0, 315, 0}));
}

// The two levels above the grandchild mix turns about several axes with uneven scales, so a world
// write reads back correctly only if each level is undone in the right order.
TEST_F(ParentedTest, WorldWritesReadBackThroughTheChain) {
    Transform grandchild;
    ASSERT_TRUE(grandchild.setParent(&child, false));
    child.setLocalPosition({0, 2, 0});
    child.setLocalEulerAngles({20, 40, 60});
    child.setLocalScale({0.5f, 2, 1});

    grandchild.setPosition({-3, 4, 7});
    EXPECT_TRUE(near(grandchild.position(), {-3, 4, 7}));

    const Quaternion wanted = engine::fromEuler({15, 250, 5});
    grandchild.setRotation(wanted);
    EXPECT_TRUE(sameRotation(grandchild.rotation(), wanted));

    const Vector3 p{0.3f, -1.2f, 2.5f};
    // Into world space and back must give the starting point; the matrix is then checked against
    // the same forward path.
    EXPECT_TRUE(near(grandchild.inverseTransformPoint(grandchild.transformPoint(p)), p));
    const glm::vec4 viaMatrix = grandchild.localToWorldMatrix() * glm::vec4(p, 1.0f);
    EXPECT_TRUE(near(Vector3(viaMatrix), grandchild.transformPoint(p)));
}

TEST_F(ParentedTest, TranslateMovesInWorldSpaceWhateverTheParent) {
    child.setLocalPosition({1, 0, 0});
    const Vector3 before = child.position();
    // Taken as a local step, this would be doubled by the parent's X scale and turned to (0, 0,
    // -2).
    child.translate({1, 0, 0});
    EXPECT_TRUE(near(child.position(), before + Vector3(1, 0, 0)));
}

TEST_F(ParentedTest, SetParentKeepingWorldHoldsPositionRotationAndScale) {
    Transform other;
    other.setLocalPosition({-4, 5, 6});
    other.setLocalEulerAngles({0, 30, 0});
    other.setLocalScale({3, 3, 3});

    child.setLocalPosition({1, 2, 3});
    child.setLocalEulerAngles({0, 10, 0});
    // World values are read before the move, as the local ones are rewritten by it.
    const Vector3 position = child.position();
    const Quaternion rotation = child.rotation();
    const Vector3 scale = child.lossyScale();

    ASSERT_TRUE(child.setParent(&other, true));
    EXPECT_EQ(child.parent(), &other);
    EXPECT_TRUE(near(child.position(), position));
    EXPECT_TRUE(sameRotation(child.rotation(), rotation));
    EXPECT_TRUE(near(child.lossyScale(), scale));

    ASSERT_TRUE(child.setParent(nullptr, true));
    // Without a parent, local and world values are the same, so the local ones must now equal the
    // saved world values.
    EXPECT_TRUE(near(child.localPosition(), position));
    EXPECT_TRUE(sameRotation(child.localRotation(), rotation));
    EXPECT_TRUE(near(child.localScale(), scale));
}

TEST_F(ParentedTest, SetParentKeepingWorldAccountsForUnevenScaleOnAnotherAxis) {
    // Unturned in the world under a parent yawed 90, the child's X lies along the parent's
    // Z (stretched by 3) and its Z along the parent's X (stretched by 2).
    Transform loose;
    ASSERT_TRUE(loose.setParent(&parent, true));
    EXPECT_TRUE(near(loose.lossyScale(), {1, 1, 1}));
    // The parent's stretch cancels out: 1/3 * 3 and 1/2 * 2 both give 1.
    EXPECT_TRUE(near(loose.localScale(), {1.0f / 3.0f, 1, 0.5f}));
}

TEST_F(ParentedTest, SetParentWithoutKeepingWorldKeepsLocalValues) {
    child.setLocalPosition({1, 0, 0});
    // Under the parent the child stood at (10, 0, -2) in the world. Its local (1, 0, 0) is left as
    // it is and becomes its world position, so the child jumps.
    ASSERT_TRUE(child.setParent(nullptr, false));
    EXPECT_TRUE(near(child.position(), {1, 0, 0}));
    EXPECT_TRUE(near(child.lossyScale(), {1, 1, 1}));
}

// A transform may not become a child of itself or of its own descendant, since a walk up the
// parents would then never end. A refused call returns false and leaves the old link and position
// alone.
TEST_F(ParentedTest, SetParentRefusesLoops) {
    Transform grandchild;
    ASSERT_TRUE(grandchild.setParent(&child, false));
    EXPECT_FALSE(parent.setParent(&grandchild, true));
    EXPECT_FALSE(parent.setParent(&parent, false));
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_TRUE(near(parent.position(), {10, 0, 0}));
}

TEST(LossyScaleTest, MeasuresScaleAlongTheObjectsOwnAxes) {
    struct Case {
        Vector3 parentEuler, parentScale, childEuler, childScale, expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {2, 3, 4}, {0, 0, 0}, {1, 2, 0.5f}, {2, 6, 2}},
        {{0, 90, 0}, {2, 3, 4}, {0, 0, 0}, {1, 2, 0.5f}, {2, 6, 2}},
        // Child yawed 90 under an unevenly scaled parent: its X runs along the parent's Z.
        {{0, 0, 0}, {2, 3, 4}, {0, 90, 0}, {1, 1, 1}, {4, 3, 2}},
        {{0, 0, 0}, {-1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        Transform parent;
        parent.setLocalEulerAngles(c.parentEuler);
        parent.setLocalScale(c.parentScale);
        Transform child;
        ASSERT_TRUE(child.setParent(&parent, false));
        child.setLocalEulerAngles(c.childEuler);
        child.setLocalScale(c.childScale);
        // Where the axes line up, the scales multiply: 2 * 1, 3 * 2 and 4 * 0.5 give (2, 6, 2). In
        // the mirrored case the sign has to survive too, which a plain axis length would lose.
        EXPECT_TRUE(near(child.lossyScale(), c.expected));
    }
}

TEST(TransformTest, ZeroScaleDoesNotPoisonInversePoints) {
    Transform parent;
    parent.setLocalScale({1, 0, 1});
    Transform child;
    ASSERT_TRUE(child.setParent(&parent, false));
    // The parent flattens Y, so no local value can reach a world height of 5, and dividing by the
    // zero scale would give infinity. The local position must stay finite, with X and Z exact and
    // Y read back as 0.
    child.setPosition({1, 5, 2});
    EXPECT_TRUE(finite(child.localPosition()));
    EXPECT_TRUE(near(child.position(), {1, 0, 2}));
}

// ---------------------------------------------------------------------------------------
// lookAt

TEST(LookAtTest, PointsForwardAtTheTargetWithUpKeptUp) {
    const std::vector<Vector3> targets = {
        {0, 0, 5}, {5, 0, 0}, {0, 0, -5}, {-3, 0, 4}, {2, 3, 2}, {1, -4, -1},
    };
    for (const Vector3& target : targets) {
        SCOPED_TRACE(::testing::Message() << target.x << "," << target.y << "," << target.z);
        Transform t;
        // At the origin, the direction to a target is simply the target normalised.
        t.setPosition({0, 0, 0});
        t.setEulerAngles({0, 0, 45});  // a roll that lookAt must replace
        t.lookAt(target);
        EXPECT_TRUE(near(t.forward(), glm::normalize(target)));
        EXPECT_NEAR(t.right().y, 0.0f, kTol);  // no roll
        // Right is also level when the object hangs upside down, so up is checked as well.
        EXPECT_GT(t.up().y, 0.0f);
    }
}

// Looking straight up or down makes forward parallel to the up axis, and their cross product is
// zero, so normalising it would give NaN. A target at the object's own position gives no direction
// at all.
TEST(LookAtTest, StraightUpOrDownOrAtItselfNeverGivesNaN) {
    struct Case {
        Vector3 target, forward;
    };
    const std::vector<Case> cases = {
        {{0, 10, 0}, {0, 1, 0}},
        {{0, -10, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        Transform t;
        // A starting yaw of 30 moves right off the world X axis, so a lookAt that fell back to a
        // fixed right axis would be noticed.
        t.setEulerAngles({0, 30, 0});
        t.lookAt(c.target);
        EXPECT_TRUE(finite(t.forward()));
        EXPECT_TRUE(finite(t.up()));
        EXPECT_TRUE(near(t.forward(), c.forward));
        // The smallest turn is a pure pitch: the right axis stays where it was.
        EXPECT_TRUE(near(t.right(), engine::fromEuler({0, 30, 0}) * engine::kVectorRight));
    }

    Transform self;
    self.setPosition({1, 2, 3});
    self.setEulerAngles({10, 20, 30});
    const Quaternion before = self.rotation();
    // With no direction to turn to, the rotation must stay as it was.
    self.lookAt({1, 2, 3});
    EXPECT_TRUE(sameRotation(self.rotation(), before));
}

TEST(LookAtTest, TargetTransformIsSeenAtItsWorldPosition) {
    Transform holder;
    holder.setLocalPosition({0, 0, 10});
    holder.setLocalEulerAngles({0, 90, 0});
    Transform target;
    ASSERT_TRUE(target.setParent(&holder, false));
    target.setLocalPosition({0, 0, 10});  // world (10, 0, 10)

    Transform parent;
    // The target lies at a world yaw of 45, so under this parent the looker needs a local yaw of
    // 45 + 45 = 90. Writing the world rotation straight into the local one would miss the target.
    parent.setLocalEulerAngles({0, -45, 0});
    Transform looker;
    ASSERT_TRUE(looker.setParent(&parent, false));
    looker.lookAt(target);
    EXPECT_TRUE(near(looker.forward(), glm::normalize(Vector3(10, 0, 10))));
}

}  // namespace
