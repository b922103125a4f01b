// Shakes a camera: while shakeDuration is above 0 the camera's local position jumps
// around where it was when the shake was enabled, by up to shakeAmount, and the duration
// runs down by the frame time times decreaseFactor; then the camera snaps back. Setting
// shakeDuration again (a blast) starts a new shake. The camera is pinned to its place
// every frame, so put this on a camera (or a camera's holder) that nothing else moves.
//
// The jolts come from a generator of the shake's own: a camera effect must not take
// numbers from the game's generator, or a grenade would change how the rest of the
// fight plays out for the same seed.
#pragma once

#include <cstdint>

#include "engine/engine.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"

class CameraShake : public engine::Behaviour {
public:
    engine::Ref<engine::Object> camTransform;  // none: this object
    float shakeDuration = 0;                   // seconds
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vector3 originalPos = engine::kVectorZero;

    static void reflect(engine::TypeBuilder<CameraShake>& t);

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    static constexpr std::uint64_t kShakeSeed = 0x5EC0DE;
    engine::Random jolts_{kShakeSeed};
};
