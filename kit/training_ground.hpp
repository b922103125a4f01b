// A small self-contained level built from the kit's prefabs: a walled square yard with a
// few cover walls, the player in one corner, soldiers (and optionally zombies) spread
// over the rest with patrol points, the kit's HUD and a vehicle. The kit's tests, its
// benchmarks and the runner's kit tests play on it; its layout is fixed, only the engine's
// seed changes how a fight goes.
#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "kit/prefabs.hpp"

namespace kit {

struct TrainingGroundOptions {
    float size = 40.0f;  // side of the yard, metres
    int soldiers = 2;
    int zombies = 0;
    bool hud = true;
    bool vehicle = false;
};

// What was built. Weak references: the dead are removed from the scene after a while.
struct TrainingGround {
    engine::Ref<PlayerCharacter> player;
    std::vector<engine::Ref<EnemySoldier>> soldiers;
    std::vector<engine::Ref<Zombie>> zombies;
    std::vector<engine::Ref<engine::Object>> waypoints;
    std::vector<engine::Ref<Wall>> walls;
    Hud hud;
    engine::Ref<DrivableVehicle> vehicle;
};

// Builds it into the engine's current scene (call it from a scene builder, or at any time
// for a scene of its own).
TrainingGround buildTrainingGround(engine::Engine& engine, const TrainingGroundOptions& options = {});

}  // namespace kit
