// The enemy spawner on its own: where spawns land, which volumes a call uses, the limits
// of a call, and the auxiliary operations. Each "draw again until it differs" loop gives
// up after a bounded number of draws when the data leaves no other value, and logs it.
#include <set>
#include <vector>

#include "engine/colliders.hpp"
#include "kit/enemy_soldier.hpp"
#include "game/mission/bounded_draws.hpp"
#include "game/mission/npc_spawner.hpp"

#include "tests/game/mission_parts_fixture.hpp"

namespace missiontest {
namespace {

using engine::Vector3;

// The defaults ask for five enemies with room for three, so in a default level the cap decides how
// many appear, not the request. Tests override only the fields they are about.
struct Layout {
    int boxes = 2;
    int spheres = 0;
    int maxActive = 3;
    int toSpawn = 5;
    bool withTemplate = true;
};

class SpawnerTest : public MissionPartsTest {
protected:
    // Set while the scene is built, so a test has to call level() or start() before using it. A
    // second level() call points it at the new scene's spawner.
    NPCSpawner* spawner = nullptr;
    // Runs parallel to BossspwanRadius: boxes first, then spheres, so one index names the same
    // volume in both lists.
    std::vector<Vector3> volumeCenters;

    void level(const Layout& layout, std::uint64_t seed = 1) {
        volumeCenters.clear();
        start(
            [&, layout](engine::Engine& e) {
                engine::Object& o = e.createObject("Spawner");
                spawner = &o.addComponent<NPCSpawner>();
                spawner->maxActiveNpcs = layout.maxActive;
                spawner->NpcsToSpawn = layout.toSpawn;
                for (int i = 0; i < layout.boxes; ++i) {
                    const Vector3 c{float(i) * 20, 0, 0};
                    auto& box = point(e, "Box" + std::to_string(i), c).addComponent<engine::BoxCollider>();
                    // Zero height makes y a constant 0 for every point of the box, which the
                    // ground checks rely on.
                    box.shape.size = {4, 0, 4};
                    spawner->BossspwanRadius.push_back(engine::Ref<engine::Component>(box));
                    volumeCenters.push_back(c);
                }
                for (int i = 0; i < layout.spheres; ++i) {
                    // Spheres start at z 40, clear of the row of boxes along x, so a point belongs
                    // to one volume at most.
                    const Vector3 c{0, 0, 40 + float(i) * 20};
                    auto& ball =
                        point(e, "Ball" + std::to_string(i), c).addComponent<engine::SphereCollider>();
                    ball.shape.radius = 2;
                    spawner->BossspwanRadius.push_back(engine::Ref<engine::Component>(ball));
                    volumeCenters.push_back(c);
                }
                spawner->bossPos = point(e, "BossPos", {});
                if (layout.withTemplate) {
                    spawner->BossLevelPrefab.push_back([](engine::Object& r) { kit::buildSoldier(r); });
                }
            },
            seed);
    }

