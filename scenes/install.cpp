/*
 * Prepares an engine for the game: registers the reflected types of game and kit, adds the scenes
 * and connects the platform services.
 */
#include "scenes/install.hpp"

#include "engine/engine.hpp"
#include "kit/kit.hpp"
#include "platform/platform.hpp"
#include "scenes/ad_test_scene.hpp"
#include "scenes/build_settings.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/game_types.hpp"

namespace scenes {

void registerTypes() {
    GameTypes::registerTypes();
    kit::registerTypes();
}

void install(engine::Engine& engine, platform::Platform& platform) {
    // Each scene of the game registers here, with its builder from this folder.
    addGameScenes(engine);
    // Added by hand with build index -1, since addGameScenes registers only scenes that have a
    // builder in its own list.
    engine.addScene(kAdTestScene, -1, buildAdTest);
    platform.connect(engine);
    platform.primary.setTestIds({settings::kTestAppId, settings::kTestBannerUnitId,
                                 settings::kTestInterstitialUnitId, settings::kTestRewardedUnitId,
                                 settings::kTestSecondaryGameId});
}

}  // namespace scenes
