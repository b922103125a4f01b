// The level properties send every pre-placed soldier between the same two distinct
// patrol points, each soldier with its own waits; with fewer than two points the second
// draw gives up instead of hanging the game.
#include <set>
#include <vector>

#include "game/mission/bounded_draws.hpp"
#include "game/mission/specifec_levels_properties.hpp"

#include "tests/game/mission_parts_fixture.hpp"

namespace missiontest {
namespace {

class LevelPropertiesTest : public MissionPartsTest {
protected:
    Specifec_Levels_Properties* props = nullptr;
    std::vector<engine::Ref<engine::Object>> waypoints;

    void level(int points, int soldiers, std::uint64_t seed = 1) {
        start(
            [&, points, soldiers](engine::Engine& e) {
                props = &e.createObject("LevelProperties").addComponent<Specifec_Levels_Properties>();
                for (int i = 0; i < points; ++i) {
                    waypoints.emplace_back(point(e, "PatrolPoint" + std::to_string(i), {float(i) * 5, 0, 0}));
                    props->Enemies_WayPoints.push_back(waypoints.back());
                }
                for (int i = 0; i < soldiers; ++i) {
                    engine::Object& o = point(e, "Soldier" + std::to_string(i), {0, 0, 10 + float(i) * 2});
                    props->enemy.push_back(kit::buildSoldier(o));
                }
            },
            seed);
    }
};

TEST_F(LevelPropertiesTest, PublishesItselfWhenCreatedAndAssignsPatrolsWhenItStarts) {
    level(3, 2);
    EXPECT_EQ(Specifec_Levels_Properties::instance.get(), props);
    EXPECT_FALSE(props->enemy[0]->patrol.waypoints[0].destination)
        << "nothing before the level's first frame";
    frames();
    EXPECT_TRUE(props->enemy[0]->patrol.waypoints[0].destination);
}

// With exactly two points every soldier gets both, one per slot; which one goes first
// depends on the draw, and across seeds both orders occur.
TEST_F(LevelPropertiesTest, TwoPatrolPointsGoOnePerSlotToEverySoldier) {
    std::set<bool> pointZeroFirst;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        waypoints.clear();
        level(2, 4, seed);
        frames();
        engine::Object* first = props->enemy[0]->patrol.waypoints[0].destination.get();
        engine::Object* second = props->enemy[0]->patrol.waypoints[1].destination.get();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second) << "seed " << seed;
        for (const auto& s : props->enemy) {
            EXPECT_EQ(s->patrol.waypoints[0].destination.get(), first) << "all soldiers share the points";
            EXPECT_EQ(s->patrol.waypoints[1].destination.get(), second);
        }
        pointZeroFirst.insert(first == waypoints[0].get());
    }
    EXPECT_EQ(pointZeroFirst.size(), 2u) << "either point can be the first";
}

TEST_F(LevelPropertiesTest, WaitTimesLieBetweenOneAndTenAndDifferBetweenSoldiers) {
    level(5, 6);
    frames();
    std::set<float> waits;
    for (const auto& s : props->enemy) {
        for (int slot = 0; slot < 2; ++slot) {
            const float w = s->patrol.waypoints[slot].waitTime;
            EXPECT_GE(w, 1.0f);
            EXPECT_LE(w, 10.0f);
            waits.insert(w);
        }
    }
    EXPECT_EQ(waits.size(), 12u) << "every slot draws its own wait";
}

// Nothing else in this scene draws, so the generator's next number shows exactly which
// draws the start made: a, then b until it differs from a.
TEST_F(LevelPropertiesTest, AnEmptyEnemyListStillDrawsBothPoints) {
    level(3, 0);
    frames();
    engine::Random expected(1);
    const int a = expected.range(0, 3);
    int b = expected.range(0, 3);
    while (b == a) b = expected.range(0, 3);
    EXPECT_EQ(game->random().nextU32(), expected.nextU32());
    EXPECT_EQ(logged("MISSION:"), 0);
    EXPECT_EQ(game->log().errorCount(), 0);
}

// One patrol point leaves the second draw no other value: it gives up after a bounded
// number of draws, logs it, and both slots get the one point.
TEST_F(LevelPropertiesTest, OnePatrolPointGivesUpAndUsesItTwice) {
    level(1, 2);
    frames();
    EXPECT_EQ(logged("MISSION: Specifec_Levels_Properties: no second patrol point"), 1);
    for (const auto& s : props->enemy) {
        EXPECT_EQ(s->patrol.waypoints[0].destination.get(), waypoints[0].get());
        EXPECT_EQ(s->patrol.waypoints[1].destination.get(), waypoints[0].get());
    }
    EXPECT_EQ(game->log().errorCount(), 0);
}

// No points and no soldiers: the draws return 0 without drawing, so the loop would spin
// for ever; it gives up the same way.
TEST_F(LevelPropertiesTest, NoPatrolPointAtAllGivesUpToo) {
    level(0, 0);
    frames();
    EXPECT_EQ(logged("MISSION: Specifec_Levels_Properties: no second patrol point"), 1);
    EXPECT_EQ(game->log().errorCount(), 0);
}

}  // namespace
}  // namespace missiontest