    // The volume a spawned enemy stands in.
    int volumeOf(const engine::Ref<engine::Object>& enemy) const {
        const Vector3 p = enemy->transform().position();
        for (std::size_t i = 0; i < volumeCenters.size(); ++i) {
            // The farthest point of a box is its corner, sqrt(2*2 + 2*2) = 2.83 from the centre,
            // and a sphere reaches 2. A limit of 2.9 takes in both, and with centres at least 20
            // apart only one can match.
            if (engine::distance(p, volumeCenters[i]) <= 2.9f) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(SpawnerTest, TheFirstFrameFillsEverySlotOnTheGroundInsideTheVolumes) {
    level({});
    EXPECT_EQ(NPCSpawner::instance.get(), nullptr) << "published when it starts, not when created";
    frames();
    EXPECT_EQ(NPCSpawner::instance.get(), spawner);
    ASSERT_EQ(spawner->NpcsBoss.size(), 3);
    EXPECT_EQ(spawner->spawnedNpcAmt, 3);
    EXPECT_EQ(spawner->totalspawnedNpcAmt, 3);
    EXPECT_EQ(logged("aaaa"), 3);
    for (const auto& enemy : spawner->NpcsBoss) {
        EXPECT_NE(volumeOf(enemy), -1);
        EXPECT_EQ(enemy->transform().position().y, 0.0f) << "a flat box keeps spawns on the ground";
        EXPECT_NE(enemy->getComponent<kit::EnemySoldier>(), nullptr);
    }
    frames(5);
    EXPECT_EQ(spawner->totalspawnedNpcAmt, 3) << "full: the later calls spawn nothing";
}

// Every enemy after the first of a call avoids the first one's volume: with two volumes
// they all go to the other.
TEST_F(SpawnerTest, WithTwoVolumesTheRestOfACallUseTheOtherOne) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        level({.boxes = 2, .maxActive = 4, .toSpawn = 4}, seed);
        frames();
        ASSERT_EQ(spawner->NpcsBoss.size(), 4);
        const int first = volumeOf(spawner->NpcsBoss[0]);
        ASSERT_NE(first, -1);
        // With indices 0 and 1, 1 - first is the other volume: first 1 gives 0. The check for -1
        // has to come before this, since 1 - (-1) would ask for volume 2.
        for (int i = 1; i < 4; ++i) EXPECT_EQ(volumeOf(spawner->NpcsBoss[i]), 1 - first) << "seed " << seed;
    }
}

// One volume leaves no other to draw: each redraw gives up, logs it, and that volume is
// used again; the call still spawns its enemies and the frame goes on.
TEST_F(SpawnerTest, OneVolumeGivesUpAndSpawnsThereAgain) {
    level({.boxes = 1});
    frames();
    EXPECT_EQ(spawner->NpcsBoss.size(), 3);
    for (const auto& enemy : spawner->NpcsBoss) EXPECT_EQ(volumeOf(enemy), 0);
    // Giving up is an ordinary log line, three of them for three enemies, and does not count as an
    // error.
    EXPECT_EQ(logged("MISSION: NPCSpawner.bossLevelSpawn: no spawn volume other than 0"), 3);
    EXPECT_EQ(game->log().errorCount(), 0);
}

TEST_F(SpawnerTest, SpherePointsLieInTheBallAndBoxPointsInTheBox) {
    level({.boxes = 1, .spheres = 1});
    for (int i = 0; i < 200; ++i) {
        const Vector3 inBall = spawner->SelectTargetPointInSphere(*spawner->BossspwanRadius[1]);
        EXPECT_LE(engine::distance(inBall, volumeCenters[1]), 2.0f + 1e-4f);
        const Vector3 inBox = spawner->SelectTargetPointInSphere(*spawner->BossspwanRadius[0]);
        EXPECT_LE(std::abs(inBox.x - volumeCenters[0].x), 2.0f);
        EXPECT_LE(std::abs(inBox.z - volumeCenters[0].z), 2.0f);
        EXPECT_EQ(inBox.y, 0.0f);
    }
}

// x, y and z are drawn in that order from the volume's bounding box.
TEST_F(SpawnerTest, ThePointIsDrawnXThenYThenZFromTheBounds) {
    level({.boxes = 0, .spheres = 1});
    // A second generator with the same seed repeats the draws. The game's own is reseeded right
    // before the call so that draws made while loading do not shift the sequence.
    engine::Random expected(77);
    game->random().seed(77);
    const Vector3 p = spawner->SelectTargetPointInSphere(*spawner->BossspwanRadius[0]);
    const engine::Bounds box =
        engine::Bounds::fromMinMax(volumeCenters[0] - Vector3{2, 2, 2}, volumeCenters[0] + Vector3{2, 2, 2});
    const float x = expected.range(box.min().x, box.max().x);
    const float y = expected.range(box.min().y, box.max().y);
    const float z = expected.range(box.min().z, box.max().z);
    const Vector3 drawn{x, y, z};
    // The box around the ball has corners outside it: a draw at (2, 2, 42) lies 3.46 from the
    // centre (0, 0, 40) and must be moved to distance 2.
    if (engine::distance(drawn, volumeCenters[0]) <= 2.0f) {
        EXPECT_EQ(p, drawn) << "inside the ball the point is kept as drawn";
    } else {
        EXPECT_NEAR(engine::distance(p, volumeCenters[0]), 2.0f, 1e-4f) << "outside, pulled onto the surface";
    }
}

TEST_F(SpawnerTest, AMissingTemplateReturnsBeforeTouchingTempNum) {
    level({.withTemplate = false});
    // The list now has an entry, but the entry itself is empty.
    spawner->BossLevelPrefab.push_back(engine::Template{});
    // 6 is only a marker set before the first frame; finding it unchanged shows that the call
    // wrote nothing to tempNum.
    spawner->tempNum = 6;
    frames();
    EXPECT_EQ(spawner->NpcsBoss.size(), 0);
    EXPECT_EQ(spawner->tempNum, 6);
    EXPECT_EQ(logged("aaaa"), 0);
}

TEST_F(SpawnerTest, ACallNeverSpawnsMoreThanMaxActiveAndNothingBelowOne) {
    level({.maxActive = 3, .toSpawn = 20});
    frames();
    // A count of -10 against a cap of 3 leaves room for 13, yet the call stops at 3: the total
    // goes from 3 to 6 and the count from -10 to -7.
    spawner->spawnedNpcAmt = -10;
    frames();
    EXPECT_EQ(spawner->totalspawnedNpcAmt, 6) << "three more, however far the count fell";
    EXPECT_EQ(spawner->spawnedNpcAmt, -7);

    level({.maxActive = 0});
    frames(3);
    EXPECT_EQ(spawner->totalspawnedNpcAmt, 0);
    EXPECT_EQ(spawner->tempNum, 0);
}

// [SECTION] Auxiliary operations

TEST_F(SpawnerTest, PointsRandomWakesOnlyAPointFarFromThePlayer) {
    std::vector<engine::Ref<engine::Object>> points;
    start([&](engine::Engine& e) {
        spawner = &e.createObject("Spawner").addComponent<NPCSpawner>();
        point(e, "Player", {}).tag = "Player";
        // The limit is 50, so of these three only 51 qualifies, and 49 tests just below it.
        for (const float x : {10.0f, 49.0f, 51.0f}) {
            engine::Object& p = point(e, "Point", {x, 0, 0});
            p.setActive(false);
            points.emplace_back(p);
            spawner->points.push_back(p);
        }
    });
    for (int i = 0; i < 20; ++i) spawner->pointsRandom();
    EXPECT_FALSE(points[0]->activeSelf());
    EXPECT_FALSE(points[1]->activeSelf());
    EXPECT_TRUE(points[2]->activeSelf());
    EXPECT_EQ(spawner->activePoint, 2);
    // No line means that none of the twenty calls ran out of draws before reaching the far point.
    EXPECT_EQ(logged("MISSION:"), 0);
}

TEST_F(SpawnerTest, PointsRandomGivesUpWhenNoPointIsFarEnough) {
    start([&](engine::Engine& e) {
        spawner = &e.createObject("Spawner").addComponent<NPCSpawner>();
        point(e, "Player", {}).tag = "Player";
        for (const float x : {10.0f, 50.0f}) {
            engine::Object& p = point(e, "Point", {x, 0, 0});
            p.setActive(false);
            spawner->points.push_back(p);
        }
    });
    spawner->pointsRandom();
    EXPECT_EQ(logged("MISSION: NPCSpawner.pointsRandom: no point farther than 50"), 1);
    for (const auto& p : spawner->points) EXPECT_FALSE(p->activeSelf()) << "exactly 50 is not farther";
}

TEST_F(SpawnerTest, GenerateRandomListAlternatesOverTwoValues) {
    level({});
    int previous = spawner->GenerateRandomList(5, 2);
    for (int i = 0; i < 10; ++i) {
        // Each result must differ from the one stored in tempNum, which with two values forces
        // strict alternation. The first call and the ten here make the 11 log lines.
        const int next = spawner->GenerateRandomList(5, 2);
        EXPECT_NE(next, previous);
        EXPECT_EQ(spawner->tempNum, next);
        previous = next;
    }
    EXPECT_EQ(logged("test "), 11);
}

// maxNum 1 and tempNum 0: the only value is the previous one. The redraws give up,
// log it, and 0 is returned again.
TEST_F(SpawnerTest, GenerateRandomListGivesUpOnAOneValueList) {
    level({});
    spawner->tempNum = 0;
    EXPECT_EQ(spawner->GenerateRandomList(0, 1), 0);
    EXPECT_EQ(logged("test 0 temp 0"), 1);
    // Each redraw logs one line, so this count is the bound on the loop itself.
    EXPECT_EQ(logged("while 0"), mission::kMaxDraws);
    EXPECT_EQ(logged("MISSION: NPCSpawner.GenerateRandomList: no value other than 0"), 1);
    EXPECT_EQ(spawner->tempNum, 0);
}

TEST_F(SpawnerTest, PostionforlastEnemyTakesTheFirstFreeAttackingPoint) {
    std::vector<engine::Ref<engine::Object>> points;
    start([&](engine::Engine& e) {
        spawner = &e.createObject("Spawner").addComponent<NPCSpawner>();
        // The tag marks a point as free or not. The free one at index 1 must win over the one at
        // index 2.
        for (const char* tag : {"taken", "empty", "empty"}) {
            engine::Object& p = point(e, "AttackingPoint", {});
            p.tag = tag;
            points.emplace_back(p);
            spawner->AttackingPoints.push_back(p);
        }
    });
    EXPECT_EQ(spawner->postionforlastEnemy(0), points[1].get());
    // With all three taken the argument decides: 2 returns the point at index 2, where the earlier
    // call with 0 passed over its own taken point.
    points[1]->tag = "taken";
    points[2]->tag = "taken";
    EXPECT_EQ(spawner->postionforlastEnemy(2), points[2].get()) << "none free: the one asked for";
}

}  // namespace
}  // namespace missiontest
