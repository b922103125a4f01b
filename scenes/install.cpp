#include "scenes/install.hpp"

#include "engine/engine.hpp"
#include "platform/platform.hpp"
#include "game/app/splash.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/profile_script.hpp"
#include "scenes/fade_image.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/mode_choice.hpp"
#include "scenes/panel_switch.hpp"
#include "game/ads/ad_test_screen.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/main_thread_dispatcher.hpp"
#include "game/ads/network_ads_manager.hpp"
#include "game/ads/show_toast.hpp"
#include "scenes/ad_test_scene.hpp"
#include "scenes/build_settings.hpp"

namespace scenes {

void registerTypes() {
    // Each reflected game class registers here: engine::registerType<T>().
    engine::registerType<splash>();
    engine::registerType<MainMenu>();
    engine::registerType<Level_Selection>();
    engine::registerType<Profile_Script>();
    engine::registerType<FadeImage>();
    engine::registerType<ModeChoice>();
    engine::registerType<PanelSwitch>();
    engine::registerType<AdsManager>();
    engine::registerType<NetworkAdsManager>();
    engine::registerType<MainThreadDispatcher>();
    engine::registerType<ShowToast>();
    engine::registerType<test>();
}

void install(engine::Engine& engine, platform::Platform& platform) {
    // Each scene of the game registers here, with its builder from this folder.
    addGameScenes(engine);
    engine.addScene(kAdTestScene, -1, buildAdTest);
    platform.connect(engine);
    platform.primary.setTestIds({settings::kTestAppId, settings::kTestBannerUnitId, settings::kTestInterstitialUnitId,
                                 settings::kTestRewardedUnitId, settings::kTestSecondaryGameId});
}

}  // namespace scenes
