// Turns its object about its own axes at a steady speed, each frame, each physics step,
// or both: a display stand, a spinning pickup. The X, Y and Z turns are applied one
// after the other, in that order, not as one combined rotation.
#pragma once

#include "engine/engine.hpp"

class RotateObject : public engine::Behaviour {
public:
    bool Xaxis = false;
    bool Yaxis = false;
    bool Zaxis = false;
    bool IsInUpdate = false;
    float speed = 0;  // degrees per second
    bool IsInFixedUpdate = false;

    static void reflect(engine::TypeBuilder<RotateObject>& t);

protected:
    void onUpdate() override;
    void onFixedUpdate() override;

private:
    void turn(float seconds);
};
