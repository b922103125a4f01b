// Where an object stands, as plain numbers: its world position and its Euler angles
// (degrees, 0..360 as the transform reports them), copied from its transform at its
// creation and every frame. The menu camera carries one, so scripts and the inspector
// can follow the costume studio's camera. It runs after the behaviours created before
// it, so in the menu it shows the camera as the controller left it that frame.
#pragma once

#include "engine/engine.hpp"

namespace util {

class PoseReadout : public engine::Behaviour {
public:
    float x = 0, y = 0, z = 0;
    float pitch = 0, yaw = 0, roll = 0;

    static void reflect(engine::TypeBuilder<PoseReadout>& t) {
        VH_FIELD(t, x);
        VH_FIELD(t, y);
        VH_FIELD(t, z);
        VH_FIELD(t, pitch);
        VH_FIELD(t, yaw);
        VH_FIELD(t, roll);
    }

protected:
    void onCreate() override { read(); }
    void onUpdate() override { read(); }

private:
    void read() {
        const engine::Vector3 position = transform().position();
        const engine::Vector3 angles = transform().eulerAngles();
        x = position.x;
        y = position.y;
        z = position.z;
        pitch = angles.x;
        yaw = angles.y;
        roll = angles.z;
    }
};

}  // namespace util
