// The aim assist: what it catches along a way (the cone's edge, the reach, walls, the
// nearest), how it follows a target and when it lets go; and the series its cone uses.
#include "kit/aim_assist.hpp"

#include <cmath>

#include "kit/enemy_soldier.hpp"
#include "kit/player_character.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

// Puts soldiers at chosen bearings around a player at the origin, asks the assist to catch one,
// and checks which soldier comes back. One assist object holds both the settings and the current
// target for a whole test, so later steps build on earlier ones. New soldiers and walls get a
// frame before they are queried, while a soldier moved with placeAt is queried straight away.
// Bearings run in degrees from +Z towards +X, so 90 degrees at 10 metres is (10, 0, 0). Time is
// passed in by hand, which lets the letting-go rules be tested without running the engine.
Vector3 along(float degrees, float metres) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(r)) * metres, 0, static_cast<float>(std::cos(r)) * metres};
}

class AimAssistTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::AimAssist assist;

    void SetUp() override {
        KitTest::SetUp();
        // Nobody moves or shoots unless the test says so.
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) { me = &player(e, {0, 0, 0}); });
        frames(1);
    }
    kit::EnemySoldier& enemyAt(Vector3 at) {
        kit::EnemySoldier& s = soldier(engine, at);
        frames(1);
        return s;
    }
};

TEST(CosDegrees, MatchesTheMathsLibraryOverAFullTurn) {
    // Steps of 2.5 are exact in float, so the loop lands exactly on 0, the quarter turns and both
    // ends. Going past 360 both ways covers negative angles and wrap-around.
    for (float d = -400.0f; d <= 400.0f; d += 2.5f) {
        EXPECT_NEAR(kit::cosDegrees(d), std::cos(d * 3.14159265358979323846 / 180.0), 1e-6) << d;
    }
}

TEST_F(AimAssistTest, TheConesEdgeDecidesWhoIsCaught) {
    struct Case {
        float degrees;  // of the enemy off the way
        bool caught;
    };
    // The cone's angle is measured to either side of the way: half a degree inside 30 is caught,
    // half a degree outside is not.
    const Case cases[] = {{0, true},       {29.5f, true}, {-29.5f, true}, {30.5f, false},
                          {-30.5f, false}, {90, false},   {180, false}};
    for (const Case& c : cases) {
        kit::EnemySoldier& s = enemyAt(along(c.degrees, 10));
        EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), c.caught ? &s : nullptr) << c.degrees;
        // Left in place, the soldier at 0 degrees would win the following cases too. Parked here
        // it is 45 degrees off the way, inside the 65-degree cone used below, so there its
        // distance of about 707 m has to rule it out.
        s.placeAt({500, 0, 500});
    }
    // A wider cone is the caller's to choose.
    kit::EnemySoldier& wide = enemyAt(along(60, 10));
    assist.coneDegrees = 65;
    EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &wide);
}

TEST_F(AimAssistTest, OnlyTheLivingInReachAndInSightAreCaught) {
    const float reach = me->drawnWeapon()->range;
    kit::EnemySoldier& far = enemyAt({0, 0, reach + 1});
    EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), nullptr) << "beyond the weapon's reach";
    assist.reach = reach + 5;
    EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &far) << "a longer reach set by the caller";
    // Zero does not mean a reach of no metres: the catch at 10 m below succeeds with it.
    assist.reach = 0;

    kit::EnemySoldier& behindWall = enemyAt({10, 0, 0});
    // The wall fills x from 4.75 to 5.25 and z from -2 to 2, across the straight line to the
    // soldier at x = 10.
    wall(engine, {5, 1.5f, 0}, {0.5f, 3, 4});
    frames(1);
    EXPECT_EQ(assist.catchAlong(arena(), *me, {1, 0, 0}, 0), nullptr) << "a wall hides it";
    assist.needsSight = false;
    EXPECT_EQ(assist.catchAlong(arena(), *me, {1, 0, 0}, 0), &behindWall) << "sight not asked for";
    assist.needsSight = true;

    // In the open and at the same 10 m as the soldier just caught, so neither the wall nor the
    // reach can explain the miss.
    kit::EnemySoldier& dead = enemyAt({-10, 0, 0});
    dead.enterDeathState();
    EXPECT_EQ(assist.catchAlong(arena(), *me, {-1, 0, 0}, 0), nullptr) << "the dead are not targets";
}

TEST_F(AimAssistTest, TheOneNearestTheWayIsChosenThenTheNearestToThePlayer) {
    kit::EnemySoldier& offWay = enemyAt(along(20, 6));
    kit::EnemySoldier& onWay = enemyAt(along(2, 14));
    EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &onWay)
        << "nearer the way beats nearer the player";

    // Two degrees off on the other side ties with onWay, so distance decides: 8 m against 14 m.
    kit::EnemySoldier& closeOnWay = enemyAt(along(-2, 8));
    EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &closeOnWay)
        << "as near the way, the nearer one";
    // Measured from this way, offWay is 0 degrees off and the other two are 18 and 22.
    EXPECT_EQ(assist.catchAlong(arena(), *me, along(20, 1), 0), &offWay) << "the way is what counts";

    // The one nearest the way hidden: the next best in sight is taken.
    wall(engine, {-0.45f, 1.5f, 5}, {0.9f, 3, 0.5f});
    frames(1);
    EXPECT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &onWay);
}

