// The properties of one level root of the mission scene: the enemy total that decides
// completion, the per-level sky and light settings, the level's patrol points and its
// pre-placed enemy soldiers. When the level starts, every pre-placed soldier is sent to
// patrol between the same two distinct patrol points, each with its own waits.
//
// Only the level root that the mission activates comes to life, so the published
// instance is the current level's properties; the mission controller reads
// Total_Enemies through it.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "kit/enemy_soldier.hpp"

class Specifec_Levels_Properties : public engine::Behaviour {
public:
    int Total_Enemies = 0;
    engine::Color SkyColor = engine::Color::kWhite;
    engine::Color EquatorColor = engine::Color::kGray;
    // The patrol points: their objects' transforms.
    engine::Array<engine::Ref<engine::Object>> Enemies_WayPoints;
    engine::Array<engine::Ref<kit::EnemySoldier>> enemy;
    // The sky material's name, and the level's light.
    std::string SkyBox;
    engine::Ref<engine::Object> light;
    static inline engine::Ref<Specifec_Levels_Properties> instance;

    static void reflect(engine::TypeBuilder<Specifec_Levels_Properties>& t);

protected:
    void onCreate() override;
    void onStart() override;
};
