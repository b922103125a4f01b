/*
 * Scales speed by the step of whichever callback runs, so the frame rate does not change the turn
 * rate.
 */
#include "game/util/rotate_object.hpp"

void RotateObject::reflect(engine::TypeBuilder<RotateObject>& t) {
    VH_FIELD(t, Xaxis);
    VH_FIELD(t, Yaxis);
    VH_FIELD(t, Zaxis);
    VH_FIELD(t, IsInUpdate);
    VH_FIELD(t, speed);
    VH_FIELD(t, IsInFixedUpdate);
}

void RotateObject::onUpdate() {
    if (IsInUpdate) turn(engine().time().deltaTime);
}

// A physics step lasts the fixed step, whatever the frame took.
void RotateObject::onFixedUpdate() {
    if (IsInFixedUpdate) turn(engine().time().fixedDeltaTime);
}

// At speed 90 a 0.02 s step turns 1.8 degrees; with both flags set the two callbacks add up to
// double speed.
void RotateObject::turn(float seconds) {
    const float degrees = speed * seconds;
    if (Xaxis) transform().rotate({degrees, 0, 0});
    if (Yaxis) transform().rotate({0, degrees, 0});
    if (Zaxis) transform().rotate({0, 0, degrees});
}
