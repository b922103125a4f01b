// What the kit's enemies have in common (soldiers and zombies): a patrol between the
// destinations of their waypoint slots, noticing the player by distance and line of
// sight, chasing, attacking, searching where the player was last seen, and a death state
// entered once, after which the body stays (its head still takes bullets) until it is
// removed after a delay.
//
// They act only while Arena::autonomous() is on; otherwise they stand where they are and
// only what is done to them (damage, a death, a head hit) happens.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"
#include "kit/combatant.hpp"

namespace kit {

class PlayerCharacter;

// One stop of a patrol: where to walk and how long to wait there.
struct WaypointSlot {
    engine::Ref<engine::Object> destination;
    float waitTime = 0;
};

struct PatrolSettings {
    engine::Array<WaypointSlot> waypoints;
};

class Enemy : public Combatant {
public:
    enum class Mode { Patrol, Chase, Attack, Search, Dead };

    bool dead = false;
    PatrolSettings patrol;
    float sightRange = 25.0f;
    float attackRange = 18.0f;
    float walkSpeed = 2.2f;
    float runSpeed = 4.5f;
    float turnRate = 8.0f;       // share of a turn closed per second
    float removeDelay = 5.0f;    // seconds from death to removal (scaled time)
    float giveUpSeconds = 8.0f;  // searching without a sight of the player
    std::string state = "Patrol";
    // The enemy-killed event, raised by the death handling.
    engine::Event onKilled;
    // What the enemy carries, dropped where it dies; empty drops nothing.
    engine::Template dropTemplate;

    // [SECTION] What happens to an enemy
    // Enters the death state; does nothing the second time.
    void enterDeathState();
    // A player's bullet struck the head (also on a dead body).
    void reportHeadHit();
    void takeDamage(float amount, Vector3 from);
    // Someone shot at it from `from`: it goes to look.
    void alert(Vector3 from);

    // [SECTION] The kit's own handling
    // Drops the collider, stops, plays the death, drops what it carries, raises onKilled
    // and removes the enemy after removeDelay.
    void kitDeathHandling();
    // Raises the hub's enemyHeadHit, which the headshot indicator shows.
    void kitHeadHit();
    // Destroys the enemy's object (the delayed end of the death handling).
    void remove();

    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] bool seesPlayer() const { return seesPlayer_; }
    // The ground points the enemy is walking through, for front ends and tests.
    [[nodiscard]] const std::vector<Vector3>& path() const { return path_; }

    // [SECTION] Combatant
    [[nodiscard]] Side side() const override { return Side::Enemy; }
    [[nodiscard]] bool isAlive() const override { return !dead; }
    // The head takes hits until the body is removed.
    [[nodiscard]] bool headTakesHits() const override { return true; }
    void bulletHit(const BulletHit& hit) override;
    void blastHit(Vector3 at) override;

protected:
    // The two steps a kind of enemy may change: what entering the death state does (a
    // soldier runs its death hook), and a head-hit report.
    virtual void onDeathState() { kitDeathHandling(); }
    virtual void onHeadHitReport() { kitHeadHit(); }
    // One physics step of the attack on a player within attack range.
    virtual void attack(PlayerCharacter& target, float dt) = 0;

    void onEnable() override;
    void onFixedUpdate() override;

    void goTo(Vector3 target, bool run);
    // Follows the path one step; false once at its end.
    bool followPath(float dt);
    void turnTo(Vector3 direction, float dt);
    [[nodiscard]] float clock() const { return clock_; }

    template <class T>
    static void reflectEnemy(engine::TypeBuilder<T>& t) {
        reflectCombatant(t);
        VH_FIELD(t, dead);
        VH_FIELD(t, sightRange);
        VH_FIELD(t, attackRange);
        VH_FIELD(t, walkSpeed);
        VH_FIELD(t, runSpeed);
        VH_FIELD(t, turnRate);
        VH_FIELD(t, removeDelay);
        VH_FIELD(t, giveUpSeconds);
        VH_FIELD(t, state);
        VH_OP(t, enterDeathState);
        VH_OP(t, reportHeadHit);
        VH_OP(t, remove);
    }

private:
    void setMode(Mode m);
    void think();
    void patrolThink();
    [[nodiscard]] int nextSlot(int from) const;

    Mode mode_ = Mode::Patrol;
    bool seesPlayer_ = false;
    Vector3 lastSeen_ = engine::kVectorZero;
    float lostFor_ = 0;
    float thinkLeft_ = 0;
    float clock_ = 0;

    std::vector<Vector3> path_;
    std::size_t pathIndex_ = 0;
    Vector3 planned_ = engine::kVectorZero;
    float replanAt_ = 0;
    bool running_ = false;

    int slot_ = 0;
    bool waiting_ = false;
    float waitLeft_ = 0;
};

}  // namespace kit
