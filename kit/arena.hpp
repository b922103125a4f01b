// The battlefield of one mission scene: who is in the fight (combatants, walls, grenades,
// vehicles, registered while their objects are active), the bullets in flight, and the
// questions the characters ask about the ground (line of sight, what a ray hits, where a
// walk ends against the walls, a path around them).
//
// One Arena per scene, found with Arena::of (a scene without one gets one on an object
// named "Kit"). Bullets move in its physics step, in the order they were fired, so a seed
// replays the same fight. Walls are taken to stay where they are while registered; a
// scene that moves one calls wallsChanged().
//
// Front ends draw from the plain accessors: combatants(), walls(), grenades(), vehicles(),
// bullets() and blasts().
#pragma once

#include <vector>

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "kit/combatant.hpp"
#include "kit/navigation.hpp"

namespace kit {

class Wall;
class Grenade;
class DrivableVehicle;
class PlayerCharacter;

class Arena : public engine::Behaviour {
public:
    struct Bullet {
        Vector3 position;
        Vector3 velocity;
        Vector3 origin;
        float damage = 0;
        float rangeLeft = 0;
        Side side = Side::Player;
    };

    // What a ray or a bullet met first. An empty hit has no object.
    struct RayHit {
        engine::Object* object = nullptr;
        Combatant* combatant = nullptr;
        Wall* wall = nullptr;
        bool head = false;
        float fraction = 1;  // of the way from the start to the end
        Vector3 point = engine::kVectorZero;
    };

    struct Blast {
        Vector3 at;
        float radius = 0;
        double time = 0;  // scaled seconds since start, when it went off
    };

    // Whether the kit's characters act on their own: enemies patrol, notice, chase and
    // shoot, and automatic fire pulls the trigger. Off by default, because in a scenario
    // script nothing in the kit happens unless the script asks; the play front end, the
    // benchmarks and the kit's tests switch it on (scripts may `set Arena.autonomous`). A
    // restart of the application puts it back to off.
    [[nodiscard]] static bool autonomous() { return autonomous_; }
    static void setAutonomous(bool on);

    static Arena& of(engine::Engine& engine);

    float navCellSize = kNavCellSize;
    // How far from a wall a walking character's centre stays, for path planning.
    float navClearance = kNavClearance;

    // [SECTION] Registration (the kit's objects do this themselves)
    void add(Combatant& c);
    void remove(Combatant& c);
    void add(Wall& w);
    void remove(Wall& w);
    void add(Grenade& g);
    void remove(Grenade& g);
    void add(DrivableVehicle& v);
    void remove(DrivableVehicle& v);
    void wallsChanged() { wallsDirty_ = true; }

    // [SECTION] What is in the fight
    [[nodiscard]] const std::vector<Combatant*>& combatants() const { return combatants_; }
    [[nodiscard]] const std::vector<Wall*>& walls() const { return walls_; }
    [[nodiscard]] const std::vector<Grenade*>& grenades() const { return grenades_; }
    [[nodiscard]] const std::vector<DrivableVehicle*>& vehicles() const { return vehicles_; }
    [[nodiscard]] const std::vector<Bullet>& bullets() const { return bullets_; }
    [[nodiscard]] const std::vector<Blast>& blasts() const { return blasts_; }
    // The player character in the fight, or nullptr.
    [[nodiscard]] PlayerCharacter* player() const { return player_; }
    // The ground the walls and the fighters cover, with a margin.
    [[nodiscard]] engine::Bounds area();

    // [SECTION] Questions about the ground
    // Whether eyes at `from` see `to` (both taken at eye height) past every wall.
    [[nodiscard]] bool lineOfSight(Vector3 from, Vector3 to);
    // The first wall or combatant on the segment. A combatant of `shooter`'s side is never
    // hit; with `bullet` a dead enemy's head still counts (it takes hits until removed),
    // without it (aiming) the dead are ignored.
    [[nodiscard]] RayHit castRay(Vector3 from, Vector3 to, Side shooter, bool bullet);
    // Where the segment first enters a wall, as a fraction 0..1 of the way; nothing when
    // it meets none.
    [[nodiscard]] std::optional<float> wallEntry(Vector3 from, Vector3 to);
    // Where a ground circle moving from `from` to `to` ends, pushed out of the walls.
    [[nodiscard]] Vector3 slide(Vector3 from, Vector3 to, float radius);
    // Whether a ground circle of `radius` can move straight from `from` to `to` without
    // meeting a wall. A walker already against a wall (or heading for someone who is) may
    // touch it, but not cross it.
    [[nodiscard]] bool walkable(Vector3 from, Vector3 to, float radius);
    // A path around the walls for a walker (the map's clearance), shortened with walkable.
    bool findPath(Vector3 from, Vector3 to, std::vector<Vector3>& path);
    [[nodiscard]] NavGrid& nav();

    // [SECTION] Things that happen
    void fire(Side side, Vector3 origin, Vector3 direction, float speed, float damage, float range);
    // A grenade goes off: every combatant within `radius` (on the ground) and in sight of
    // the blast takes it (blastHit).
    void explode(Vector3 at, float radius);

    static void reflect(engine::TypeBuilder<Arena>& t);

protected:
    void onFixedUpdate() override;

private:
    void refreshWalls();
    template <class F>
    void forWallsIn(const engine::Bounds& region, F&& visit);
    void stepBullets(float dt);

    static inline bool autonomous_ = false;

    std::vector<Combatant*> combatants_;
    std::vector<Wall*> walls_;
    std::vector<Grenade*> grenades_;
    std::vector<DrivableVehicle*> vehicles_;
    PlayerCharacter* player_ = nullptr;

    std::vector<Bullet> bullets_;
    std::vector<Blast> blasts_;

    // Walls by 4 m buckets of the ground, rebuilt when the walls change.
    bool wallsDirty_ = true;
    bool navDirty_ = true;
    std::vector<OrientedBox> boxes_;  // parallel to walls_
    engine::Bounds area_;
    float bucketSize_ = 4;
    int bucketsX_ = 0, bucketsZ_ = 0;
    std::vector<int> bucketStart_, bucketWalls_;
    std::vector<std::uint32_t> wallSeen_;
    std::uint32_t seenStamp_ = 0;
    NavGrid nav_;
    std::vector<Combatant*> scratch_;
};

}  // namespace kit
