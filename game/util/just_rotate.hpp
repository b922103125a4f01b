// Spins its object about its own forward (Z) axis, as a loading wheel or a shine behind
// a prize turns on screen.
#pragma once

#include "engine/engine.hpp"

class JustRotate : public engine::Behaviour {
public:
    bool canRotate = true;
    float speed = 10;  // degrees per second

    static void reflect(engine::TypeBuilder<JustRotate>& t) {
        VH_FIELD(t, canRotate);
        VH_FIELD(t, speed);
    }

protected:
    void onUpdate() override {
        if (canRotate) transform().rotate({0, 0, speed * engine().time().deltaTime});
    }
};
