// The level generator: every level the mission scene plans is sound, for its own seed
// and for many others (the generator, not luck, keeps the data valid); a seed gives the
// same level every time; and the two checks catch the faults they are there for.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/colliders.hpp"
#include "game/mission/npc_spawner.hpp"
#include "game/mission/specifec_levels_properties.hpp"
#include "scenes/level_generator.hpp"

#include "tests/game/mission_parts_fixture.hpp"

namespace missiontest {
namespace {

using scenes::checkPlan;
using scenes::LevelPlan;
using scenes::planLevel;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Campaign levels count from 0 and the battleground has its own constant, so it is added apart;
// the extra place in the reserve is for it. Raising kCampaignLevels is enough to bring a new
// campaign level into these tests.
std::vector<int> allLevels() {
    std::vector<int> levels;
    levels.reserve(scenes::kCampaignLevels + 1);
    for (int i = 0; i < scenes::kCampaignLevels; ++i) levels.push_back(i);
    levels.push_back(scenes::kBattleground);
    return levels;
}

TEST(LevelPlanTest, EveryLevelIsSoundForItsOwnSeedAndForOthers) {
    for (int level : allLevels()) {
        // checkPlan returns its problems as texts, so an empty list means a sound plan and a
        // failing match prints what was wrong. The level's own seed is checked apart because it
        // need not be among 1 to 20.
        EXPECT_THAT(checkPlan(planLevel(level, scenes::levelSeed(level))), IsEmpty()) << "level " << level;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            EXPECT_THAT(checkPlan(planLevel(level, seed)), IsEmpty())
                << "level " << level << " seed " << seed;
        }
    }
}

TEST(LevelPlanTest, TheEnemyTotalIsReachableAndTheFirstLevelKeepsTheSpawnerDefaults) {
    for (int level : allLevels()) {
        const LevelPlan plan = planLevel(level, scenes::levelSeed(level));
        // A total above the pre-placed soldiers plus those still to spawn could not be reached by
        // kills. For level 0, checked below, a total of 10 with 5 to spawn leaves 5 pre-placed
        // soldiers.
        EXPECT_EQ(plan.totalEnemies, static_cast<int>(plan.soldiers.size()) + plan.npcsToSpawn);
        EXPECT_GE(plan.maxActiveNpcs, 1);
    }
    const LevelPlan first = planLevel(0, scenes::levelSeed(0));
    EXPECT_EQ(first.maxActiveNpcs, 3);
    EXPECT_EQ(first.npcsToSpawn, 5);
    EXPECT_EQ(first.spawnDelay, 30.0f);
    EXPECT_EQ(first.totalEnemies, 10);
}

TEST(LevelPlanTest, ASeedGivesTheSameLevelAndAnotherSeedAnother) {
    // Two plans count as the same when name, size and the x and z of walls and soldiers match to
    // the six decimals of to_string. Heights, patrol points and spawn volumes take no part.
    auto fingerprint = [](const LevelPlan& p) {
        std::string s = p.name + " " + std::to_string(p.width) + "x" + std::to_string(p.depth);
        for (const auto& w : p.walls)
            s += " w" + std::to_string(w.center.x) + "," + std::to_string(w.center.z);
        for (const auto& v : p.soldiers) s += " s" + std::to_string(v.x) + "," + std::to_string(v.z);
        return s;
    };
    EXPECT_EQ(fingerprint(planLevel(7, 123)), fingerprint(planLevel(7, 123)));
    EXPECT_NE(fingerprint(planLevel(7, 123)), fingerprint(planLevel(7, 124)));
}

// A sound plan broken in one way at a time: the check names the fault.
TEST(LevelPlanTest, TheCheckNamesEachFault) {
    const LevelPlan good = planLevel(10, scenes::levelSeed(10));
    ASSERT_THAT(checkPlan(good), IsEmpty());
    struct Case {
        const char* fault;
        std::function<void(LevelPlan&)> breakIt;
    };
    // The loop below looks at the first problem only, so these entries depend on the order of the
    // checks in checkPlan. Clearing the soldiers, for example, also puts the total out of reach,
    // yet the missing soldier must be reported first.
    const std::vector<Case> cases = {
        {"fewer than two patrol points", [](LevelPlan& p) { p.patrolPoints.resize(1); }},
        {"no pre-placed soldier", [](LevelPlan& p) { p.soldiers.clear(); }},
        {"fewer than two spawn volumes", [](LevelPlan& p) { p.spawnVolumes.resize(1); }},
        {"no attacking point", [](LevelPlan& p) { p.attackingPoints.clear(); }},
        {"cannot always reach", [](LevelPlan& p) { p.totalEnemies += 1; }},
        {"cannot always reach", [](LevelPlan& p) { p.maxActiveNpcs = 0; }},
        {"soldier 0 inside a wall", [](LevelPlan& p) { p.soldiers[0] = p.walls[0].center; }},
        // A closed box of walls around the first soldier.
        {"soldier 0 out of reach",
         [](LevelPlan& p) {
             const engine::Vector3 c = p.soldiers[0];
             // Taking the second triple as full sizes, each wall is 7 long and centred 3 away, so
             // it reaches 3.5 to both sides and overlaps its neighbours at the corners, leaving no
             // gap. The inner faces stand 2.5 from the soldier, which keeps this case apart from a
             // soldier inside a wall.
             p.walls.push_back({c + engine::Vector3{0, 1.5f, -3}, {7, 3, 1}});
             p.walls.push_back({c + engine::Vector3{0, 1.5f, 3}, {7, 3, 1}});
             p.walls.push_back({c + engine::Vector3{-3, 1.5f, 0}, {1, 3, 7}});
             p.walls.push_back({c + engine::Vector3{3, 1.5f, 0}, {1, 3, 7}});
         }},
        {"the start is inside a wall", [](LevelPlan& p) { p.start = p.walls[0].center; }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so one fault cannot carry over into the next.
        LevelPlan broken = good;
        c.breakIt(broken);
        const auto problems = checkPlan(broken);
        // This has to be an ASSERT, because front() on an empty vector is undefined.
        ASSERT_FALSE(problems.empty()) << c.fault;
        EXPECT_THAT(problems.front(), HasSubstr(c.fault));
        // The message uses the plan's name, which counts from 1: level index 10 is "Level11".
        EXPECT_THAT(problems.front(), HasSubstr("Level11"));
    }
}

// [SECTION] The built root

class LevelRootTest : public MissionPartsTest {
public:
    // Public, because the fault table's lambdas reach root, props() and spawner() through a
    // LevelRootTest&, and a test class derived from the fixture may not use protected members
    // through a reference to its base.
    engine::Ref<engine::Object> root;

    // Each call goes through start(), which shuts the previous engine down first, so references
    // into an earlier level must not be kept. The plan uses seed 1, not the level's own seed. The
    // level number is captured by value because the engine keeps the builder as the scene's build
    // function.
    void build(int level = 0) {
        start([&, level](engine::Engine& e) {
            root = scenes::buildLevel(e, nullptr, planLevel(level, 1)).root;
        });
    }
    // The root stays inactive after the build, so the search is told to include inactive objects.
    // Call it after build(), since the result is dereferenced at once.
    Specifec_Levels_Properties& props() {
        return *root->getComponentInChildren<Specifec_Levels_Properties>(true);
    }
    NPCSpawner& spawner() { return *root->getComponentInChildren<NPCSpawner>(true); }
};

TEST_F(LevelRootTest, ABuiltLevelWaitsInactiveWithItsPartsWired) {
    build(3);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_THAT(scenes::checkLevelRoot(*root), IsEmpty());
    // The same level and seed as in build(3), so this second plan equals the one the root was
    // built from and can serve as the expected values.
    const LevelPlan plan = planLevel(3, 1);
    EXPECT_EQ(props().Total_Enemies, plan.totalEnemies);
    EXPECT_EQ(props().enemy.size(), static_cast<int>(plan.soldiers.size()));
    EXPECT_EQ(props().Enemies_WayPoints.size(), static_cast<int>(plan.patrolPoints.size()));
    EXPECT_EQ(spawner().BossspwanRadius.size(), static_cast<int>(plan.spawnVolumes.size()));
    EXPECT_EQ(spawner().NpcsToSpawn, plan.npcsToSpawn);
    for (const auto& s : props().enemy) {
        EXPECT_TRUE(s->deathHook) << "the game counts every pre-placed soldier";
        EXPECT_TRUE(s->headHitHook);
    }
    // Tags are part of the level's contract: the player's start is looked up by the tag "start",
    // so renaming a tag in the generator breaks that search.
    for (const auto& a : spawner().AttackingPoints) EXPECT_EQ(a->tag, "empty");
    EXPECT_EQ(root->find("Start")->tag, "start");
}

// What the spawner's template builds is a hooked soldier too.
TEST_F(LevelRootTest, SpawnedSoldiersCarryTheGameHooksAndAPatrol) {
    build();
    engine::Object& spawned = game->instantiate(spawner().BossLevelPrefab[0], {}, engine::kIdentityRotation);
    auto* soldier = spawned.getComponent<kit::EnemySoldier>();
    ASSERT_NE(soldier, nullptr);
    EXPECT_TRUE(soldier->deathHook);
    EXPECT_TRUE(soldier->headHitHook);
    // The template's patrol is fixed to the first two points in order, while the pre-placed
    // soldiers get theirs from a random draw when the level properties start. No frame runs here,
    // so this is the state straight after the copy.
    EXPECT_EQ(soldier->patrol.waypoints[0].destination, props().Enemies_WayPoints[0]);
    EXPECT_EQ(soldier->patrol.waypoints[1].destination, props().Enemies_WayPoints[1]);
}

TEST_F(LevelRootTest, TheRootCheckNamesEachFault) {
    struct Case {
        const char* fault;
        std::function<void(LevelRootTest&)> breakIt;
    };
    // The start counts as missing both with a wrong tag and when inactive. With maxActiveNpcs at 0
    // the spawner adds nobody, so the pre-placed soldiers are what remains, hence "at most 5
    // enemies". Total_Enemies is refused when too high and also at 0.
    const std::vector<Case> cases = {
        {"no start point", [](LevelRootTest& t) { t.root->find("Start")->tag = "Untagged"; }},
        {"no start point", [](LevelRootTest& t) { t.root->find("Start")->setActive(false); }},
        {"fewer than two patrol points", [](LevelRootTest& t) { t.props().Enemies_WayPoints.resize(1); }},
        {"an empty one", [](LevelRootTest& t) { t.props().Enemies_WayPoints[1] = nullptr; }},
        {"no pre-placed soldier", [](LevelRootTest& t) { t.props().enemy.clear(); }},
        {"fewer than two spawn volumes", [](LevelRootTest& t) { t.spawner().BossspwanRadius.resize(1); }},
        {"not a collider",
         [](LevelRootTest& t) {
             // The list holds plain component references, so the type system lets a non-collider
             // in; the spawner itself serves as the wrong component.
             t.spawner().BossspwanRadius[0] = engine::Ref<engine::Component>(&t.spawner());
         }},
        {"no enemy template", [](LevelRootTest& t) { t.spawner().BossLevelPrefab.clear(); }},
        {"no bossPos", [](LevelRootTest& t) { t.spawner().bossPos = nullptr; }},
        {"no attacking point", [](LevelRootTest& t) { t.spawner().AttackingPoints.clear(); }},
        {"Total_Enemies 11", [](LevelRootTest& t) { t.props().Total_Enemies = 11; }},
        {"at most 5 enemies", [](LevelRootTest& t) { t.spawner().maxActiveNpcs = 0; }},
        {"Total_Enemies 0", [](LevelRootTest& t) { t.props().Total_Enemies = 0; }},
    };
    for (const Case& c : cases) {
        // The faults change live objects, which cannot be copied back like a plan, so the level is
        // built anew for each case. The check before breakIt shows that the problem found
        // afterwards comes from that one change.
        build();
        ASSERT_THAT(scenes::checkLevelRoot(*root), IsEmpty());
        c.breakIt(*this);
        const auto problems = scenes::checkLevelRoot(*root);
        ASSERT_FALSE(problems.empty()) << c.fault;
        EXPECT_THAT(problems.front(), HasSubstr(c.fault));
    }
}

}  // namespace
}  // namespace missiontest
