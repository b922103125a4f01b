// The enemy spawner of a level: it keeps up to maxActiveNpcs of its own soldiers alive on
// top of the level's pre-placed ones, placing each at a random point of one of the
// level's spawn volumes, until it has spawned NpcsToSpawn in all. A live slot is freed
// by the mission controller, spawnDelay seconds after any enemy death (GamePlay's
// CreateEnemy), so deaths of pre-placed soldiers free slots too.
//
// The spawn volumes are sphere or box colliders; a flat box (height 0) keeps every spawn
// on the ground. The auxiliary operations (pointsRandom, postionforlastEnemy,
// GenerateRandomList, GotoHome) are there for scene wiring; the mission flow uses none.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"

class NPCSpawner : public engine::Behaviour {
public:
    static inline engine::Ref<NPCSpawner> instance;
    // The enemy templates; each spawn call picks one at random.
    engine::Array<engine::Template> BossLevelPrefab;
    float spawnDelay = 30.0f;
    engine::Array<engine::Ref<engine::Object>> NpcsBoss;
    int maxActiveNpcs = 3;
    int NpcsToSpawn = 5;
    int spawnedNpcAmt = 0;
    int totalspawnedNpcAmt = 0;
    engine::Array<engine::Ref<engine::Object>> points;
    int activePoint = 0;
    int tempNum = 0;
    int num = 0;
    // The spawn volumes: each a SphereCollider or a BoxCollider.
    engine::Array<engine::Ref<engine::Component>> BossspwanRadius;
    engine::Ref<engine::Object> bossPos;
    engine::Array<engine::Ref<engine::Object>> AttackingPoints;

    // Set by the scene; no operation reads them.
    engine::Template NPCPrefab;
    float timeLeft = 0;
    int firstWaypoint = 1;
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    bool pauseSpawning = false;
    engine::Array<engine::Ref<engine::Object>> BossPoints;
    int bossActivePoint = 0;
    engine::Array<engine::Ref<engine::Object>> pickups;
    engine::Array<engine::Ref<engine::Object>> enemies;

    void bossLevelSpawn(const engine::Template& prefab);
    [[nodiscard]] engine::Vector3 SelectTargetPointInSphere(const engine::Component& volume);

    // [SECTION] Auxiliary operations
    void pointsRandom();
    [[nodiscard]] engine::Object* postionforlastEnemy(int j);
    int GenerateRandomList(int min, int maxNum);
    void GotoHome();

    static void reflect(engine::TypeBuilder<NPCSpawner>& t);

protected:
    void onStart() override;
    void onUpdate() override;
};
