/*
 * Drives an enemy from its physics step: onFixedUpdate advances a private clock, lets think pick a
 * mode about ten times a second, and in between either attacks or follows the stored path. think
 * and patrolThink turn sight of the player, time without sight and patrol slots into setMode and
 * goTo calls; goTo fills the path that followPath walks. Hits arrive through bulletHit and
 * blastHit, and takeDamage then leads to alert or to enterDeathState.
 */
#include "kit/enemy.hpp"

#include <algorithm>

#include "kit/arena.hpp"
#include "kit/event_hub.hpp"
#include "kit/player_character.hpp"

namespace kit {

namespace {

// Enemies look around ten times a second; between looks they keep doing what they
// decided, which keeps a crowd of them cheap.
constexpr float kThinkInterval = 0.1f;
constexpr float kReplanSeconds = 1.0f;
constexpr float kArrived = 0.6f;
constexpr float kBlastDamage = 100000.0f;
constexpr float kHeadMultiplier = 2.0f;

const char* modeName(Enemy::Mode m) {
    switch (m) {
        case Enemy::Mode::Patrol:
            return "Patrol";
        case Enemy::Mode::Chase:
            return "Chase";
        case Enemy::Mode::Attack:
            return "Attack";
        case Enemy::Mode::Search:
            return "Search";
        case Enemy::Mode::Dead:
            return "Dead";
    }
    return "?";
}

}  // namespace

// [SECTION] What happens to an enemy

void Enemy::enterDeathState() {
    if (dead) return;
    // Set before onDeathState runs, so a handler that deals damage or asks for death again returns
    // at once.
    dead = true;
    hp = 0;
    setMode(Mode::Dead);
    onDeathState();
}

void Enemy::reportHeadHit() { onHeadHitReport(); }

void Enemy::takeDamage(float amount, Vector3 from) {
    if (dead) return;
    const float before = hp;
    hp = std::max(0.0f, hp - amount);
    // Reports the hit points really lost: 100 damage on 30 hp raises 30.
    if (hp < before) hub().raise(FactKind::EnemyHit, before - hp);
    if (hp <= 0.0f) {
        enterDeathState();
        return;
    }
    alert(from);
}

void Enemy::alert(Vector3 from) {
    // An enemy that saw the player at its last look keeps its own plan; a shot must not send it
    // off to search.
    if (dead || seesPlayer_) return;
    lastSeen_ = from;
    lostFor_ = 0;
    setMode(Mode::Search);
    goTo(from, true);
}

void Enemy::bulletHit(const BulletHit& hit) {
    // The report comes before the damage, so on a killing headshot it runs ahead of the death
    // handling.
    if (hit.head) reportHeadHit();
    if (!dead) takeDamage(hit.head ? hit.damage * kHeadMultiplier : hit.damage, hit.origin);
}

void Enemy::blastHit(Vector3 at) { takeDamage(kBlastDamage, at); }

// [SECTION] The kit's own handling

void Enemy::kitDeathHandling() {
    collider = false;
    path_.clear();
    pathIndex_ = 0;
    if (auto* animator = getComponent<engine::Animator>()) animator->play("Death");
    if (dropTemplate) engine().instantiate(dropTemplate, position(), engine::kIdentityRotation);
    onKilled.fire(engine());
    // The method is named by a string, so renaming remove means changing this too.
    invoke("remove", removeDelay);
}

void Enemy::kitHeadHit() {
    hub().raise(FactKind::Headshot);
    hub().enemyHeadHit.fire(engine());
}

void Enemy::remove() { engine().destroy(object()); }

// [SECTION] Behaviour

void Enemy::setMode(Mode m) {
    if (mode_ == m) return;
    mode_ = m;
    state = modeName(m);
}

void Enemy::onEnable() {
    Combatant::onEnable();
    // Spread the looks of a crowd over the think interval.
    thinkLeft_ = kThinkInterval * static_cast<float>(arena().combatants().size() % 5) / 5.0f;
}

void Enemy::onFixedUpdate() {
    syncFromTransform();
    if (dead || !Arena::autonomous()) return;
    const float dt = engine().time().fixedDeltaTime;
    clock_ += dt;
    thinkLeft_ -= dt;
    if (thinkLeft_ <= 0.0f) {
        // Adding the interval instead of resetting to it carries the overshoot over, which keeps
        // the average rate: -0.01 becomes 0.09.
        thinkLeft_ += kThinkInterval;
        think();
    }
    if (mode_ == Mode::Attack) {
        // The mode can be up to one look old, so the player is checked again here.
        if (PlayerCharacter* p = arena().player(); p && p->isAlive()) attack(*p, dt);
        return;
    }
    if (mode_ == Mode::Patrol && waiting_) return;
    followPath(dt);
}

void Enemy::think() {
    seesPlayer_ = false;
    PlayerCharacter* p = arena().player();
    if (p && p->isAlive()) {
        const float d = flatDistance(position(), p->position());
        if (d <= sightRange && arena().lineOfSight(eye(), p->eye())) {
            seesPlayer_ = true;
            lastSeen_ = p->position();
            lostFor_ = 0;
            if (d <= attackRange) {
                setMode(Mode::Attack);
            } else {
                setMode(Mode::Chase);
                // While chasing, a new path is planned only if the player moved over 1.5 from the
                // planned point, a second has passed, or there is no path.
                if (flatDistance(planned_, lastSeen_) > 1.5f || clock_ >= replanAt_ || path_.empty()) {
                    goTo(lastSeen_, true);
                }
            }
            return;
        }
    }
    if (mode_ == Mode::Attack || mode_ == Mode::Chase) {
        setMode(Mode::Search);
        // Losing sight falls through into the search branch below in the same look, heading for
        // the last seen point.
        goTo(lastSeen_, true);
    }
    if (mode_ == Mode::Search) {
        lostFor_ += kThinkInterval;
        if (flatDistance(position(), lastSeen_) < kArrived * 2 || lostFor_ > giveUpSeconds || path_.empty()) {
            setMode(Mode::Patrol);
            waiting_ = false;
            // An empty path makes patrolThink plan afresh toward the current slot at the next
            // look.
            path_.clear();
        }
        return;
    }
    patrolThink();
}

int Enemy::nextSlot(int from) const {
    const int n = patrol.waypoints.size();
    // Running k up to n tries `from` itself last, so a lone destination is its own successor. With
    // n = 3 and from = 1 the order is 2, 0, 1.
    for (int k = 1; k <= n; ++k) {
        const int i = (from + k) % n;
        if (patrol.waypoints[i].destination) return i;
    }
    return -1;
}

void Enemy::patrolThink() {
    const int n = patrol.waypoints.size();
    if (n == 0) return;
    // The slot list can shrink or lose a destination between looks, so the index is checked before
    // it is used.
    if (slot_ >= n || !patrol.waypoints[slot_].destination) {
        const int next = nextSlot(std::min(slot_, n - 1));
        if (next < 0) return;  // no destinations yet: stand guard
        slot_ = next;
        waiting_ = false;
    }
    const WaypointSlot& slot = patrol.waypoints[slot_];
    if (waiting_) {
        waitLeft_ -= kThinkInterval;
        if (waitLeft_ > 0) return;
        waiting_ = false;
        const int next = nextSlot(slot_);
        if (next >= 0) slot_ = next;
        goTo(patrol.waypoints[slot_].destination->transform().position(), false);
        return;
    }
    const Vector3 target = slot.destination->transform().position();
    if (flatDistance(position(), target) < kArrived) {
        waiting_ = true;
        waitLeft_ = slot.waitTime;
        path_.clear();
        return;
    }
    // followPath leaves the points in place at the end, so the index, not emptiness, tells that
    // the path ran out short of the target. Waiting for replanAt_ limits retries to about one a
    // second.
    const bool stuck = pathIndex_ >= path_.size() && clock_ >= replanAt_;
    if (path_.empty() || stuck || flatDistance(planned_, target) > 0.5f) goTo(target, false);
}

// [SECTION] Walking

void Enemy::goTo(Vector3 target, bool run) {
    running_ = run;
    planned_ = flat(target);
    replanAt_ = clock_ + kReplanSeconds;
    pathIndex_ = 0;
    Arena& a = arena();
    // A clear straight line skips the path search; when the search fails too, the enemy still
    // heads straight for the target.
    if (a.walkable(position(), target, bodyRadius) || !a.findPath(position(), target, path_)) {
        path_.assign(1, flat(target));
    }
}

bool Enemy::followPath(float dt) {
    if (pathIndex_ >= path_.size()) return false;
    const Vector3 next = path_[pathIndex_];
    const Vector3 here = position();
    const float dist = flatDistance(here, next);
    const float step = (running_ ? runSpeed : walkSpeed) * dt;
    const Vector3 dir = flatDirection(here, next);
    // The last step covers just the remaining distance, so the enemy does not overshoot the point
    // and turn back.
    if (dist <= step) {
        walk(next - flat(here));
        ++pathIndex_;
    } else {
        walk(dir * step);
    }
    if (dir != engine::kVectorZero) turnTo(dir, dt);
    return pathIndex_ < path_.size();
}

// turnToward expects a share in 0..1, so turnRate * dt should not exceed 1. At 8 and a 0.02 s
// step, 16% of the gap closes.
void Enemy::turnTo(Vector3 direction, float dt) { face(turnToward(facing(), direction, turnRate * dt)); }

}  // namespace kit
