// Every reflected class of the game, in one list: scenes::registerTypes registers them
// (with the kit's own list), and the tests check the list against the classes whose
// sources describe themselves, so a new behaviour cannot be left off.
#pragma once

#include "engine/reflection.hpp"
#include "game/ads/ad_test_screen.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/main_thread_dispatcher.hpp"
#include "game/ads/network_ads_manager.hpp"
#include "game/ads/show_toast.hpp"
#include "game/app/splash.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/mode_choice.hpp"
#include "game/menu/profile_script.hpp"
#include "game/mission/auto_fire_switch.hpp"
#include "game/mission/blast_shake.hpp"
#include "game/mission/button_sound.hpp"
#include "game/mission/game_play.hpp"
#include "game/mission/npc_spawner.hpp"
#include "game/mission/results_summary.hpp"
#include "game/mission/specifec_levels_properties.hpp"
#include "game/mission/vehicle_buttons.hpp"
#include "game/stores/price_marks.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/store_script.hpp"
#include "game/stores/vehicle_store.hpp"
#include "game/util/camera_shake.hpp"
#include "game/util/circle_slider.hpp"
#include "game/util/daily_rewards_view.hpp"
#include "game/util/fade_image.hpp"
#include "game/util/integration_daily_rewards.hpp"
#include "game/util/just_rotate.hpp"
#include "game/util/look_at_obj.hpp"
#include "game/util/panel_switch.hpp"
#include "game/util/pose_readout.hpp"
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
#include "scenes/avatar_picture.hpp"

namespace scenes {

// clang-format off
using GameTypes = engine::TypeList<
    // the application and the menu
    splash, MainMenu, Level_Selection, Profile_Script, menu::ModeChoice, AvatarPicture,
    // the stores
    Store_Script, Vehicle_Store, Shop_Manager, stores::PriceMarks,
    // the wardrobe
    ShirtChanger, ShoesChanger, BottomChanger, CapChanger, GlassesChanger, GlovesChanger, PlayerCostumeHandler,
    // the ads
    AdsManager, NetworkAdsManager, MainThreadDispatcher, ShowToast, test,
    // the small behaviours
    DailyRewardsView, IntegrationDailyRewards, RotateObject, LookAtObj, CameraShake, JustRotate, CircleSlider,
    SliderRunTo1, SliderValuePass, PressedBtn, SwitchPanels, util::PanelSwitch, util::FadeImage, util::PoseReadout,
    // the mission
    GamePlay, Specifec_Levels_Properties, NPCSpawner, mission::AutoFireSwitch, mission::MissionClock,
    mission::ResultsSummary, mission::BlastShake, mission::ButtonSound, mission::VehicleButtons>;
// clang-format on

}  // namespace scenes
