// "MainMenu": the main screen and every panel of the menu, bound by name to MainMenu's
// handlers. Panels are laid out on the 160 x 90 landscape grid; the panels that other
// screens fill (gun store, shop, costume studio, vehicle store) exist as the objects
// MainMenu switches, with their titles and the controls of the menu's own flow.
#include <string>

#include "engine/audio_source.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "game/ads/main_thread_dispatcher.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/profile_script.hpp"
#include "scenes/build_settings.hpp"
#include "scenes/fade_image.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/mode_choice.hpp"
#include "scenes/panel_switch.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

namespace {

constexpr int kLevelCount = 50;
constexpr int kAvatarCount = 6;
constexpr int kNameLimit = 20;

std::string avatarSprite(int i) { return "avatar_" + std::to_string(i); }

// [SECTION] The main screen

// Returns the play button, which the mode choice completes.
engine::Button& buildMainScreen(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& screen = placed(e, &canvas, "MainScreen", kFullScreen, "Main screen");
    screen.addComponent<engine::Animator>().play("Enter");
    menu.mainPanel = screen;

    engine::Button& profile = button(e, screen, "ProfileButton", {2, 2, 46, 14}, "Profile");
    profile.onClick.bind(menu, "OnProfileButtonClick");
    menu.PlayerImg = image(e, profile.object(), "Avatar", {1, 1, 12, 12}, avatarSprite(0));
    menu.PlayerName = text(e, profile.object(), "PlayerName", {15, 3, 30, 8}, "");

    engine::Object& cash = placed(e, &screen, "CashCounter", {84, 3, 28, 8}, "Cash");
    image(e, cash, "Icon", {0, 0, 8, 8}, "cash_icon");
    menu.cashTxt.push_back(text(e, cash, "CashText", {9, 0, 19, 8}, "0"));
    engine::Object& gems = placed(e, &screen, "GemCounter", {114, 3, 28, 8}, "Gems");
    image(e, gems, "Icon", {0, 0, 8, 8}, "gem_icon");
    menu.GemTxt.push_back(text(e, gems, "GemText", {9, 0, 19, 8}, "0"));

    button(e, screen, "SettingsButton", {146, 2, 12, 10}, "Settings").onClick.bind(menu, "OnSettingBtnClick");

    button(e, screen, "MoreGamesButton", {2, 24, 26, 10}, "More Games").onClick.bind(menu, "MoreGames");
    button(e, screen, "RateUsButton", {2, 36, 26, 10}, "Rate Us").onClick.bind(menu, "RateUs");
    button(e, screen, "ShareButton", {2, 48, 26, 10}, "Share").onClick.bind(menu, "Share");
    button(e, screen, "QuitButton", {2, 60, 26, 10}, "Quit").onClick.bind(menu, "OnQuitBtnClick");

    engine::Object& promo = placed(e, &screen, "OurGames", {132, 20, 26, 52}, "Our other games");
    button(e, promo, "TankButton", {0, 4, 26, 10}, "Tank").onClick.bind(menu, "AD_Tank");
    button(e, promo, "RobotButton", {0, 16, 26, 10}, "Robot").onClick.bind(menu, "AD_Robot");
    button(e, promo, "SniperButton", {0, 28, 26, 10}, "Sniper").onClick.bind(menu, "AD_Sniper");
    button(e, promo, "FpsButton", {0, 40, 26, 10}, "FPS").onClick.bind(menu, "AD_FPS");

    engine::Button& play = button(e, screen, "PlayButton", {60, 74, 40, 13}, "Play");
    play.onClick.bind(menu, "OnPlayBtnClick");

    engine::Object& popup = panel(e, &screen, "MainPopup", {40, 22, 80, 40}, "Pop-up", false);
    text(e, popup, "Message", {5, 5, 70, 16},
         "Your squad is ready whenever you are. Press Play to pick a mission.");
    auto& popupSwitch = popup.addComponent<PanelSwitch>();
    popupSwitch.target = popup;
    button(e, popup, "OkButton", {28, 27, 24, 9}, "OK").onClick.bind(popupSwitch, "Hide");
    menu.MainPopup = popup;
    return play;
}

void buildModeChoice(engine::Engine& e, engine::Object& canvas, MainMenu& menu, engine::Button& play) {
    engine::Object& choice = panel(e, &canvas, "ModeChoice", {20, 15, 120, 60}, "Choose a mode", false);
    auto& modeChoice = choice.addComponent<ModeChoice>();
    text(e, choice, "Title", {5, 3, 110, 8}, "Choose a mode");

    engine::Button& campaign = button(e, choice, "CampaignButton", {8, 16, 50, 24}, "Campaign");
    campaign.onClick.bind(menu, "SelectMode1");
    campaign.onClick.bind(modeChoice, "Hide");
    engine::Button& battle = button(e, choice, "BattlegroundButton", {62, 16, 50, 24}, "Battleground");
    battle.onClick.bind(menu, "SelectMode2");
    battle.onClick.bind(modeChoice, "Hide");
    engine::Button& back = button(e, choice, "BackButton", {8, 46, 30, 10}, "Back");
    back.onClick.bind(menu, "BackFromMode");
    back.onClick.bind(modeChoice, "Hide");
    engine::Button& next = button(e, choice, "NextButton", {82, 46, 30, 10}, "Next");
    next.onClick.bind(menu, "ModeNextBtnClick");
    next.onClick.bind(modeChoice, "HideIfModeChosen");

    // The play button hides the menu's panels first, then shows the choice.
    play.onClick.bind(modeChoice, "Show");
}

// [SECTION] Settings and the exit dialog

void buildSettings(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& settings = panel(e, &canvas, "SettingsPanel", {30, 12, 100, 66}, "Settings", false);
    menu.settingPanel = settings;
    text(e, settings, "Title", {5, 3, 90, 8}, "Settings");

    engine::Object& sound = placed(e, &settings, "SoundToggle", {5, 15, 90, 10}, "Sound");
    auto& toggle = sound.addComponent<engine::Toggle>();
    toggle.setIsOnWithoutNotify(true);
    toggle.onValueChanged.bind(menu, "Sound_On_Off");

    text(e, settings, "QualityTitle", {5, 28, 90, 6}, "Graphics quality");
    const char* qualities[] = {"Low", "Medium", "High"};
    for (int level = 0; level < 3; ++level) {
        const Rect rect{5 + 31.0f * static_cast<float>(level), 36, 28, 10};
        engine::Button& choose =
            button(e, settings, std::string("Quality") + qualities[level], rect, qualities[level]);
        choose.onClick.bind(menu, "SetQualityLevel", level);
        menu.QuallityLabels.push_back(
            image(e, choose.object(), "Selected", {22, 1, 5, 8}, "tick", false).object());
    }

    button(e, settings, "BackButton", {35, 52, 30, 10}, "Back").onClick.bind(menu, "BackFromSettings");
}

void buildExitDialog(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& exit = panel(e, &canvas, "ExitPanel", {40, 25, 80, 40}, "Quit the game?", false);
    menu.exitPanel = exit;
    text(e, exit, "Question", {5, 5, 70, 12}, "Do you really want to leave the game?");
    button(e, exit, "NoButton", {6, 25, 30, 10}, "No").onClick.bind(menu, "NotExit");
    button(e, exit, "YesButton", {44, 25, 30, 10}, "Yes").onClick.bind(menu, "OnExit");
}

// [SECTION] The road to the mission: level selection, gun store, loading

void buildLevels(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& levels = panel(e, &canvas, "LevelsPanel", kFullScreen, "Select a level", false);
    menu.levelsPanel = levels;
    auto& selection = levels.addComponent<Level_Selection>();
    text(e, levels, "Title", {5, 2, 150, 8}, "Select a level");

    // Ten columns by five rows; lock i covers button i + 1, so the first level has none.
    for (int i = 0; i < kLevelCount; ++i) {
        const Rect rect{8 + 14.0f * static_cast<float>(i % 10), 13 + 12.0f * static_cast<float>(i / 10), 12,
                        10};
        engine::Button& level =
            button(e, levels, "Level" + std::to_string(i + 1), rect, std::to_string(i + 1));
        level.onClick.bind(menu, "SelectLevel", i);
        selection.levels.push_back(level.object());
        if (i > 0)
            selection.lockedImg.push_back(image(e, level.object(), "Lock", {0, 0, 12, 10}, "lock").object());
        selection.shines.push_back(
            image(e, level.object(), "Shine", {0, 0, 12, 10}, "shine", false).object());
    }

    button(e, levels, "BackButton", {5, 77, 30, 10}, "Back").onClick.bind(menu, "BackFromLevels");
    engine::Button& next = button(e, levels, "NextButton", {125, 77, 30, 10}, "Next");
    next.onClick.bind(menu, "OnLevelNextBtnClick");
    selection.nextBtn = next;
}

void buildGunStore(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& store = panel(e, &canvas, "GunStorePanel", kFullScreen, "Gun store", false);
    menu.storePanel = store;
    text(e, store, "Title", {5, 2, 150, 8}, "Gun store");
    button(e, store, "BackButton", {5, 77, 30, 10}, "Back").onClick.bind(menu, "BackFromStore");
    button(e, store, "StartButton", {125, 77, 30, 10}, "Start").onClick.bind(menu, "OnStorePlayBtnClick");
}

void buildLoading(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& loading = panel(e, &canvas, "LoadingPanel", kFullScreen, "Loading", false);
    menu.loadingPanel = loading;
    text(e, loading, "LoadingText", {60, 62, 40, 6}, "Loading...");
    engine::Image& bar = image(e, loading, "LoadingBar", {30, 70, 100, 5}, "loading_bar");
    bar.setFillAmount(0);
    menu.loadingImg = bar;
}

// [SECTION] Profile

void buildProfile(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& profile = panel(e, &canvas, "ProfilePanel", kFullScreen, "Profile", false);
    menu.ProfilePanel = profile;
    auto& script = profile.addComponent<Profile_Script>();
    text(e, profile, "Title", {5, 2, 150, 8}, "Profile");

    script.SelectedImg = image(e, profile, "SelectedAvatar", {10, 14, 40, 40}, avatarSprite(0));
    text(e, profile, "NameLabel", {60, 14, 40, 6}, "Your name");
    engine::Object& name = placed(e, &profile, "NameField", {60, 21, 90, 10}, "Name");
    auto& field = name.addComponent<engine::InputField>();
    field.characterLimit = kNameLimit;
    script.Inpt = field;

    for (int i = 0; i < kAvatarCount; ++i) {
        const Rect rect{60 + 15.0f * static_cast<float>(i), 36, 13, 13};
        engine::Button& pick =
            button(e, profile, "Avatar" + std::to_string(i), rect, "Avatar " + std::to_string(i + 1));
        pick.object().getComponent<engine::Image>()->sprite = avatarSprite(i);
        pick.onClick.bind(script, "SelectAvatar", i);
        script.ShineImgs.push_back(image(e, pick.object(), "Shine", {0, 0, 13, 13}, "shine", false).object());
        script.Avatars.push_back(avatarSprite(i));
        menu.avatars.push_back(avatarSprite(i));
    }

    // Save confirms the name and returns; Back returns without saving it.
    engine::Button& save = button(e, profile, "SaveButton", {120, 77, 35, 10}, "Save");
    save.onClick.bind(script, "SaveData");
    save.onClick.bind(menu, "BackFromProfile");
    button(e, profile, "BackButton", {5, 77, 30, 10}, "Back").onClick.bind(menu, "BackFromProfile");
}

// [SECTION] Screens other parts of the menu fill

void buildOtherPanels(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& shop = panel(e, &canvas, "ShopPanel", kFullScreen, "Shop", false);
    text(e, shop, "Title", {5, 2, 150, 8}, "Shop");
    menu.ShopPanel = shop;

    engine::Object& studio = panel(e, &canvas, "CostumeStudio", kFullScreen, "Costume studio", false);
    text(e, studio, "Title", {5, 2, 150, 8}, "Costume studio");
    menu.MainCostumePanel = studio;
    const Rect kind{100, 12, 58, 70};
    menu.ShirtsPanel = panel(e, &studio, "ShirtsPanel", kind, "Shirts", false);
    menu.BottomsPanel = panel(e, &studio, "BottomsPanel", kind, "Bottoms", false);
    menu.ShoesPanel = panel(e, &studio, "ShoesPanel", kind, "Shoes", false);
    menu.GlassesPanel = panel(e, &studio, "GlassesPanel", kind, "Glasses", false);
    menu.HatsPanel = panel(e, &studio, "HatsPanel", kind, "Caps", false);
    menu.GlovesPanel = panel(e, &studio, "GlovesPanel", kind, "Gloves", false);

    engine::Object& vehicles = panel(e, &canvas, "VehicleStorePanel", kFullScreen, "Vehicle store", false);
    text(e, vehicles, "Title", {5, 2, 150, 8}, "Vehicle store");
    menu.Vehicle_Selection_Panel = vehicles;
}

}  // namespace

