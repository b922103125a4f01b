#include "scenes/install.hpp"

#include "engine/engine.hpp"
#include "kit/kit.hpp"
#include "platform/platform.hpp"
#include "game/ads/ad_test_screen.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/main_thread_dispatcher.hpp"
#include "game/ads/network_ads_manager.hpp"
#include "game/ads/show_toast.hpp"
#include "game/app/splash.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/profile_script.hpp"
#include "game/mission/auto_fire_switch.hpp"
#include "game/mission/game_play.hpp"
#include "game/mission/npc_spawner.hpp"
#include "game/mission/specifec_levels_properties.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/store_script.hpp"
#include "game/stores/vehicle_store.hpp"
#include "game/util/camera_shake.hpp"
#include "game/util/circle_slider.hpp"
#include "game/util/daily_rewards_view.hpp"
#include "game/util/integration_daily_rewards.hpp"
#include "game/util/just_rotate.hpp"
#include "game/util/look_at_obj.hpp"
#include "game/util/pressed_btn.hpp"
#include "game/util/rotate_object.hpp"
#include "game/util/slider_run_to1.hpp"
#include "game/util/slider_value_pass.hpp"
#include "game/util/switch_panels.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/player_costume_handler.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"
#include "scenes/ad_test_scene.hpp"
#include "scenes/avatar_picture.hpp"
#include "scenes/blast_shake.hpp"
#include "scenes/build_settings.hpp"
#include "scenes/button_sound.hpp"
#include "scenes/fade_image.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/mode_choice.hpp"
#include "scenes/panel_switch.hpp"
#include "scenes/pose_readout.hpp"
#include "scenes/price_mark.hpp"
#include "scenes/results_summary.hpp"
#include "scenes/vehicle_buttons.hpp"

namespace scenes {

void registerTypes() {
    // Each reflected game class registers here: engine::registerType<T>().
    engine::registerType<splash>();
    engine::registerType<MainMenu>();
    engine::registerType<Level_Selection>();
    engine::registerType<Profile_Script>();
    engine::registerType<Store_Script>();
    engine::registerType<Vehicle_Store>();
    engine::registerType<Shop_Manager>();
    engine::registerType<FadeImage>();
    engine::registerType<ModeChoice>();
    engine::registerType<PanelSwitch>();
    engine::registerType<mission::AutoFireSwitch>();
    engine::registerType<PoseReadout>();
    engine::registerType<MissionClock>();
    engine::registerType<ResultsSummary>();
    engine::registerType<AvatarPicture>();
    engine::registerType<ShirtChanger>();
    engine::registerType<ShoesChanger>();
    engine::registerType<BottomChanger>();
    engine::registerType<CapChanger>();
    engine::registerType<GlassesChanger>();
    engine::registerType<GlovesChanger>();
    engine::registerType<PlayerCostumeHandler>();
    engine::registerType<AdsManager>();
    engine::registerType<NetworkAdsManager>();
    engine::registerType<MainThreadDispatcher>();
    engine::registerType<ShowToast>();
    engine::registerType<test>();
    engine::registerType<DailyRewardsView>();
    engine::registerType<IntegrationDailyRewards>();
    engine::registerType<RotateObject>();
    engine::registerType<LookAtObj>();
    engine::registerType<CameraShake>();
    engine::registerType<JustRotate>();
    engine::registerType<CircleSlider>();
    engine::registerType<SliderRunTo1>();
    engine::registerType<SliderValuePass>();
    engine::registerType<PressedBtn>();
    engine::registerType<SwitchPanels>();
    engine::registerType<BlastShake>();
    engine::registerType<GamePlay>();
    engine::registerType<Specifec_Levels_Properties>();
    engine::registerType<NPCSpawner>();
    engine::registerType<ButtonSound>();
    engine::registerType<VehicleButtons>();
    engine::registerType<PriceMark>();
    kit::registerTypes();
}

void install(engine::Engine& engine, platform::Platform& platform) {
    // Each scene of the game registers here, with its builder from this folder.
    addGameScenes(engine);
    engine.addScene(kAdTestScene, -1, buildAdTest);
    platform.connect(engine);
    platform.primary.setTestIds({settings::kTestAppId, settings::kTestBannerUnitId,
                                 settings::kTestInterstitialUnitId, settings::kTestRewardedUnitId,
                                 settings::kTestSecondaryGameId});
}

}  // namespace scenes
