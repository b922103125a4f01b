/*
 * Keeps the level stocked with enemies: each frame draws a random template and spawns copies in
 * random volumes until the active cap is met. Two counters steer this. spawnedNpcAmt rises here
 * and is lowered by GamePlay::CreateEnemy some time after each death, which reopens room;
 * totalspawnedNpcAmt only rises during play and ends spawning for good. The random picks that must
 * differ from an earlier one are redrawn a bounded number of times, then accepted with a log line.
 */
#include "game/mission/npc_spawner.hpp"

#include <string>

#include "engine/colliders.hpp"
#include "game/mission/bounded_draws.hpp"

namespace {

// pointsRandom only wakes a point this far from the player, so nothing appears in sight.
constexpr float kFarFromPlayer = 50.0f;
constexpr const char* kFreeAttackingPoint = "empty";

// Volumes arrive as plain components, so the collider type is found by casting; a new volume shape
// needs a branch here and in closestPointOf.
engine::Bounds boundsOf(const engine::Component& volume) {
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&volume)) return sphere->bounds();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&volume)) return box->bounds();
    throw engine::EngineError("a spawn volume must be a sphere or a box collider");
}

engine::Vector3 closestPointOf(const engine::Component& volume, engine::Vector3 point) {
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&volume))
        return sphere->closestPoint(point);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&volume)) return box->closestPoint(point);
    throw engine::EngineError("a spawn volume must be a sphere or a box collider");
}

}  // namespace

void NPCSpawner::reflect(engine::TypeBuilder<NPCSpawner>& t) {
    VH_INSTANCE(t, instance);
    VH_FIELD(t, spawnDelay);
    VH_FIELD(t, NpcsBoss);
    VH_FIELD(t, maxActiveNpcs);
    VH_FIELD(t, NpcsToSpawn);
    VH_FIELD(t, spawnedNpcAmt);
    VH_FIELD(t, totalspawnedNpcAmt);
    VH_FIELD(t, points);
    VH_FIELD(t, activePoint);
    VH_FIELD(t, tempNum);
    VH_FIELD(t, num);
    VH_FIELD(t, BossspwanRadius);
    VH_FIELD(t, bossPos);
    VH_FIELD(t, AttackingPoints);
    VH_FIELD(t, timeLeft);
    VH_FIELD(t, firstWaypoint);
    VH_FIELD(t, unlimitedSpawning);
    VH_FIELD(t, huntPlayer);
    VH_FIELD(t, pauseSpawning);
    VH_FIELD(t, BossPoints);
    VH_FIELD(t, bossActivePoint);
    VH_FIELD(t, pickups);
    VH_FIELD(t, enemies);
    VH_OP(t, pointsRandom);
    VH_OP(t, GotoHome);
}

void NPCSpawner::onStart() {
    instance = this;
    totalspawnedNpcAmt = 0;
}

// Once the total has reached NpcsToSpawn the spawner never spawns again in this mission.
void NPCSpawner::onUpdate() {
    // The total is tested between calls, not between spawns: with NpcsToSpawn 10, a total of 8 and
    // room for 4, the call still makes 4 and the total ends at 12.
    if (totalspawnedNpcAmt < NpcsToSpawn) {
        const int t = engine().random().range(0, BossLevelPrefab.size());
        bossLevelSpawn(BossLevelPrefab[t]);
    }
}

