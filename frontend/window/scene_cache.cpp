/*
 * Holds the camera and figures through refs between frames, and searches the engine again only
 * when what it holds no longer serves.
 */
#include "frontend/window/scene_cache.hpp"

#include <algorithm>

#include "engine/widgets.hpp"

namespace window {

void SceneCache::sceneBegan() {
    camera_ = {};
    figures_.clear();
    figuresFound_ = false;
}

const engine::Camera* SceneCache::camera(const engine::Engine& engine) {
    const engine::Camera* cam = camera_.get();
    // With no main camera found, the ref stays empty and the next call searches again.
    if (!cam || !cam->enabled()) {
        cam = engine::Camera::main(engine);
        camera_ = engine::Ref<engine::Camera>(const_cast<engine::Camera*>(cam));
    }
    return cam;
}

const std::vector<engine::Ref<engine::Object>>& SceneCache::figures(const engine::Engine& engine) {
    const bool gone = std::any_of(figures_.begin(), figures_.end(), [](const auto& f) { return !f; });
    if (figuresFound_ && !gone) return figures_;
    figures_.clear();
    // Set even if no root matches, so a scene without figures is walked once; figures added later
    // wait for the next walk.
    figuresFound_ = true;
    for (engine::Object* root : engine.roots()) {
        const auto* layout = root->getComponent<engine::Layout>();
        if (layout && layout->roles.has(engine::Role::Character)) figures_.emplace_back(root);
    }
    return figures_;
}

}  // namespace window
