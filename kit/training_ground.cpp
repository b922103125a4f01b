/*
 * Lays out a yard centred on the origin, scaled by the size option, and collects weak references
 * to what it builds. The order matters: enemy placement tests candidate spots against the walls
 * already built, and patrols refer to waypoints that must exist by then. The vehicle and the HUD
 * come last and are optional.
 */
#include "kit/training_ground.hpp"

#include <string>

namespace kit {

namespace {

constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 1.0f;

// True when a circle of radius `clearance` around p touches a wall's footprint, so a spot beside a
// wall is rejected as well as one within it.
bool insideAny(const std::vector<engine::Ref<Wall>>& walls, engine::Vector3 p, float clearance) {
    for (const auto& w : walls) {
        if (OrientedBox::of(w->box()).overlapsCircle(p, clearance)) return true;
    }
    return false;
}

}  // namespace

TrainingGround buildTrainingGround(engine::Engine& e, const TrainingGroundOptions& options) {
    TrainingGround g;
    const float s = options.size;
    const float h = s * 0.5f;
    auto& level = e.createObject("TrainingGround");
    auto wall = [&](float x, float z, float sx, float sz) {
        g.walls.emplace_back(&buildWall(e, &level, {x, kWallHeight * 0.5f, z}, {sx, kWallHeight, sz}));
    };
    // The yard's fence, then cover: a long wall across the middle and two short ones.
    wall(0, -h, s + kWallThickness, kWallThickness);
    // The extra thickness closes the corners: at size 40 this wall runs from -20.5 to 20.5,
    // reaching the outer faces of the side walls centred at -20 and 20.
    wall(0, h, s + kWallThickness, kWallThickness);
    wall(-h, 0, kWallThickness, s + kWallThickness);
    wall(h, 0, kWallThickness, s + kWallThickness);
    wall(-s * 0.1f, 0, s * 0.5f, kWallThickness);
    wall(-s * 0.25f, s * 0.3f, kWallThickness, s * 0.25f);
    wall(s * 0.25f, -s * 0.25f, kWallThickness, s * 0.25f);

    auto& start = e.createObject("Start", &level);
    start.tag = "start";
    start.transform().setPosition({-h + 3, 0, -h + 3});

    auto& playerObject = e.createObject("Player");
    g.player = &buildPlayer(playerObject);
    playerObject.transform().setPosition(start.transform().position());
    playerObject.transform().setRotation(yawRotation({1, 0, 1}));

    // Patrol points on a ring inside the fence; each enemy walks between two of them.
    const engine::Vector3 ring[] = {
        {h - 4, 0, h - 4}, {-h + 5, 0, h - 4}, {h - 4, 0, -h + 6}, {0, 0, h * 0.5f}, {h * 0.5f, 0, 2}};
    for (int i = 0; i < 5; ++i) {
        auto& p = e.createObject("Waypoint" + std::to_string(i), &level);
        p.transform().setPosition(ring[i]);
        g.waypoints.emplace_back(p);
    }

    // Enemies on a grid over the far three quarters of the yard, never inside a wall.
    const int total = options.soldiers + options.zombies;
    const int columns = 4;
    int placed = 0;
    // Tries at most eight spots per enemy, so a crowded yard ends up with fewer enemies instead of
    // looping forever.
    for (int k = 0; placed < total && k < total * 8; ++k) {
        // At size 40 the four columns stand at x = -14, -4, 6 and 16, and the rows start at z = 16
        // and step back by 3.5.
        const float x = -h + 6 + static_cast<float>(k % columns) * ((s - 10) / (columns - 1));
        const float z =
            h - 4 - static_cast<float>(k / columns) * 3.5f;  // NOLINT(bugprone-integer-division): the row
        const engine::Vector3 at{x, 0, z};
        // A rejected spot advances k but not `placed`, so enemy names and waypoint pairs have no
        // gaps.
        if (z < -h + 3 || insideAny(g.walls, at, 1.0f)) continue;
        auto& o = e.createObject("Enemy" + std::to_string(placed), &level);
        o.transform().setPosition(at);
        o.transform().setRotation(yawRotation({0, 0, -1}));
        Enemy* enemy = nullptr;
        if (placed < options.soldiers) {
            EnemySoldier& soldier = buildSoldier(o);
            g.soldiers.emplace_back(soldier);
            enemy = &soldier;
        } else {
            Zombie& zombie = buildZombie(o);
            g.zombies.emplace_back(zombie);
            enemy = &zombie;
        }
        // The offset of 2 among five points keeps the pair distinct: enemy 4 gets waypoints 4 and
        // 1.
        enemy->patrol.waypoints[0] = {g.waypoints[static_cast<std::size_t>(placed % 5)], 2.0f};
        enemy->patrol.waypoints[1] = {g.waypoints[static_cast<std::size_t>((placed + 2) % 5)], 3.0f};
        ++placed;
    }

    if (options.vehicle) {
        auto& v = e.createObject("Vehicle");
        // Positioned before building, because the vehicle copies its transform when enabled and
        // drives from that copy.
        v.transform().setPosition({-h + 3, 0, -h + 8});
        g.vehicle = &buildVehicle(v);
    }
    if (options.hud) {
        auto& canvas = e.createObject("PlayerCanvas");
        canvas.addComponent<engine::Canvas>();
        g.hud = buildHud(e, canvas);
    }
    return g;
}

}  // namespace kit
