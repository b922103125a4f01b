// Keeps its object facing another: each frame the forward axis is turned to point at
// the target, when one is set.
#pragma once

#include "engine/engine.hpp"

class LookAtObj : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;

    static void reflect(engine::TypeBuilder<LookAtObj>& t) { VH_FIELD(t, target); }

protected:
    void onUpdate() override {
        if (engine::Object* aim = target.get()) transform().lookAt(aim->transform());
    }
};
