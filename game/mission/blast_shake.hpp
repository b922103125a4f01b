// The mission camera's reaction to grenades: when a grenade goes off anywhere in the fight,
// the camera's CameraShake gets a fresh shake. The kit only records its blasts, so this
// watches for one newer than the last it saw.
#pragma once

#include <algorithm>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "game/util/camera_shake.hpp"

namespace mission {

class BlastShake : public engine::Behaviour {
public:
    engine::Ref<CameraShake> shake;
    float seconds = 0.5f;

    static void reflect(engine::TypeBuilder<BlastShake>& t) {
        VH_FIELD(t, shake);
        VH_FIELD(t, seconds);
    }

protected:
    void onUpdate() override {
        // Looking the arena up walks every behaviour of the scene: once per arena, not per frame.
        if (!arena_) arena_ = &kit::Arena::of(engine());
        double newest = lastSeen_;
        for (const kit::Arena::Blast& blast : arena_->blasts()) newest = std::max(newest, blast.time);
        if (newest > lastSeen_) shake->shakeDuration = seconds;
        lastSeen_ = newest;
    }

private:
    engine::Ref<kit::Arena> arena_;
    double lastSeen_ = -1;
};

}  // namespace mission
