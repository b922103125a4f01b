// Grenades and the thrower's safety: a throw at a wall never lands inside the thrower's
// blast (it is refused with a word, before it is paid for), a throw in the open lands
// where it was aimed (no nearer than the blast allows, no farther than the arm), and the
// preview tells beforehand where a throw will come to rest.
#include "kit/grenade.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/event_hub.hpp"
#include "kit/player_character.hpp"
#include "kit/wall.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

Vector3 way(float degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(r)), 0, static_cast<float>(std::cos(r))};
}

class GrenadeTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    int paid = 0;
    int hpEvents = 0;
    std::vector<std::string> refusals;

    void SetUp() override {
        KitTest::SetUp();
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            // Paid for as the game does: after the kit's safety refusal, before the throw starts.
            me->grenadeRequestHook = [this](kit::PlayerCharacter& p) {
                if (!p.alive || !p.hasGrenadeTemplate() || p.throwing || p.reloading || p.driving) return;
                if (p.refusesUnsafeThrow()) return;
                ++paid;
                p.startGrenadeThrow();
            };
        });
        kit::EventHub& hub = kit::EventHub::of(engine);
        hub.playerHpChanged.listen([this](const engine::Value&) { ++hpEvents; });
        hub.grenadeRefused.listen(
            [this](const engine::Value& v) { refusals.push_back(std::get<std::string>(v)); });
        frames(1);
    }

    void expectUnharmed(const std::string& what) {
        EXPECT_TRUE(me->alive) << what;
        EXPECT_FLOAT_EQ(me->hp, me->maxHp) << what;
        EXPECT_EQ(hpEvents, 0) << what;
        EXPECT_LT(me->hitTakenAt(), 0) << what;
    }

    // Throws in the current aim and waits until the grenade has gone off; where it went
    // off, or nothing when no grenade left the hand.
    std::optional<Vector3> throwAndWait() {
        me->throwGrenade();
        if (!me->throwing) return std::nullopt;
        seconds(me->throwSeconds + 0.05);
        if (arena().grenades().empty()) return std::nullopt;
        const kit::Grenade& g = *arena().grenades().front();
        seconds(g.flightSeconds + 0.1);
        const Vector3 rest = g.position();
        seconds(g.fuseSeconds);
        EXPECT_TRUE(arena().grenades().empty());
        return rest;
    }
};

TEST_F(GrenadeTest, AGrenadeThrownAtTheNearestWallNeverHarmsTheThrower) {
    const float radius = me->grenadeBlastRadius;
    for (float degrees = 0; degrees < 360; degrees += 45) {
        for (const float metres :
             {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.5f}) {
            const Vector3 w = way(degrees);
            // The wall's near face `metres` away, across the way; a second one farther
            // off the other way, so the nearest is the one aimed at.
            kit::Wall& near =
                kit::buildWall(engine, nullptr, w * (metres + 0.25f) + Vector3{0, 1.5f, 0}, {8, 3, 0.5f}, w);
            kit::Wall& far =
                kit::buildWall(engine, nullptr, w * -(metres + 9.25f) + Vector3{0, 1.5f, 0}, {8, 3, 0.5f}, w);
            frames(1);
            for (const float beyond : {0.25f, 4.0f}) {  // on the wall, and through it
                const std::string what = std::to_string(degrees) + " deg, wall " + std::to_string(metres) +
                                         " m, aim +" + std::to_string(beyond);
                me->aimAt(w * (metres + beyond) + Vector3{0, 1.45f, 0});
                frames(1);
                const kit::PlayerCharacter::ThrowPlan plan = me->planThrow();
                const int paidBefore = paid;
                const std::size_t refusedBefore = refusals.size();
                const std::optional<Vector3> blast = throwAndWait();
                expectUnharmed(what);
                if (metres <= radius) {
                    EXPECT_FALSE(plan.safe) << what;
                    EXPECT_FALSE(blast) << what;
                    EXPECT_EQ(paid, paidBefore) << what << ": refused before it is paid for";
                    ASSERT_EQ(refusals.size(), refusedBefore + 1) << what;
                    EXPECT_EQ(refusals.back(), "Too close");
                    EXPECT_EQ(me->throwRefusal(), "Too close");
                } else {
                    ASSERT_TRUE(blast) << what << ": a wall beyond the blast takes the throw";
                    EXPECT_TRUE(plan.safe) << what;
                    EXPECT_EQ(refusals.size(), refusedBefore) << what;
                    EXPECT_GT(kit::flatDistance(*blast, me->position()), radius) << what;
                    EXPECT_LT(kit::flatDistance(*blast, plan.landing), 0.05f)
                        << what << ": where the preview said";
                    const float aimed = std::clamp(
                        metres + beyond, radius + kit::PlayerCharacter::kBlastMargin, me->throwDistance);
                    EXPECT_EQ(plan.stoppedByWall, metres < aimed) << what;
                }
            }
            engine.destroy(near.object());
            engine.destroy(far.object());
            frames(1);
        }
    }
}

