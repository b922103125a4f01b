// The mission's levels: 50 campaign levels and the battleground, each planned from a seed
// (a fenced yard with cover walls, a start point, patrol points, pre-placed soldiers and
// a spawner with its spawn volumes and attacking points), checked, and built as one
// inactive level root that the mission controller activates.
//
// A plan is plain data, so it can be checked before anything exists: every point lies in
// the yard, clear of the walls and reachable on foot from the start; there are at least
// two patrol points and two spawn volumes, at least one soldier; and the enemy total can
// always be reached by the pre-placed soldiers and the spawner's. The built root is
// checked again as the mission will read it (checkLevelRoot).
//
// The generator draws from its own generator seeded per level, never from the engine's,
// so level 7 is the same yard in every run and building the scene leaves the game's
// random numbers untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/math.hpp"

namespace scenes {

inline constexpr int kCampaignLevels = 50;
// The index planLevel takes for the battleground.
inline constexpr int kBattleground = -1;

struct BoxPlan {
    engine::Vector3 center = engine::kVectorZero;
    engine::Vector3 size = engine::kVectorOne;
};

struct LevelPlan {
    std::string name;
    // The fenced yard, centred on the origin.
    float width = 40;
    float depth = 40;
    // The fence's four walls first, then the cover.
    std::vector<BoxPlan> walls;
    engine::Vector3 start = engine::kVectorZero;
    engine::Vector3 startFacing = engine::kVectorForward;
    engine::Vector3 vehicleSpot = engine::kVectorZero;
    std::vector<engine::Vector3> patrolPoints;
    std::vector<engine::Vector3> soldiers;
    // Flat boxes on the ground (height 0), so spawns stand on it.
    std::vector<BoxPlan> spawnVolumes;
    std::vector<engine::Vector3> attackingPoints;
    // The spawner's points for pointsRandom; built inactive.
    std::vector<engine::Vector3> wakePoints;
    int maxActiveNpcs = 3;
    int npcsToSpawn = 5;
    float spawnDelay = 30;
    int totalEnemies = 0;
    // Per-level difficulty: the soldiers' damage per bullet.
    float soldierDamage = 7;
    engine::Color skyColor = engine::Color::kWhite;
    engine::Color equatorColor = engine::Color::kGray;
    std::string skyBox;
};

// The seed the mission scene plans level `index` (or kBattleground) with.
[[nodiscard]] std::uint64_t levelSeed(int index);

// Campaign level `index` (0 to 49) or the battleground; harder with the index.
[[nodiscard]] LevelPlan planLevel(int index, std::uint64_t seed);

// What is wrong with a plan, one line per problem; empty when it is sound.
[[nodiscard]] std::vector<std::string> checkPlan(const LevelPlan& plan);

struct BuiltLevel {
    engine::Ref<engine::Object> root;
    // The level's vehicle, inactive: shown only when the player owns it.
    engine::Ref<engine::Object> vehicle;
};

// The level root under `parent`, inactive, with the game's hooks on every soldier it
// places or spawns.
BuiltLevel buildLevel(engine::Engine& e, engine::Object* parent, const LevelPlan& plan);

// What is wrong with a built level root as the mission reads it; empty when sound.
[[nodiscard]] std::vector<std::string> checkLevelRoot(const engine::Object& root);

}  // namespace scenes
