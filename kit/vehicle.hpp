// A vehicle the player character can drive: it turns toward the steering direction,
// speeds up and slows down, slides along walls, and runs over the enemies it hits at
// speed. The player gets in and out with PlayerCharacter::enterVehicle / exitVehicle;
// while driving, the player's movement input steers it.
#pragma once

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "kit/geometry.hpp"

namespace kit {

class Arena;
class PlayerCharacter;

class DrivableVehicle : public engine::Behaviour {
public:
    float topSpeed = 14.0f;
    float acceleration = 10.0f;
    float turnRate = 3.0f;  // share of the turn toward the steering closed per second
    float enterRadius = 3.5f;
    float radius = 1.2f;
    // Below this speed (m/s) the vehicle pushes enemies instead of running them over.
    float runOverSpeed = 3.0f;
    float speed = 0;
    engine::Ref<PlayerCharacter> driver;

    // One physics step under the driver's steering (a ground direction, length up to 1).
    void drive(Vector3 steering, bool boost, float dt);

    [[nodiscard]] Vector3 position() const { return position_; }
    [[nodiscard]] Vector3 facing() const { return facing_; }
    [[nodiscard]] float heading() const { return headingDegrees(facing_); }

    static void reflect(engine::TypeBuilder<DrivableVehicle>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<Arena> arena_;
    Vector3 position_ = engine::kVectorZero;
    Vector3 facing_ = engine::kVectorForward;
};

}  // namespace kit
