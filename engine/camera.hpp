// Cameras: where a scene is looked at from. Headless, a camera is its transform and its
// lens settings; the terminal front end draws the mission from the main camera's place.
#pragma once

#include "engine/component.hpp"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The first enabled camera on an object active in the hierarchy and tagged
    // "MainCamera", or nullptr.
    static Camera* main(const Engine& engine);
};

}  // namespace engine
