/*
 * Scans the tagged objects in the engine's order, passing over those without an enabled Camera.
 */
#include "engine/camera.hpp"

#include "engine/engine.hpp"

namespace engine {

Camera* Camera::main(const Engine& engine) {
    for (Object* o : engine.findAllWithTag("MainCamera")) {
        if (auto* camera = o->getComponent<Camera>(); camera && camera->enabled()) return camera;
    }
    return nullptr;
}

}  // namespace engine
