/*
 * Chooses one enemy for the player's aim and holds on to it. The catch methods set target_, follow
 * keeps or drops it, and aimPoint and wayToTarget only read it. lastSeen_ holds the clock time
 * from which follow measures how long the target has been lost.
 */
#include "kit/aim_assist.hpp"

#include <algorithm>

#include "kit/arena.hpp"
#include "kit/player_character.hpp"

namespace kit {

float cosDegrees(float degrees) {
    // Folded into 0..180 degrees, then a Taylor series to x^20 in double: for x up to pi
    // its error is below 1e-10, far under a float's step.
    double d = degrees < 0 ? -static_cast<double>(degrees) : static_cast<double>(degrees);
    while (d > 360.0) d -= 360.0;
    // cos(360 - d) equals cos(d), so 300 becomes 60 and x never exceeds pi.
    if (d > 180.0) d = 360.0 - d;
    const double x = d * 3.14159265358979323846 / 180.0;
    const double x2 = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 10; ++n) {
        // Each term is made from the one before: n = 1 gives -x2/2, and n = 2 multiplies that by
        // -x2/12 for x^4/24.
        term *= -x2 / static_cast<double>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return static_cast<float>(std::clamp(sum, -1.0, 1.0));
}

float AimAssist::reachFor(const PlayerCharacter& player) const {
    if (reach > 0) return reach;
    const Weapon* w = player.drawnWeapon();
    return w ? w->range : player.aimRange;
}

Combatant* AimAssist::find(Arena& arena, const PlayerCharacter& player, Vector3 way) const {
    const Vector3 unit = flatNormalized(way);
    const float range = reachFor(player);
    // The dot product of two unit ground vectors is the cosine of their angle, so the cone test
    // needs no inverse cosine. The default 30 degrees gives about 0.866.
    const float minDot = cosDegrees(coneDegrees);
    Combatant* best = nullptr;
    float bestScore = 0;
    for (Combatant* c : arena.combatants()) {
        if (c->side() != Side::Enemy || !c->isAlive()) continue;
        const float distance = flatDistance(player.position(), c->position());
        // An enemy on the player's spot has no usable direction. Passing this test also means
        // range is at least 0.01, so the division by it below is sound.
        if (distance > range || distance < 0.01f) continue;
        const Vector3 toward = flatDirection(player.position(), c->position());
        const float along = toward.x * unit.x + toward.z * unit.z;
        if (along < minDot) continue;
        // Nearest to the way first, then nearest to the player.
        const float score = (1.0f - along) * 4.0f + distance / range;
        // The lower score wins and a tie keeps the earlier combatant. With a range of 10, an enemy
        // dead ahead at 8 m scores 0.8, but one at 2 m with along = 0.9 scores 0.4 + 0.2 = 0.6 and
        // wins.
        if (best && score >= bestScore) continue;
        // The sight line last: it is the dear question.
        if (needsSight && !arena.lineOfSight(player.eye(), c->chest())) continue;
        best = c;
        bestScore = score;
    }
    return best;
}

Combatant* AimAssist::catchAlong(Arena& arena, const PlayerCharacter& player, Vector3 way, double now) {
    target_ = find(arena, player, way);
    lastSeen_ = now;
    return target_.get();
}

Combatant* AimAssist::catchNear(Arena& arena, Vector3 point, float radiusX, float radiusZ) {
    Combatant* best = nullptr;
    // Offsets are divided by the radii, so 1 is the ellipse's edge, which still counts. With radii
    // 2 and 1, an enemy 1 m off in x and 0.5 m in z gives 0.25 + 0.25 = 0.5.
    float bestDistance = 1.0f;
    const float rx = std::max(radiusX, 0.001f);
    const float rz = std::max(radiusZ, 0.001f);
    for (Combatant* c : arena.combatants()) {
        if (c->side() != Side::Enemy || !c->isAlive()) continue;
        const float dx = (c->position().x - point.x) / rx;
        const float dz = (c->position().z - point.z) / rz;
        const float d = dx * dx + dz * dz;
        if (d <= bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    target_ = best;
    return best;
}

Combatant* AimAssist::follow(Arena& arena, const PlayerCharacter& player, double now) {
    Combatant* t = target_.get();
    if (!t || !t->isAlive() || !t->inArena()) {
        target_ = nullptr;
        return nullptr;
    }
    const bool inReach = flatDistance(player.position(), t->position()) <= reachFor(player);
    // The clock mark moves only while the target is in reach and, if needed, in sight. With 0.75 s
    // allowed, a target last seen at 10.0 is still returned at 10.75 and dropped after that.
    if (inReach && (!needsSight || arena.lineOfSight(player.eye(), t->chest()))) lastSeen_ = now;
    if (now - lastSeen_ > loseSeconds) {
        target_ = nullptr;
        return nullptr;
    }
    return t;
}

Combatant* AimAssist::target() const { return target_.get(); }

Vector3 AimAssist::aimPoint(const PlayerCharacter& player, Vector3 way) const {
    if (const Combatant* t = target_.get()) {
        return targetHeight > 0 ? t->position() + Vector3{0, targetHeight, 0} : t->chest();
    }
    const Vector3 ahead = player.position() + flatNormalized(way, player.facing()) * wayMetres;
    return {ahead.x, shotHeight, ahead.z};
}

Vector3 AimAssist::wayToTarget(const PlayerCharacter& player, Vector3 fallback) const {
    const Combatant* t = target_.get();
    return t ? flatNormalized(t->position() - player.position(), fallback) : fallback;
}

}  // namespace kit