void buildMainMenu(engine::Engine& e) {
    engine::Object& controller = e.createObject("MainMenu");
    auto& menu = controller.addComponent<MainMenu>();
    auto& clickSource = controller.addComponent<engine::AudioSource>();
    menu.ClickBtnSource = clickSource;
    menu.clip = "click";
    menu.developerPageUrl = settings::kDeveloperPageUrl;
    menu.storePageUrl = settings::kStorePageUrl;
    menu.tankUrl = settings::kTankUrl;
    menu.robotUrl = settings::kRobotUrl;
    menu.sniperUrl = settings::kSniperUrl;
    menu.fpsUrl = settings::kFpsUrl;

    engine::Object& camera = e.createObject("MainCamera");
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    camera.transform().setPosition({0, 1.6f, -4});
    menu.MainCam = camera;
    engine::Object& home = e.createObject("DefaultCamPos");
    home.transform().setPosition({0, 1.6f, -4});
    menu.DefaultCamPos = home;

    // The character models stand in the world, in front of the camera.
    menu.Player = placed(e, nullptr, "Player", {62, 24, 36, 46}, "Player");
    menu.CostumePlayer = placed(e, nullptr, "CostumePlayer", {40, 18, 40, 56}, "Costume model", false);

    engine::Object& canvas = placed(e, nullptr, "Canvas", kFullScreen, "Main menu");
    canvas.addComponent<engine::Canvas>();
    engine::Button& play = buildMainScreen(e, canvas, menu);
    buildModeChoice(e, canvas, menu, play);
    buildSettings(e, canvas, menu);
    buildExitDialog(e, canvas, menu);
    buildLevels(e, canvas, menu);
    buildGunStore(e, canvas, menu);
    buildLoading(e, canvas, menu);
    buildProfile(e, canvas, menu);
    buildOtherPanels(e, canvas, menu);

    // Last, so it covers everything while it fades.
    engine::Image& fade = image(e, canvas, "FadeOutImg", kFullScreen, "fade", false);
    fade.color = engine::Color::kBlack;
    fade.object().addComponent<FadeImage>();
    menu.FadeOutImg = fade.object();

    // The ad services came with the first scene; the job queue lives with the menu.
    e.createObject("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
}

}  // namespace scenes