// The first enemy of a call goes to a random volume, every further one to a random volume
// other than that first one. A call stops after maxActiveNpcs spawns, however far
// spawnedNpcAmt has fallen below zero.
void NPCSpawner::bossLevelSpawn(const engine::Template& prefab) {
    engine::Random& random = engine().random();
    const int first = random.range(0, BossspwanRadius.size());
    num = first;
    // An empty template changes neither counter, so the next frame simply draws again.
    if (!prefab) return;
    // With maxActiveNpcs 5 and spawnedNpcAmt 3, two enemies are made. At -2 the call stops after
    // five, leaving 3, and the next frame's call adds the other two.
    for (int i = 0; spawnedNpcAmt != maxActiveNpcs && i < maxActiveNpcs; ++i) {
        engine().log().write("aaaa");
        const engine::Vector3 p = SelectTargetPointInSphere(*BossspwanRadius[num]);
        // bossPos is a movable marker: only its position changes here, so each enemy takes
        // whatever rotation it already has.
        bossPos->transform().setPosition(p);
        engine::Object& spawned =
            engine().instantiate(prefab, bossPos->transform().position(), bossPos->transform().rotation());
        int draws = 0;
        // Compared with the first volume, not the previous one: with three volumes and first 1,
        // the order 1, 0, 0, 2 is possible.
        do {
            num = random.range(0, BossspwanRadius.size());
        } while (num == first && ++draws < mission::kMaxDraws);
        if (num == first) {
            engine().log().write("MISSION: NPCSpawner.bossLevelSpawn: no spawn volume other than " +
                                 std::to_string(first) + " among " + std::to_string(BossspwanRadius.size()) +
                                 " after " + std::to_string(mission::kMaxDraws) + " draws; it is used again");
        }
        NpcsBoss.push_back(spawned);
        spawnedNpcAmt += 1;
        totalspawnedNpcAmt += 1;
    }
    tempNum = 0;
}

// A point of the volume's bounding box, drawn x, y, z, then pulled into the volume.
engine::Vector3 NPCSpawner::SelectTargetPointInSphere(const engine::Component& volume) {
    const engine::Bounds box = boundsOf(volume);
    engine::Random& random = engine().random();
    const float x = random.range(box.min().x, box.max().x);
    const float y = random.range(box.min().y, box.max().y);
    const float z = random.range(box.min().z, box.max().z);
    // The box's corners lie outside a sphere, so draws from there end on its surface.
    return closestPointOf(volume, {x, y, z});
}

// [SECTION] Auxiliary operations

void NPCSpawner::pointsRandom() {
    const engine::Ref<engine::Object> player = engine().findWithTag("Player");
    for (int draws = 0; draws < mission::kMaxDraws; ++draws) {
        // activePoint keeps the last draw even when no point was far enough to be activated.
        activePoint = engine().random().range(0, points.size());
        const float d =
            engine::distance(player->transform().position(), points[activePoint]->transform().position());
        if (d > kFarFromPlayer) {
            points[activePoint]->setActive(true);
            return;
        }
    }
    engine().log().write("MISSION: NPCSpawner.pointsRandom: no point farther than 50 from the player after " +
                         std::to_string(mission::kMaxDraws) + " draws; none activated");
}

engine::Object* NPCSpawner::postionforlastEnemy(int j) {
    // List order decides between free points. The tag is only read here, so repeated calls give
    // the same point until other code changes it.
    for (const auto& point : AttackingPoints) {
        if (point->tag == kFreeAttackingPoint) return point.get();
    }
    return AttackingPoints[j].get();
}

// The first argument is not used.
int NPCSpawner::GenerateRandomList(int /*min*/, int maxNum) {
    engine::Random& random = engine().random();
    int a = random.range(0, maxNum);
    engine().log().write("test " + std::to_string(a) + " temp " + std::to_string(tempNum));
    // tempNum holds the last result, but a spawn pass resets it to 0; after that, maxNum 3 gives 1
    // or 2, while maxNum 1 can only return 0 again.
    for (int draws = 0; a == tempNum; ++draws) {
        if (draws == mission::kMaxDraws) {
            engine().log().write("MISSION: NPCSpawner.GenerateRandomList: no value other than " +
                                 std::to_string(tempNum) + " in [0, " + std::to_string(maxNum) + ") after " +
                                 std::to_string(mission::kMaxDraws) + " draws; it is returned again");
            break;
        }
        a = random.range(0, maxNum);
        engine().log().write("while " + std::to_string(a));
    }
    tempNum = a;
    return a;
}

void NPCSpawner::GotoHome() { engine().loadScene(0); }
