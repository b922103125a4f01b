/*
 * Offsets a camera at random around the local position saved on enable, and writes that position
 * back once the countdown ends.
 */
#include "game/util/camera_shake.hpp"

void CameraShake::reflect(engine::TypeBuilder<CameraShake>& t) {
    VH_FIELD(t, camTransform);
    VH_FIELD(t, shakeDuration);
    VH_FIELD(t, shakeAmount);
    VH_FIELD(t, decreaseFactor);
}

void CameraShake::onCreate() {
    if (!camTransform) camTransform = object();
}

void CameraShake::onEnable() { originalPos = camTransform->transform().localPosition(); }

void CameraShake::onUpdate() {
    engine::Transform& cam = camTransform->transform();
    if (shakeDuration > 0) {
        // Measured from originalPos, not the last frame's place, so jolts never add up to a drift.
        cam.setLocalPosition(originalPos + jolts_.insideUnitSphere() * shakeAmount);
        shakeDuration -= engine().time().deltaTime * decreaseFactor;
    } else {
        shakeDuration = 0;
        cam.setLocalPosition(originalPos);
    }
}
