// What the window finds in a scene once and keeps while the scene lasts: its main camera
// (the studio's camera says how near the figure is seen) and the dressed figures it
// draws on the stage. Looking either up walks the scene, which an idle frame must not do.
//
// The cache is emptied when a scene begins. A camera that went off, or a figure that was
// destroyed, is looked for again at once.
#pragma once

#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"

namespace window {

class SceneCache {
public:
    // A new scene (or a new run): what was found is of the old one.
    void sceneBegan();

    [[nodiscard]] const engine::Camera* camera(const engine::Engine& engine);
    // The scene's roots with the character role.
    [[nodiscard]] const std::vector<engine::Ref<engine::Object>>& figures(const engine::Engine& engine);

private:
    engine::Ref<engine::Camera> camera_;
    std::vector<engine::Ref<engine::Object>> figures_;
    bool figuresFound_ = false;
};

}  // namespace window