TEST_F(AimAssistTest, ItFollowsAMovingTargetAndAimsAtIt) {
    kit::EnemySoldier& s = enemyAt({0, 0, 10});
    ASSERT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &s);
    // It walks round the player, far out of the cone it was caught in.
    double now = 0;
    for (float degrees = 0; degrees <= 150; degrees += 10) {
        s.placeAt(along(degrees, 10));
        now += 0.1;
        ASSERT_EQ(assist.follow(arena(), *me, now), &s) << degrees;
        // The way handed in still points along +Z, so an assist that had lost its target would aim
        // there and fail as soon as the soldier has moved round.
        const Vector3 point = assist.aimPoint(*me, {0, 0, 1});
        EXPECT_NEAR(point.x, s.chest().x, 1e-4f);
        EXPECT_NEAR(point.y, s.chest().y, 1e-4f);
        EXPECT_NEAR(point.z, s.chest().z, 1e-4f);
        const Vector3 way = assist.wayToTarget(*me, {0, 0, 1});
        EXPECT_NEAR(way.x, along(degrees, 1).x, 1e-4f);
        EXPECT_NEAR(way.z, along(degrees, 1).z, 1e-4f);
    }
    assist.targetHeight = 1.45f;
    EXPECT_FLOAT_EQ(assist.aimPoint(*me, {}).y, 1.45f) << "a height above the feet instead of the chest";
    assist.release();
    EXPECT_EQ(assist.target(), nullptr);
    // The player stands at the origin, so the point's x is the whole distance ahead.
    const Vector3 open = assist.aimPoint(*me, {1, 0, 0});
    EXPECT_FLOAT_EQ(open.x, assist.wayMetres) << "without a target, ahead along the way";
    EXPECT_FLOAT_EQ(open.y, assist.shotHeight);
}

TEST_F(AimAssistTest, ItLetsGoOfTheDeadAndOfWhoStaysOutOfSightOrReach) {
    kit::EnemySoldier& s = enemyAt({0, 0, 10});
    ASSERT_EQ(assist.catchAlong(arena(), *me, {0, 0, 1}, 0), &s);
    s.enterDeathState();
    EXPECT_EQ(assist.follow(arena(), *me, 0.02), nullptr) << "let go of at once once dead";
    EXPECT_EQ(assist.target(), nullptr);

    // Behind a wall for a moment is kept; for longer than loseSeconds is let go.
    kit::EnemySoldier& hider = enemyAt({10, 0, 0});
    wall(engine, {5, 1.5f, 0}, {0.5f, 3, 4});
    frames(1);
    // From here the line to the player crosses x = 5 at z = 3, past the wall's end at z = 2. At z
    // = 0 it runs through the wall.
    hider.placeAt({10, 0, 6});
    // The soldier is 31 degrees off +X, just outside the default cone, so the way points straight
    // at it.
    ASSERT_EQ(assist.catchAlong(arena(), *me, {1, 0, 0.6f}, 1.0), &hider);
    hider.placeAt({10, 0, 0});
    EXPECT_EQ(assist.follow(arena(), *me, 1.0 + assist.loseSeconds * 0.5), &hider);
    hider.placeAt({10, 0, 6});
    // Being seen restarts the wait. At 1.5 times loseSeconds only half of it has passed since this
    // sighting, so the target is kept; at 2.1 times it is 1.1 and the target goes.
    EXPECT_EQ(assist.follow(arena(), *me, 1.0 + assist.loseSeconds), &hider) << "back in sight";
    hider.placeAt({10, 0, 0});
    EXPECT_EQ(assist.follow(arena(), *me, 1.0 + assist.loseSeconds * 1.5), &hider);
    EXPECT_EQ(assist.follow(arena(), *me, 1.0 + assist.loseSeconds * 2.1), nullptr)
        << "out of sight too long";

    // Walked off beyond the reach, the same.
    hider.placeAt({0, 0, -10});
    ASSERT_EQ(assist.catchAlong(arena(), *me, {0, 0, -1}, 5.0), &hider);
    hider.placeAt({0, 0, -(me->drawnWeapon()->range + 2)});
    EXPECT_EQ(assist.follow(arena(), *me, 5.0 + assist.loseSeconds * 0.5), &hider);
    EXPECT_EQ(assist.follow(arena(), *me, 5.0 + assist.loseSeconds * 1.1), nullptr);
}

TEST_F(AimAssistTest, APointCatchesTheEnemyClosestToIt) {
    kit::EnemySoldier& a = enemyAt({4, 0, 4});
    kit::EnemySoldier& b = enemyAt({5, 0, 4});
    // No player is passed, so distance to the point decides: b is 0.2 m away, a 0.8 m.
    EXPECT_EQ(assist.catchNear(arena(), {4.8f, 0, 4}, 1, 1), &b);
    EXPECT_EQ(assist.catchNear(arena(), {3.5f, 0, 4}, 1, 1), &a);
    EXPECT_EQ(assist.catchNear(arena(), {4, 0, 5.5f}, 1, 1), nullptr) << "outside the radius";
    // Soldier a is 1.5 m off along z, outside a radius of 1 but inside 2.
    EXPECT_EQ(assist.catchNear(arena(), {4, 0, 5.5f}, 1, 2), &a) << "the radii differ per axis";
    EXPECT_EQ(assist.target(), &a);
}

}  // namespace
}  // namespace kittest
