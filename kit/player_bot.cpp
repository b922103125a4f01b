/*
 * Plays the player character through its movement, aim, trigger and weapon methods. onFixedUpdate
 * advances a private clock and about ten times a second runs think, which sees to the weapon,
 * picks an enemy and chooses between shooting from the spot and walking a path. The choice is kept
 * in engaging_, path_ and pathIndex_, and the steps between two thoughts carry it out. Deadlines
 * are values of clock_, which stands still while the player is dead or out of the arena.
 */
#include "kit/player_bot.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/enemy.hpp"
#include "kit/kit_objects.hpp"
#include "kit/player_character.hpp"

namespace kit {

namespace {

constexpr float kThinkInterval = 0.1f;
constexpr float kReplanSeconds = 1.5f;
// Head-high aim: most shots land on the chest, the high ones on the head.
constexpr float kAimHeight = 1.45f;
// A visible enemy this much nearer than the hunted one takes its place.
constexpr float kSwitchGain = 6.0f;
// Distance and penalties add up to one score, so an unseen enemy 10 away counts as 25 and loses to
// a seen one at 24.
constexpr float kNotSeenPenalty = 15.0f;
constexpr float kStuckSeconds = 1.0f;
constexpr float kRefusedSeconds = 10.0f;
// An enemy hunted this long without a sight of it may be out of reach (in a gap too
// narrow for the map): hunt the others for a while.
constexpr float kUnseenGiveUp = 30.0f;
constexpr float kShunSeconds = 30.0f;
constexpr float kShunPenalty = 1000.0f;

}  // namespace

void PlayerBot::onEnable() {
    aim_.targetHeight = kAimHeight;
    aim_.release();
    if (!player) player = getComponent<PlayerCharacter>();
    if (!player) player = findExisting<PlayerCharacter>(engine());
    path_.clear();
    stuckCount_ = 0;
    progressAt_ = clock_;
    if (PlayerCharacter* p = player.get()) {
        p->releaseAim();
        progressFrom_ = p->position();
    }
}

void PlayerBot::onDisable() { letGo(); }

void PlayerBot::letGo() {
    if (PlayerCharacter* p = player.get()) {
        p->setMoveInput(engine::kVectorZero);
        p->setTrigger(false);
        p->setRunning(false);
    }
}

void PlayerBot::onFixedUpdate() {
    PlayerCharacter* p = player.get();
    if (!p || !p->alive || !p->inArena()) return;
    const float dt = engine().time().fixedDeltaTime;
    clock_ += dt;
    thinkLeft_ -= dt;
    if (thinkLeft_ <= 0) {
        // Adding the interval instead of setting it keeps this step's overshoot, so thoughts
        // average ten a second even when the step does not divide 0.1.
        thinkLeft_ += kThinkInterval;
        think(*p);
    }
    if (engaging_) {
        // Between two thoughts the aim stays on the target as it moves.
        if (aim_.follow(p->arena(), *p, clock_)) p->aimAt(aim_.aimPoint(*p, p->facing()));
        return;
    }
    if (clock_ < nudgeUntil_) {
        p->setMoveInput(nudge_);
        return;
    }
    // Walk the path; the aim leads the way so the player faces where it goes.
    while (pathIndex_ < path_.size() && flatDistance(p->position(), path_[pathIndex_]) < 0.4f) ++pathIndex_;
    if (pathIndex_ >= path_.size()) {
        p->setMoveInput(engine::kVectorZero);
        return;
    }
    const Vector3 next = path_[pathIndex_];
    p->setMoveInput(flatDirection(p->position(), next));
    p->aimAt(next + Vector3{0, kAimHeight, 0});
}

void PlayerBot::think(PlayerCharacter& p) {
    if (p.driving) p.exitVehicle();
    manageWeapon(p);
    Enemy* enemy = pickTarget(p);
    if (!enemy || target.get() != &enemy->object()) unseenFor_ = 0;
    target = enemy ? &enemy->object() : nullptr;
    if (!enemy) {
        engaging_ = false;
        aim_.release();
        path_.clear();
        p.setTrigger(false);
        p.setMoveInput(engine::kVectorZero);
        return;
    }
    Arena& arena = p.arena();
    const float distance = flatDistance(p.position(), enemy->position());
    const bool visible = arena.lineOfSight(p.eye(), enemy->eye());
    const Weapon* w = p.drawnWeapon();
    const float reach = (w ? w->range : 10.0f) * engageShare;
    const Vector3 aim = enemy->position() + Vector3{0, kAimHeight, 0};
    // Seen over a low wall is not yet in the line of fire.
    const bool shootable = visible && distance <= reach && !arena.wallEntry(p.muzzle(), aim);
    if (shootable) {
        engaging_ = true;
        path_.clear();
        p.setRunning(false);
        p.setMoveInput(engine::kVectorZero);
        Combatant* held = aim_.follow(arena, p, clock_);
        if (held != enemy) held = aim_.catchAlong(arena, p, enemy->position() - p.position(), clock_);
        p.aimAt(held ? aim_.aimPoint(p, p.facing()) : aim);
        p.setTrigger(true);
        // Standing still to shoot must not count as being stuck once the walk resumes.
        progressFrom_ = p.position();
        progressAt_ = clock_;
        return;
    }
    engaging_ = false;
    aim_.release();
    p.setTrigger(false);
    p.setRunning(!visible && distance > runBeyond);
    unseenFor_ = visible ? 0 : unseenFor_ + kThinkInterval;
    if (unseenFor_ >= kUnseenGiveUp) {
        shunned_ = target;
        shunnedUntil_ = clock_ + kShunSeconds;
        unseenFor_ = 0;
        path_.clear();
        return;
    }

    // Not getting anywhere: plan again, and after a few tries step aside at random.
    if (!path_.empty() && clock_ - progressAt_ >= kStuckSeconds) {
        // Less than 0.3 covered in a second is a failed try. The first two only drop the path,
        // which makes the check below plan at once; the third in a row also sets a random
        // half-second sidestep.
        if (flatDistance(progressFrom_, p.position()) < 0.3f) {
            if (++stuckCount_ >= 3) {
                stuckCount_ = 0;
                engine::Random& random = engine().random();
                nudge_ = flatNormalized(Vector3{random.range(-1.0f, 1.0f), 0, random.range(-1.0f, 1.0f)});
                nudgeUntil_ = clock_ + 0.5f;
            }
            path_.clear();
        } else {
            stuckCount_ = 0;
        }
        progressFrom_ = p.position();
        progressAt_ = clock_;
    }
    if (path_.empty() || pathIndex_ >= path_.size() || clock_ >= replanAt_ ||
        flatDistance(planned_, enemy->position()) > 2.0f) {
        planned_ = flat(enemy->position());
        replanAt_ = clock_ + kReplanSeconds;
        pathIndex_ = 0;
        // A straight walk needs no search, so findPath runs only when walkable says no. If it
        // fails too, the path is still one point, the enemy's place: the bot presses toward it and
        // the stuck check above takes over.
        if (arena.walkable(p.position(), planned_, p.bodyRadius) ||
            !arena.findPath(p.position(), planned_, path_)) {
            path_.assign(1, planned_);
        }
    }
}

// The living enemy with the lowest score wins, but the current one is kept while within
// kSwitchGain of it, so the bot does not waver. If the hunted enemy is unseen at 18 it scores 33:
// against a seen one at 30 the limit is 36 and the hunt goes on, against one at 26 it is 32 and
// the bot switches. Null when none is alive.
Enemy* PlayerBot::pickTarget(PlayerCharacter& p) {
    Arena& arena = p.arena();
    Enemy* current = nullptr;
    if (engine::Object* o = target.get()) {
        if (auto* e = o->getComponent<Enemy>(); e && e->isAlive() && e->inArena()) current = e;
    }
    Enemy* best = nullptr;
    float bestScore = 0;
    for (Combatant* c : arena.combatants()) {
        auto* e = dynamic_cast<Enemy*>(c);
        if (!e || !e->isAlive()) continue;
        const float d = flatDistance(p.position(), e->position());
        // Sight lines are dear; only the near ones are worth asking about.
        const bool seen = d <= 40.0f && arena.lineOfSight(p.eye(), e->eye());
        const bool shunned = clock_ < shunnedUntil_ && shunned_.get() == &e->object();
        const float score = d + (seen ? 0.0f : kNotSeenPenalty) + (shunned ? kShunPenalty : 0.0f);
        if (!best || score < bestScore) {
            best = e;
            bestScore = score;
        }
    }
    if (current && best != current && !(clock_ < shunnedUntil_ && shunned_.get() == &current->object())) {
        const float d = flatDistance(p.position(), current->position());
        const bool seen = arena.lineOfSight(p.eye(), current->eye());
        if (d + (seen ? 0.0f : kNotSeenPenalty) <= bestScore + kSwitchGain) return current;
    }
    return best;
}

void PlayerBot::manageWeapon(PlayerCharacter& p) {
    if (p.swapping || p.reloading || p.throwing) return;
    const Weapon* w = p.drawnWeapon();
    if (!w || p.unarmed || w->totalBullets() == 0) {
        // At most as many slots are tried as refusedUntil_ has entries. The search starts after
        // the drawn weapon: with three slots and slot 1 drawn, the order is 2, 0, 1. Without slots
        // the loop never runs, so there is no remainder by zero.
        const int n = std::min(p.weapons.size(), static_cast<int>(refusedUntil_.size()));
        const int from = std::max(p.currentWeapon, 0);
        for (int k = 0; k < n; ++k) {
            const int i = (from + k + (w ? 1 : 0)) % n;
            const Weapon* candidate = p.weapons[i].get();
            if (!candidate || candidate->totalBullets() == 0 ||
                refusedUntil_[static_cast<std::size_t>(i)] > clock_)
                continue;
            p.swapWeapon(i);
            // A refusal shows only in currentWeapon not changing. The slot is then left alone for
            // ten seconds, so the hook is not asked again at each thought.
            if (p.currentWeapon == i && !p.unarmed) return;
            refusedUntil_[static_cast<std::size_t>(i)] = clock_ + kRefusedSeconds;
        }
        return;
    }
    // Out of a fight it tops up below a third of the magazine: of 30 bullets, 9 reload (27 < 30)
    // and 10 do not. engaging_ is still the previous thought's answer here.
    if (w->magazineBullets == 0 || (!engaging_ && w->magazineBullets * 3 < w->magazineSize)) p.reload();
}

void PlayerBot::reflect(engine::TypeBuilder<PlayerBot>& t) {
    VH_FIELD(t, player);
    VH_FIELD(t, target);
    VH_FIELD(t, engageShare);
    VH_FIELD(t, runBeyond);
}

}  // namespace kit
