/*
 * Turns a level index and a seed into a level in two stages. planLevel works on plain data: it
 * sizes the yard, fences it, places start, vehicle and cover, then draws random points for
 * patrols, soldiers, spawns and attacks. buildLevel turns that plan into an inactive tree of
 * engine objects with the level properties and the spawner filled in. checkPlan and checkLevelRoot
 * test the two stages separately and return lists of problems, empty when none was found. The same
 * seed must give the same plan, so the order of the random draws matters.
 */
#include "scenes/level_generator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/colliders.hpp"
#include "engine/random.hpp"
#include "kit/geometry.hpp"
#include "kit/navigation.hpp"
#include "kit/prefabs.hpp"
#include "game/mission/kit_hooks.hpp"
#include "game/mission/npc_spawner.hpp"
#include "game/mission/specifec_levels_properties.hpp"

namespace scenes {

namespace {

using engine::Vector3;

// Walls are centred at half this height, so they stand on y = 0.
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 1.0f;
// Between two cover walls, and between cover and the fence: room to walk and to fight.
constexpr float kPassage = 3.0f;
// How far a planned point stays from every wall.
constexpr float kClearOfWalls = 1.5f;
constexpr float kVolumeSide = 4.0f;
// Bounds the search in Planner::points, which would otherwise never end in a yard too crowded for
// the requested count.
constexpr int kPointAttempts = 300;

// [SECTION] Footprints

struct Rect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

// Drops the height: planning distances are measured on the ground plane only.
Rect footprint(const BoxPlan& box) {
    return {box.center.x - box.size.x * 0.5f, box.center.z - box.size.z * 0.5f,
            box.center.x + box.size.x * 0.5f, box.center.z + box.size.z * 0.5f};
}

// Zero for a point inside or on the edge. For a rectangle from (0, 0) to (4, 1) and a point at x
// 7, z 5, dx is 3 and dz is 4, so the distance is 5.
float distanceToRect(Vector3 p, const Rect& r) {
    const float dx = std::max({r.minX - p.x, 0.0f, p.x - r.maxX});
    const float dz = std::max({r.minZ - p.z, 0.0f, p.z - r.maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

// Whether the gap between the two rectangles is narrower than `gap`.
bool closerThan(const Rect& a, const Rect& b, float gap) {
    // Grows the rectangles by the gap and tests for overlap on both axes. A gap of exactly `gap`
    // is wide enough. Diagonal neighbours are judged per axis: 2.5 apart in x and in z counts as
    // closer than 3, although the corners are about 3.5 apart.
    return a.minX < b.maxX + gap && b.minX < a.maxX + gap && a.minZ < b.maxZ + gap && b.minZ < a.maxZ + gap;
}

float clearance(Vector3 p, const std::vector<BoxPlan>& walls) {
    // Stays at this huge value when there are no walls, so any clearance demand is met.
    float nearest = 1e9f;
    for (const BoxPlan& w : walls) nearest = std::min(nearest, distanceToRect(p, footprint(w)));
    return nearest;
}

// The centre and the four corners stand for the whole area when checkPlan tests whether a spawn
// volume can be reached.
std::array<Vector3, 5> volumeProbes(const BoxPlan& v) {
    const float hx = v.size.x * 0.5f, hz = v.size.z * 0.5f;
    const Vector3 c = v.center;
    return {c, c + Vector3{-hx, 0, -hz}, c + Vector3{hx, 0, -hz}, c + Vector3{-hx, 0, hz},
            c + Vector3{hx, 0, hz}};
}

// [SECTION] Reachability: the soldiers' own grid over the yard, flooded from the start

kit::NavGrid walkGrid(const LevelPlan& plan) {
    std::vector<kit::OrientedBox> walls;
    walls.reserve(plan.walls.size());
    for (const BoxPlan& w : plan.walls) walls.push_back(kit::OrientedBox::axisAligned(w.center, w.size));
    // One unit past the fence's centre line on each side; the fence is 1 thick and its outer face
    // lies at 0.5, so the grid contains it whole.
    const Vector3 half{plan.width * 0.5f + 1, 0, plan.depth * 0.5f + 1};
    kit::NavGrid grid;
    grid.build(walls, engine::Bounds::fromMinMax(-half, half), kit::kNavCellSize, kit::kNavClearance);
    grid.markReachable(plan.start);
    return grid;
}

// [SECTION] Planning

struct Palette {
    engine::Color sky;
    engine::Color equator;
    const char* skyBox;
};

constexpr std::array<Palette, 4> kPalettes{{
    {{0.55f, 0.70f, 0.90f, 1}, {0.60f, 0.58f, 0.50f, 1}, "sky_noon"},
    {{0.95f, 0.65f, 0.45f, 1}, {0.55f, 0.45f, 0.40f, 1}, "sky_dusk"},
    {{0.75f, 0.80f, 0.95f, 1}, {0.65f, 0.65f, 0.60f, 1}, "sky_dawn"},
    {{0.15f, 0.18f, 0.30f, 1}, {0.20f, 0.20f, 0.25f, 1}, "sky_night"},
}};

// Writes into the caller's plan, which must outlive it and must have width and depth set before
// the first step. Then the order is fence, start, cover, points, because each step reads what the
// earlier ones placed. One random stream serves them all.
class Planner {
public:
    Planner(LevelPlan& plan, std::uint64_t seed) : plan_(plan), random_(seed) {}

    void fence() {
        // These must be the first four walls of the plan: buildLevel names walls by index and
        // takes the first four for the fence. Adding the thickness to the lengths closes the
        // corners: at width 84 the long walls reach x = 42.5, the outer face of the side walls.
        const float h = plan_.width * 0.5f, d = plan_.depth * 0.5f, y = kWallHeight * 0.5f;
        const float t = kWallThickness;
        plan_.walls.push_back({{0, y, -d}, {plan_.width + t, kWallHeight, t}});
        plan_.walls.push_back({{0, y, d}, {plan_.width + t, kWallHeight, t}});
        plan_.walls.push_back({{-h, y, 0}, {t, kWallHeight, plan_.depth + t}});
        plan_.walls.push_back({{h, y, 0}, {t, kWallHeight, plan_.depth + t}});
    }

    // The start in a corner, facing the middle; the vehicle parked beside it.
    void start() {
        // Bit 0 of the corner picks the x side and the upper half picks the z side: corner 1 is
        // right and near (+x, -z), corner 2 is left and far (-x, +z).
        const int corner = random_.range(0, 4);
        const float sx = corner % 2 == 0 ? -1.0f : 1.0f;
        const float sz = corner < 2 ? -1.0f : 1.0f;
        const float h = plan_.width * 0.5f, d = plan_.depth * 0.5f;
        // In the 84 by 72 battleground, corner 0 puts the start at (-38, -32) and the vehicle at
        // (-32, -32), 6 units further in along x.
        plan_.start = {sx * (h - 4), 0, sz * (d - 4)};
        plan_.startFacing = kit::flatNormalized(-plan_.start);
        plan_.vehicleSpot = {sx * (h - 10), 0, sz * (d - 4)};
    }

    void cover(int count) {
        const float h = plan_.width * 0.5f, d = plan_.depth * 0.5f;
        // Inside the fence with a passage all round.
        const Rect inner{-h + kWallThickness * 0.5f + kPassage, -d + kWallThickness * 0.5f + kPassage,
                         h - kWallThickness * 0.5f - kPassage, d - kWallThickness * 0.5f - kPassage};
        std::vector<Rect> placed;
        // Gives up after 40 attempts per requested wall, so a tight yard may end up with fewer
        // cover walls than `count`.
        for (int attempt = 0; attempt < count * 40 && static_cast<int>(placed.size()) < count; ++attempt) {
            const bool alongX = random_.range(0, 2) == 0;
            const float length = random_.range(4.0f, 12.0f);
            // Braced initializers are evaluated left to right, so x is drawn before z on any
            // compiler. Plain function arguments would not guarantee that, and the same seed could
            // then give different plans.
            const Vector3 c{random_.range(-h + 5, h - 5), kWallHeight * 0.5f, random_.range(-d + 5, d - 5)};
            const BoxPlan wall{c, alongX ? Vector3{length, kWallHeight, kWallThickness}
                                         : Vector3{kWallThickness, kWallHeight, length}};
            const Rect r = footprint(wall);
            // The centre alone does not keep a wall inside: at width 84 it may lie at x = 37, and
            // a wall 12 long then reaches 43, past the inner limit of 38.5.
            if (r.minX < inner.minX || r.minZ < inner.minZ || r.maxX > inner.maxX || r.maxZ > inner.maxZ)
                continue;
            // Keeps open ground around the start and the parked vehicle, so start() has to run
            // first.
            if (distanceToRect(plan_.start, r) < 7 || distanceToRect(plan_.vehicleSpot, r) < 6) continue;
            if (std::any_of(placed.begin(), placed.end(),
                            [&](const Rect& o) { return closerThan(o, r, kPassage); }))
                continue;
            // Only cover goes into `placed`. The fence is left out because the inner rectangle
            // already keeps the passage to it.
            placed.push_back(r);
            plan_.walls.push_back(wall);
        }
    }

    // Up to `count` points clear of the walls, at least `fromStart` from the start and
    // `spacing` from each other.
    std::vector<Vector3> points(int count, float fromStart, float spacing, float clear = kClearOfWalls) {
        // May come back shorter than `count`, even empty, so callers must use the size they get.
        // Spacing is held only within one call: a soldier and a patrol point from separate calls
        // can lie close together.
        std::vector<Vector3> found;
        // Two units in from the fence's centre line is 1.5 from its inner face, exactly the
        // default clearance, so no draw is wasted on the strip along the fence.
        const float h = plan_.width * 0.5f - 2, d = plan_.depth * 0.5f - 2;
        for (int attempt = 0; attempt < kPointAttempts && static_cast<int>(found.size()) < count; ++attempt) {
            const Vector3 p{random_.range(-h, h), 0, random_.range(-d, d)};
            if (kit::flatDistance(p, plan_.start) < fromStart || clearance(p, plan_.walls) < clear) continue;
            if (kit::flatDistance(p, plan_.vehicleSpot) < 4) continue;
            if (std::any_of(found.begin(), found.end(),
                            [&](Vector3 o) { return kit::flatDistance(o, p) < spacing; }))
                continue;
            found.push_back(p);
        }
        return found;
    }

    engine::Random& random() { return random_; }

private:
    LevelPlan& plan_;
    engine::Random random_;
};

}  // namespace

// The battleground takes the base value and campaign levels count up from one above it, so index 0
// gives 0x5eed0001 and no level shares a seed with the battleground.
std::uint64_t levelSeed(int index) {
    return index == kBattleground ? 0x5eed0000u : 0x5eed0001u + static_cast<std::uint64_t>(index);
}

LevelPlan planLevel(int index, std::uint64_t seed) {
    LevelPlan plan;
    Planner planner(plan, seed);
    // The planner's own generator, not a second one. Adding, removing or reordering a draw changes
    // everything planned after it, in every level that reaches that draw.
    engine::Random& random = planner.random();
    const bool battle = index == kBattleground;
    // 0 for the first level, 1 for the last and the battleground.
    const float hardness = battle ? 1.0f : static_cast<float>(index) / (kCampaignLevels - 1);

    plan.name = battle ? "BattleGround" : "Level" + std::to_string(index + 1);
    // The first level is 40 to 44 wide and the last 68 to 72, rounded to whole units. The
    // battleground's size is fixed and uses up no draw.
    plan.width = battle ? 84 : std::round(40 + 28 * hardness + random.range(0.0f, 4.0f));
    plan.depth = battle ? 72 : std::round(36 + 22 * hardness + random.range(0.0f, 4.0f));
    planner.fence();
    planner.start();
    // Index 0 asks for 3 cover walls, index 10 for 4, index 49 for 7.
    planner.cover(battle ? 10 : 3 + index / 10);

    plan.patrolPoints = planner.points(3 + random.range(0, 3), 10, 8);
    plan.soldiers = planner.points(battle ? 8 : 5 + index / 25, 18, 9);
    // Points are tested by their centre, so a volume needs extra room: 4 * 0.75 + 1.5 = 4.5. Its
    // corners lie about 2.83 from the centre, which leaves them at least 1.67 from a wall.
    const float volumeClear = kVolumeSide * 0.75f + kClearOfWalls;
    for (Vector3 c : planner.points(battle ? 3 : 2, 20, 10, volumeClear)) {
        plan.spawnVolumes.push_back({c, {kVolumeSide, 0, kVolumeSide}});
    }
    plan.attackingPoints = planner.points(3, 8, 5);
    plan.wakePoints = planner.points(3, 0, 4);

    // The first level keeps the spawner's defaults (3 live, 5 in all, 30 s); later
    // levels keep 3 live and spawn more, sooner.
    if (battle) {
        plan.npcsToSpawn = 10;
        plan.spawnDelay = 15;
    } else if (index > 0) {
        // Integer division adds one spawn every eight levels: index 8 gives 6, index 49 gives 11.
        // The delay falls by a second per level, from 29 at index 1 to the floor of 10 at index
        // 20.
        plan.npcsToSpawn = 5 + index / 8;
        plan.spawnDelay = static_cast<float>(std::max(10, 30 - index));
    }
    // Counts the soldiers actually placed, not the number asked for, so the total stays within
    // reach when points() found fewer.
    plan.totalEnemies = static_cast<int>(plan.soldiers.size()) + plan.npcsToSpawn;
    plan.soldierDamage = 1.5f + 1.5f * hardness;

    // The battleground takes the last palette; campaign levels cycle through all four by index.
    const Palette& palette = kPalettes[static_cast<std::size_t>(battle ? 3 : index % 4)];
    plan.skyColor = palette.sky;
    plan.equatorColor = palette.equator;
    plan.skyBox = palette.skyBox;
    return plan;
}

// Gathers the problems instead of stopping at the first, so one run shows what is wrong with the
// plan.
std::vector<std::string> checkPlan(const LevelPlan& plan) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(plan.name + ": " + what); };
    if (plan.patrolPoints.size() < 2) problem("fewer than two patrol points");
    if (plan.soldiers.empty()) problem("no pre-placed soldier");
    if (plan.spawnVolumes.size() < 2) problem("fewer than two spawn volumes");
    if (plan.attackingPoints.empty()) problem("no attacking point");
    // With no live slot the spawner can add nobody, so planned spawns then do not count. With 5
    // soldiers and 5 spawns, totals from 1 to 10 pass.
    const int spawnable = plan.maxActiveNpcs >= 1 ? plan.npcsToSpawn : 0;
    if (plan.totalEnemies < 1 || plan.totalEnemies > static_cast<int>(plan.soldiers.size()) + spawnable) {
        problem("an enemy total of " + std::to_string(plan.totalEnemies) + " that " +
                std::to_string(plan.soldiers.size()) + " soldiers and " + std::to_string(spawnable) +
                " spawns cannot always reach");
    }

    const kit::NavGrid map = walkGrid(plan);
    auto place = [&](const std::string& what, Vector3 p) {
        // The wall test comes first, so a point too close to a wall gets that message and not a
        // second one about reach. The limit is the same clearance the grid was built with.
        if (clearance(p, plan.walls) < kit::kNavClearance) {
            problem(what + " inside a wall");
        } else if (!map.reachable(p)) {
            problem(what + " out of reach of the start");
        }
    };
    if (!map.reachable(plan.start)) problem("the start is inside a wall");
    place("the vehicle", plan.vehicleSpot);
    for (std::size_t i = 0; i < plan.patrolPoints.size(); ++i)
        place("patrol point " + std::to_string(i), plan.patrolPoints[i]);
    for (std::size_t i = 0; i < plan.soldiers.size(); ++i)
        place("soldier " + std::to_string(i), plan.soldiers[i]);
    for (std::size_t i = 0; i < plan.spawnVolumes.size(); ++i) {
        // A volume can be reported several times, once per failing probe.
        for (Vector3 p : volumeProbes(plan.spawnVolumes[i])) place("spawn volume " + std::to_string(i), p);
    }
    for (std::size_t i = 0; i < plan.attackingPoints.size(); ++i)
        place("attacking point " + std::to_string(i), plan.attackingPoints[i]);
    return problems;
}

// [SECTION] Building

namespace {

engine::Object& marker(engine::Engine& e, engine::Object& parent, const std::string& name, Vector3 at) {
    engine::Object& o = e.createObject(name, &parent);
    o.transform().setPosition(at);
    return o;
}

// A soldier of this level, pre-placed or spawned: the level's damage and the game's hooks.
void equipSoldier(kit::EnemySoldier& soldier, float damage) {
    soldier.damage = damage;
    mission::hookSoldier(soldier);
}

}  // namespace

// The root is switched off before anything is added below it, so the level is assembled under an
// inactive parent.
BuiltLevel buildLevel(engine::Engine& e, engine::Object* parent, const LevelPlan& plan) {
    engine::Object& root = e.createObject(plan.name, parent);
    root.setActive(false);
    BuiltLevel built{root, {}};

    auto& props = e.createObject("LevelProperties", &root).addComponent<Specifec_Levels_Properties>();
    props.Total_Enemies = plan.totalEnemies;
    props.SkyColor = plan.skyColor;
    props.EquatorColor = plan.equatorColor;
    props.SkyBox = plan.skyBox;
    props.light = marker(e, root, "Light", {0, 20, 0});

    engine::Object& walls = e.createObject("Walls", &root);
    for (std::size_t i = 0; i < plan.walls.size(); ++i) {
        kit::Wall& wall = kit::buildWall(e, &walls, plan.walls[i].center, plan.walls[i].size);
        // Relies on fence() having pushed its four walls first: wall 3 becomes Fence3, wall 4
        // becomes Cover0.
        wall.object().name = (i < 4 ? "Fence" : "Cover") + std::to_string(i < 4 ? i : i - 4);
    }

    engine::Object& start = marker(e, root, "Start", plan.start);
    start.tag = "start";
    start.transform().setRotation(kit::yawRotation(plan.startFacing));

    engine::Object& patrol = e.createObject("PatrolPoints", &root);
    for (std::size_t i = 0; i < plan.patrolPoints.size(); ++i) {
        props.Enemies_WayPoints.push_back(
            marker(e, patrol, "PatrolPoint" + std::to_string(i), plan.patrolPoints[i]));
    }

    engine::Object& soldiers = e.createObject("Soldiers", &root);
    for (std::size_t i = 0; i < plan.soldiers.size(); ++i) {
        engine::Object& o = marker(e, soldiers, "Soldier" + std::to_string(i + 1), plan.soldiers[i]);
        // Turns the soldier towards the player's starting point.
        o.transform().setRotation(kit::yawRotation(kit::flatDirection(plan.soldiers[i], plan.start)));
        kit::EnemySoldier& soldier = kit::buildSoldier(o);
        o.name = "Soldier" + std::to_string(i + 1);
        equipSoldier(soldier, plan.soldierDamage);
        props.enemy.push_back(soldier);
    }

    engine::Object& spawnerObject = e.createObject("Spawner", &root);
    auto& spawner = spawnerObject.addComponent<NPCSpawner>();
    spawner.maxActiveNpcs = plan.maxActiveNpcs;
    spawner.NpcsToSpawn = plan.npcsToSpawn;
    spawner.spawnDelay = plan.spawnDelay;
    for (std::size_t i = 0; i < plan.spawnVolumes.size(); ++i) {
        engine::Object& v =
            marker(e, spawnerObject, "SpawnVolume" + std::to_string(i), plan.spawnVolumes[i].center);
        auto& box = v.addComponent<engine::BoxCollider>();
        // The planned height is 0, so the box marks a flat area on the ground.
        box.shape.size = plan.spawnVolumes[i].size;
        spawner.BossspwanRadius.push_back(engine::Ref<engine::Component>(box));
    }
    // Stands at the first spawn volume's centre, or at the origin when there is none, since
    // front() on an empty vector is undefined.
    engine::Object& bossPos =
        marker(e, spawnerObject, "BossPos",
               plan.spawnVolumes.empty() ? Vector3{0, 0, 0} : plan.spawnVolumes.front().center);
    bossPos.transform().setRotation(
        kit::yawRotation(kit::flatDirection(bossPos.transform().position(), plan.start)));
    spawner.bossPos = bossPos;
    for (std::size_t i = 0; i < plan.attackingPoints.size(); ++i) {
        engine::Object& a =
            marker(e, spawnerObject, "AttackingPoint" + std::to_string(i), plan.attackingPoints[i]);
        a.tag = "empty";
        spawner.AttackingPoints.push_back(a);
    }
    for (std::size_t i = 0; i < plan.wakePoints.size(); ++i) {
        engine::Object& w = marker(e, spawnerObject, "WakePoint" + std::to_string(i), plan.wakePoints[i]);
        w.setActive(false);
        spawner.points.push_back(w);
    }
    // Spawned soldiers patrol the level's first two points until they notice the player.
    const engine::Ref<engine::Object> first =
        props.Enemies_WayPoints.empty() ? nullptr : props.Enemies_WayPoints[0];
    // With a single patrol point both waypoints are that point; with none both are null.
    const engine::Ref<engine::Object> second =
        props.Enemies_WayPoints.size() < 2 ? first : props.Enemies_WayPoints[1];
    // Copied so that the template below captures plain values and references, not the plan, which
    // it could outlive.
    const float damage = plan.soldierDamage;
    spawner.BossLevelPrefab.push_back([first, second, damage](engine::Object& o) {
        kit::EnemySoldier& soldier = kit::buildSoldier(o);
        o.name = "SpawnedSoldier";
        equipSoldier(soldier, damage);
        soldier.patrol.waypoints[0] = {first, 2.0f};
        soldier.patrol.waypoints[1] = {second, 4.0f};
    });

    engine::Object& vehicle = marker(e, root, "Vehicle", plan.vehicleSpot);
    vehicle.transform().setRotation(kit::yawRotation(plan.startFacing));
    kit::buildVehicle(vehicle);
    // Off in its own right, so activating the root does not show it; the caller gets it through
    // built.vehicle to switch on separately.
    vehicle.setActive(false);
    built.vehicle = vehicle;
    return built;
}

// [SECTION] Checking a built root

namespace {

// Depth first, including `o` itself and inactive objects; the caller filters by activity.
void collectTagged(const engine::Object& o, const std::string& tag,
                   std::vector<const engine::Object*>& found) {
    if (o.tag == tag) found.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) collectTagged(o.child(i), tag, found);
}

// Whether `o` is active whenever `root` is.
bool activeWithRoot(const engine::Object* o, const engine::Object& root) {
    // Stops before the root, whose own state is ignored because a built level is still off. If
    // `root` is not an ancestor the walk ends at null and the result is false.
    for (; o && o != &root; o = o->parent()) {
        if (!o->activeSelf()) return false;
    }
    return o == &root;
}

}  // namespace

// Reads the finished objects rather than the plan, so it also catches references lost while
// building.
std::vector<std::string> checkLevelRoot(const engine::Object& root) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& what) { problems.push_back(root.name + ": " + what); };

    const auto properties = root.getComponentsInChildren<Specifec_Levels_Properties>(true);
    const auto spawners = root.getComponentsInChildren<NPCSpawner>(true);
    if (properties.size() != 1)
        problem(std::to_string(properties.size()) + " level properties instead of one");
    if (spawners.size() != 1) problem(std::to_string(spawners.size()) + " spawners instead of one");

    std::vector<const engine::Object*> starts;
    collectTagged(root, "start", starts);
    if (std::none_of(starts.begin(), starts.end(),
                     [&](const engine::Object* s) { return activeWithRoot(s, root); }))
        problem("no start point tagged \"start\"");
    // The front() calls below need exactly one of each, so the remaining checks are skipped here.
    if (properties.size() != 1 || spawners.size() != 1) return problems;

    const Specifec_Levels_Properties& props = *properties.front();
    const NPCSpawner& spawner = *spawners.front();
    int waypoints = 0;
    for (const auto& p : props.Enemies_WayPoints) waypoints += p ? 1 : 0;
    // The second test catches empty entries: three entries with one null count as 2, which is
    // enough points but differs from the size of 3.
    if (waypoints < 2 || waypoints != props.Enemies_WayPoints.size())
        problem("fewer than two patrol points, or an empty one");
    if (props.enemy.empty()) problem("no pre-placed soldier");
    for (const auto& s : props.enemy) {
        if (!s || s->patrol.waypoints.size() < 2)
            problem("a pre-placed soldier missing, or with fewer than two waypoint slots");
    }

    int volumes = 0;
    for (const auto& v : spawner.BossspwanRadius) {
        volumes += v && (v.as<engine::BoxCollider>() || v.as<engine::SphereCollider>()) ? 1 : 0;
    }
    if (volumes < 2 || volumes != spawner.BossspwanRadius.size())
        problem("fewer than two spawn volumes, or one that is not a collider");
    // The empty test is needed because all_of is true for an empty list.
    const bool templates = !spawner.BossLevelPrefab.empty() &&
                           std::all_of(spawner.BossLevelPrefab.begin(), spawner.BossLevelPrefab.end(),
                                       [](const engine::Template& t) { return static_cast<bool>(t); });
    if (!templates) problem("no enemy template, or an empty one");
    if (!spawner.bossPos) problem("no bossPos marker");
    if (spawner.AttackingPoints.empty()) problem("no attacking point");

    const int spawnable = spawner.maxActiveNpcs >= 1 && templates ? spawner.NpcsToSpawn : 0;
    // The clamp keeps a negative spawn count from lowering the number of pre-placed soldiers.
    const int reachable = props.enemy.size() + std::max(0, spawnable);
    if (props.Total_Enemies < 1 || props.Total_Enemies > reachable) {
        problem("Total_Enemies " + std::to_string(props.Total_Enemies) + " that at most " +
                std::to_string(reachable) + " enemies can reach");
    }
    return problems;
}

}  // namespace scenes
