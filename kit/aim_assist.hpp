// Aim assist: what a thumb on a phone does for the aim and a key or a bot cannot. Given a
// ground direction (an aim key, a stick, the way to the enemy a bot hunts), it catches
// the living enemy in sight nearest that way, within a cone and the weapon's reach, and
// then follows it until it dies or has been out of sight (or out of reach) for a while.
// Given a ground point (a mouse), it catches the enemy close to it. Either way it hands
// back the target and the point to aim at; the caller passes that to
// PlayerCharacter::aimAt, so a pinned aim or a front end's own ideas stay the caller's.
//
// Both front ends and the kit's bot use it, so an aim key behaves the same everywhere.
// It asks the arena only on a catch and once per follow; nothing here allocates, and it
// uses plain arithmetic (no maths library), so a seed replays the same aim.
#pragma once

#include "engine/ref.hpp"
#include "kit/combatant.hpp"

namespace kit {

class Arena;
class PlayerCharacter;

class AimAssist {
public:
    static constexpr float kDefaultConeDegrees = 30.0f;

    // Half-angle of the cone around the way, in degrees (0..180).
    float coneDegrees = kDefaultConeDegrees;
    // How far a target may be; 0 means the drawn weapon's range (the player's aimRange
    // when unarmed).
    float reach = 0;
    // Whether a target must be in sight: to be caught, and to be kept.
    bool needsSight = true;
    // How long a target may be out of sight or reach before the aim lets it go.
    float loseSeconds = 0.75f;
    // How far ahead the aim point sits when aiming a way rather than at someone.
    float wayMetres = 6.0f;
    // The height of the aim point over open ground: the muzzle's, so shots stay level at
    // body height to the end of their range.
    float shotHeight = 1.45f;
    // The height above a target's feet to aim at; 0 aims at its chest.
    float targetHeight = 0;

    // Catches afresh along `way` (a ground direction, any length): the enemy nearest the
    // way, nearest the player among equals, becomes the target (or none does). `now` is
    // the caller's clock in seconds; follow() must be given the same one.
    Combatant* catchAlong(Arena& arena, const PlayerCharacter& player, Vector3 way, double now);
    // Catches the living enemy nearest a ground point within an ellipse of radii
    // `radiusX` and `radiusZ` metres (a front end's cells are not square), in sight or
    // not: a point put on someone is a deliberate choice. Replaces the target.
    Combatant* catchNear(Arena& arena, Vector3 point, float radiusX, float radiusZ);
    // Keeps the aim on its target; call once a frame (or a step). Lets go of a target that
    // died, left the fight, or has been out of sight or reach for loseSeconds. Returns the
    // target still held, or nullptr.
    Combatant* follow(Arena& arena, const PlayerCharacter& player, double now);
    void release() { target_ = nullptr; }

    [[nodiscard]] Combatant* target() const;
    // The point to aim at: on the target, else wayMetres along `way` at shot height.
    [[nodiscard]] Vector3 aimPoint(const PlayerCharacter& player, Vector3 way) const;
    // The ground way from the player to the target, or `fallback` without one.
    [[nodiscard]] Vector3 wayToTarget(const PlayerCharacter& player, Vector3 fallback) const;

    // The reach in force for this player (see `reach`).
    [[nodiscard]] float reachFor(const PlayerCharacter& player) const;
    // The enemy nearest `way` in the cone, reach and sight, without changing the target.
    [[nodiscard]] Combatant* find(Arena& arena, const PlayerCharacter& player, Vector3 way) const;

private:
    engine::Ref<Combatant> target_;
    double lastSeen_ = 0;
};

// cos of an angle in degrees by a fixed series: the same bits on every machine.
[[nodiscard]] float cosDegrees(float degrees);

}  // namespace kit