TEST_F(GrenadeTest, AThrowInTheOpenLandsWhereItWasAimedWithinTheArmsReach) {
    const float nearest = me->grenadeBlastRadius + kit::PlayerCharacter::kBlastMargin;
    struct Case {
        float aimMetres;  // 0: no aim given, the throw goes along the facing
        float lands;
    };
    const Case cases[] = {
        {9, 9},
        {me->throwDistance - 0.5f, me->throwDistance - 0.5f},
        {3, nearest},
        {0.2f, nearest},
        {30, me->throwDistance},
    };
    for (const float degrees : {0.0f, 90.0f, 225.0f}) {
        for (const Case& c : cases) {
            const std::string what = std::to_string(degrees) + " deg, aim " + std::to_string(c.aimMetres);
            me->aimAt(way(degrees) * c.aimMetres + Vector3{0, 1.45f, 0});
            frames(1);
            const kit::PlayerCharacter::ThrowPlan plan = me->planThrow();
            EXPECT_TRUE(plan.safe) << what;
            EXPECT_FALSE(plan.stoppedByWall) << what;
            EXPECT_FLOAT_EQ(plan.blastRadius, kit::kDefaultBlastRadius);
            const std::optional<Vector3> blast = throwAndWait();
            ASSERT_TRUE(blast) << what;
            // A tiny aim has no way of its own: the throw keeps to where the player faces.
            const Vector3 expected = c.aimMetres < 0.5f ? me->facing() * c.lands : way(degrees) * c.lands;
            EXPECT_NEAR(blast->x, expected.x, 0.05f) << what;
            EXPECT_NEAR(blast->z, expected.z, 0.05f) << what;
            EXPECT_NEAR(plan.landing.x, expected.x, 0.01f) << what;
            EXPECT_NEAR(plan.landing.z, expected.z, 0.01f) << what;
        }
    }
    expectUnharmed("every throw in the open");
    EXPECT_TRUE(refusals.empty());
}

TEST_F(GrenadeTest, TurningToAWallDuringTheThrowKeepsTheGrenadeInHand) {
    wall(engine, {-3.25f, 1.5f, 0}, {0.5f, 3, 8});
    frames(1);
    me->aimAt({0, 1.45f, 9});
    frames(1);
    me->throwGrenade();
    ASSERT_TRUE(me->throwing);
    EXPECT_EQ(paid, 1);
    // Half-way through the throw the aim swings onto the wall 3 m away.
    seconds(me->throwSeconds * 0.5);
    me->aimAt({-3, 1.45f, 0});
    seconds(me->throwSeconds * 0.5 + 0.1);
    EXPECT_FALSE(me->throwing);
    EXPECT_TRUE(arena().grenades().empty()) << "nothing thrown at the wall";
    EXPECT_TRUE(me->grenadeInHand());
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "Too close");
    seconds(3);
    expectUnharmed("the throw called off");

    // Still at the wall: a press the kit refuses anyway (reloading) says nothing; one it
    // would have thrown is called off again, with its word.
    me->reloading = true;
    me->throwGrenade();
    EXPECT_EQ(refusals.size(), 1u) << "a reload refuses silently";
    me->reloading = false;
    me->throwGrenade();
    EXPECT_EQ(refusals.size(), 2u);
    EXPECT_TRUE(me->grenadeInHand());

    // Facing the open again, the next press throws the grenade it holds, unpaid.
    me->aimAt({0, 1.45f, 9});
    frames(1);
    const std::optional<Vector3> blast = throwAndWait();
    ASSERT_TRUE(blast);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(me->grenadeInHand());
    EXPECT_NEAR(blast->z, 9, 0.05f);
    me->throwGrenade();
    EXPECT_EQ(paid, 2) << "the next one is a new request";
    expectUnharmed("after both");
}

TEST_F(GrenadeTest, ALaunchedGrenadeStopsShortOfAWallOnItsWay) {
    wall(engine, {0, 1.5f, 5.25f}, {4, 3, 0.5f});
    frames(1);
    const Vector3 rest = kit::Grenade::landing(arena(), {0, 1.2f, 0}, {0, 0, 9});
    EXPECT_NEAR(rest.z, 4.85f, 0.01f);
    EXPECT_FLOAT_EQ(rest.y, 0);
    const Vector3 open = kit::Grenade::landing(arena(), {3, 1.2f, 0}, {3, 0, 9});
    EXPECT_FLOAT_EQ(open.z, 9) << "past the wall's end";
}

}  // namespace
}  // namespace kittest
