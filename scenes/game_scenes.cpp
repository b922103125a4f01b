/*
 * Pairs scene names with their builders and registers them on the engine.
 */
#include "scenes/game_scenes.hpp"

#include <string_view>
#include <utility>

#include "engine/engine.hpp"
#include "game/app/scene_table.hpp"

namespace scenes {

void addGameScenes(engine::Engine& e) {
    const std::pair<std::string_view, engine::SceneBuilder> builders[] = {
        {app::kSplashScene, buildSplash},
        {app::kMainMenuScene, buildMainMenu},
        {app::kGamePlayScene, buildGamePlay},
    };
    // The table drives the outer loop, so its order decides the registration order; a slot without
    // a matching builder adds nothing.
    for (const app::SceneSlot& slot : app::kSceneTable) {
        for (const auto& [name, build] : builders) {
            if (name == slot.name) e.addScene(slot.name, slot.buildIndex, build);
        }
    }
}

}  // namespace scenes
