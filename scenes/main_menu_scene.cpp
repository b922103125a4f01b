// "MainMenu": the main screen and every panel of the menu, bound by name to MainMenu's
// handlers. Panels are laid out on the 160 x 90 landscape grid. The stores' content
// (gun store, shop, vehicle store, and the main screen's shop and video buttons) is
// built in scenes/store_panels.cpp.
//
// The costume studio is built whole here: the six kind panels with one card per item,
// the kind buttons with their highlights, the costume model with one object per item
// and kind, the camera poses, and the six changers on an object that is active from the
// start (the studio calls every changer as it opens, so all of them must have started).
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/audio_source.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "engine/widgets.hpp"
#include "kit/event_hub.hpp"
#include "game/ads/main_thread_dispatcher.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/mode_choice.hpp"
#include "game/menu/profile_script.hpp"
#include "game/progress/keys.hpp"
#include "game/stores/price_marks.hpp"
#include "game/util/fade_image.hpp"
#include "game/util/panel_switch.hpp"
#include "game/util/pose_readout.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/player_costume_handler.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"
#include "scenes/avatar_picture.hpp"
#include "scenes/build_settings.hpp"
#include "scenes/calendar_panel.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/scene_utilities.hpp"
#include "scenes/store_panels.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

namespace {

constexpr int kLevelCount = 50;
constexpr int kAvatarCount = 6;
constexpr int kNameLimit = 20;

using engine::Role;

// A profile picture that names the avatar it shows (Role::Avatar, item = its number).
engine::Image& avatarPicture(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect) {
    engine::Image& picture = withRoles(image(e, parent, name, rect, avatarSprite(0)), Role::Avatar, 0);
    picture.object().addComponent<AvatarPicture>().count = kAvatarCount;
    return picture;
}

// [SECTION] The main screen

// Returns the play button, which the mode choice completes.
engine::Button& buildMainScreen(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& screen = placed(e, &canvas, "MainScreen", kFullScreen, "Main screen");
    screen.addComponent<engine::Animator>().play("Enter");
    menu.mainPanel = screen;

    engine::Button& profile = button(e, screen, "ProfileButton", {2, 2, 46, 14}, "Profile");
    profile.onClick.bind(menu, "OnProfileButtonClick");
    menu.PlayerImg = avatarPicture(e, profile.object(), "Avatar", {1, 1, 12, 12});
    menu.PlayerName = text(e, profile.object(), "PlayerName", {15, 3, 30, 8}, "");

    engine::Object& cash = placed(e, &screen, "CashCounter", {84, 3, 28, 8}, "Cash");
    icon(e, cash, "Icon", {0, 0, 8, 8}, "cash_icon", "cash");
    menu.cashTxt.push_back(withRoles(text(e, cash, "CashText", {9, 0, 19, 8}, "0"), Role::Counter));
    engine::Object& gems = placed(e, &screen, "GemCounter", {114, 3, 28, 8}, "Gems");
    icon(e, gems, "Icon", {0, 0, 8, 8}, "gem_icon", "gems");
    menu.GemTxt.push_back(withRoles(text(e, gems, "GemText", {9, 0, 19, 8}, "0"), Role::Counter));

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

    engine::Button& play =
        withRoles(button(e, screen, "PlayButton", {60, 74, 40, 13}, "Play"), Role::MainAction);
    play.onClick.bind(menu, "OnPlayBtnClick");
    button(e, screen, "StudioButton", {104, 74, 26, 13}, "Wardrobe")
        .onClick.bind(menu, "OnCostumeButtonClick");
    button(e, screen, "VehicleButton", {132, 74, 26, 13}, "Vehicles")
        .onClick.bind(menu, "OnVehicleButtonClick");

    engine::Object& popup = panel(e, &screen, "MainPopup", {40, 22, 80, 40}, "Pop-up", false);
    text(e, popup, "Message", {5, 5, 70, 16},
         "Your squad is ready whenever you are. Press Play to pick a mission.");
    auto& popupSwitch = popup.addComponent<util::PanelSwitch>();
    popupSwitch.target = popup;
    withRoles(button(e, popup, "OkButton", {28, 27, 24, 9}, "OK"), Role::MainAction | Role::Back)
        .onClick.bind(popupSwitch, "hide");
    menu.MainPopup = popup;
    return play;
}

void buildModeChoice(engine::Engine& e, engine::Object& canvas, MainMenu& menu, engine::Button& play) {
    engine::Object& choice = panel(e, &canvas, "ModeChoice", {20, 15, 120, 60}, "Choose a mode", false);
    auto& modeChoice = choice.addComponent<menu::ModeChoice>();
    text(e, choice, "Title", {5, 3, 110, 8}, "Choose a mode");

    engine::Button& campaign =
        withRoles(button(e, choice, "CampaignButton", {8, 16, 50, 24}, "Campaign"), Role::MainAction);
    campaign.onClick.bind(menu, "SelectMode1");
    campaign.onClick.bind(modeChoice, "hide");
    engine::Button& battle = button(e, choice, "BattlegroundButton", {62, 16, 50, 24}, "Battleground");
    battle.onClick.bind(menu, "SelectMode2");
    battle.onClick.bind(modeChoice, "hide");
    engine::Button& back = withRoles(button(e, choice, "BackButton", {8, 46, 30, 10}, "Back"), Role::Back);
    back.onClick.bind(menu, "BackFromMode");
    back.onClick.bind(modeChoice, "hide");
    engine::Button& next = button(e, choice, "NextButton", {82, 46, 30, 10}, "Next");
    next.onClick.bind(menu, "ModeNextBtnClick");
    next.onClick.bind(modeChoice, "hideIfModeChosen");

    // The play button hides the menu's panels first, then shows the choice.
    play.onClick.bind(modeChoice, "show");
}

// [SECTION] Settings and the exit dialog

void buildSettings(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& settings = panel(e, &canvas, "SettingsPanel", {30, 12, 100, 66}, "Settings", false);
    menu.settingPanel = settings;
    text(e, settings, "Title", {5, 3, 90, 8}, "Settings");

    engine::Object& sound = placed(e, &settings, "SoundToggle", {5, 15, 90, 10}, "Sound");
    auto& toggle = sound.addComponent<engine::Toggle>();
    // Ticked means sound on: it shows the stored setting, so unticking it always mutes.
    toggle.setIsOnWithoutNotify(engine::PrefsStore::getInt(progress::kSound) == 0);
    toggle.onValueChanged.bind(menu, "Sound_On_Off");

    text(e, settings, "QualityTitle", {5, 28, 90, 6}, "Graphics quality");
    const char* qualities[] = {"Low", "Medium", "High"};
    std::vector<engine::Button*> chooseButtons;
    std::vector<util::PanelSwitch*> marks;
    for (int level = 0; level < 3; ++level) {
        const Rect rect{5 + 31.0f * static_cast<float>(level), 36, 28, 10};
        engine::Button& choose =
            button(e, settings, std::string("Quality") + qualities[level], rect, qualities[level]);
        engine::Object& mark =
            icon(e, choose.object(), "Selected", {22, 1, 5, 8}, "tick", "chosen", false).object();
        menu.QuallityLabels.push_back(mark);
        marks.push_back(&mark.addComponent<util::PanelSwitch>());
        marks.back()->target = mark;
        chooseButtons.push_back(&choose);
    }
    // The controller only marks the chosen level; each button first clears the others'
    // marks, so exactly one level is marked.
    for (int level = 0; level < 3; ++level) {
        for (int other = 0; other < 3; ++other) {
            if (other != level) chooseButtons[level]->onClick.bind(*marks[other], "hide");
        }
        chooseButtons[level]->onClick.bind(menu, "SetQualityLevel", level);
    }

    withRoles(button(e, settings, "BackButton", {35, 52, 30, 10}, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromSettings");
}

void buildExitDialog(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& exit = panel(e, &canvas, "ExitPanel", {40, 25, 80, 40}, "Quit the game?", false);
    menu.exitPanel = exit;
    text(e, exit, "Question", {5, 5, 70, 12}, "Do you really want to leave the game?");
    // No comes first and is not the main action: Enter alone never quits.
    withRoles(button(e, exit, "NoButton", {6, 25, 30, 10}, "No"), Role::Back).onClick.bind(menu, "NotExit");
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
        // NOLINTNEXTLINE(bugprone-integer-division): the row of the grid is a whole number
        const Rect rect{8 + 14.0f * static_cast<float>(i % 10), 13 + 12.0f * static_cast<float>(i / 10), 12,
                        10};
        engine::Button& level =
            button(e, levels, "Level" + std::to_string(i + 1), rect, std::to_string(i + 1));
        level.onClick.bind(menu, "SelectLevel", i);
        selection.levels.push_back(level.object());
        if (i > 0)
            selection.lockedImg.push_back(
                icon(e, level.object(), "Lock", {0, 0, 12, 10}, "lock", "locked").object());
        selection.shines.push_back(
            icon(e, level.object(), "Shine", {0, 0, 12, 10}, "shine", "chosen", false).object());
    }

    withRoles(button(e, levels, "BackButton", kBackButtonRect, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromLevels");
    engine::Button& next =
        withRoles(button(e, levels, "NextButton", {125, 77, 30, 10}, "Next"), Role::MainAction);
    next.onClick.bind(menu, "OnLevelNextBtnClick");
    selection.nextBtn = next;
}

void buildLoading(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& loading = panel(e, &canvas, "LoadingPanel", kFullScreen, "Loading", false);
    menu.loadingPanel = loading;
    text(e, loading, "LoadingText", {60, 62, 40, 6}, "Loading...");
    engine::Image& bar =
        withRoles(image(e, loading, "LoadingBar", {30, 70, 100, 5}, "loading_bar"), Role::Bar);
    bar.setFillAmount(0);
    menu.loadingImg = bar;
}

// [SECTION] Profile

void wearWhatIsWorn(engine::Engine& e, engine::Object& model, Rect modelRect);

void buildProfile(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& profile = panel(e, &canvas, "ProfilePanel", kFullScreen, "Profile", false);
    menu.ProfilePanel = profile;
    auto& script = profile.addComponent<Profile_Script>();
    text(e, profile, "Title", {5, 2, 150, 8}, "Profile");

    script.SelectedImg = avatarPicture(e, profile, "SelectedAvatar", {10, 14, 40, 40});
    text(e, profile, "NameLabel", {60, 14, 90, 6}, "Your name");
    engine::Object& name = placed(e, &profile, "NameField", {60, 21, 90, 10}, "Name");
    auto& field = name.addComponent<engine::InputField>();
    field.characterLimit = kNameLimit;
    script.Inpt = field;

    for (int i = 0; i < kAvatarCount; ++i) {
        const Rect rect{60 + 15.0f * static_cast<float>(i), 36, 13, 13};
        engine::Button& pick = withRoles(
            button(e, profile, "Avatar" + std::to_string(i), rect, "Avatar " + std::to_string(i + 1)),
            Role::Avatar, i);
        pick.object().getComponent<engine::Image>()->sprite = avatarSprite(i);
        pick.onClick.bind(script, "SelectAvatar", i);
        script.ShineImgs.push_back(
            icon(e, pick.object(), "Shine", {0, 0, 13, 13}, "shine", "chosen", false).object());
        script.Avatars.push_back(avatarSprite(i));
        menu.avatars.push_back(avatarSprite(i));
    }

    // Save confirms the name and returns; Back returns without saving it.
    engine::Button& save =
        withRoles(button(e, profile, "SaveButton", {120, 77, 35, 10}, "Save"), Role::MainAction);
    save.onClick.bind(script, "SaveData");
    save.onClick.bind(menu, "BackFromProfile");
    withRoles(button(e, profile, "BackButton", kBackButtonRect, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromProfile");

    // The game hides the main screen's character while the profile is open, so the
    // profile shows its own, dressed the same, under the avatar row between Back and Save.
    const Rect figureRect{70, 50, 40, 27};
    wearWhatIsWorn(e, placed(e, &profile, "ProfileCharacter", figureRect, "Your character"), figureRect);
}

// [SECTION] Screens other parts of the menu fill

void buildOtherPanels(engine::Engine& e, engine::Object& canvas, MainMenu& menu) {
    engine::Object& shop = panel(e, &canvas, "ShopPanel", kFullScreen, "Shop", false);
    text(e, shop, "Title", {5, 2, 150, 8}, "Shop");
    menu.ShopPanel = shop;
    fillShop(e, shop, menu);

    engine::Object& vehicles = panel(e, &canvas, "VehicleStorePanel", kFullScreen, "Vehicle store", false);
    text(e, vehicles, "Title", {5, 2, 150, 8}, "Vehicle store");
    withRoles(button(e, vehicles, "BackButton", kBackButtonRect, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromVehicleStore");
    fillVehicleStore(e, vehicles, menu);
    menu.Vehicle_Selection_Panel = vehicles;
}

// [SECTION] The costume studio

// Where a kind's items sit on a model, as fractions of the model's rectangle.
struct ItemPlace {
    float x, y, width, height;
};

// One object per item index under a group of the model, all off: the scene starts every
// model undressed and the wardrobe puts on what is worn.
wardrobe::ItemObjects itemObjects(engine::Engine& e, engine::Object& model, Rect modelRect,
                                  const std::string& group, const std::string& item, int count,
                                  engine::Role kind, ItemPlace at) {
    engine::Object& parent = placed(e, &model, group, {0, 0, modelRect.width, modelRect.height}, group);
    const Rect rect{at.x * modelRect.width, at.y * modelRect.height, at.width * modelRect.width,
                    at.height * modelRect.height};
    wardrobe::ItemObjects items;
    for (int i = 0; i < count; ++i) {
        items.push_back(withRoles(
            placed(e, &parent, item + std::to_string(i), rect, item + " " + std::to_string(i + 1), false),
            kind, i));
    }
    return items;
}

struct ModelKinds {
    wardrobe::ItemObjects shirts, bottoms, shoes, caps, glasses, gloves;
};

// The same body for the main screen's character and the studio's costume model: the
// model is the figure (Role::Character), each worn item one of its costume kinds.
ModelKinds dressableModel(engine::Engine& e, engine::Object& model, Rect modelRect) {
    withRoles(model, Role::Character);
    return {
        .shirts = itemObjects(e, model, modelRect, "Shirts", "Shirt", progress::kShirts.count, Role::Shirt,
                              {0.2f, 0.25f, 0.6f, 0.3f}),
        .bottoms = itemObjects(e, model, modelRect, "Bottoms", "Bottom", progress::kBottoms.count,
                               Role::Bottom, {0.25f, 0.55f, 0.5f, 0.3f}),
        .shoes = itemObjects(e, model, modelRect, "Shoes", "Shoes", progress::kShoes.count, Role::Shoes,
                             {0.25f, 0.88f, 0.5f, 0.1f}),
        .caps = itemObjects(e, model, modelRect, "Caps", "Cap", progress::kCaps.count, Role::Cap,
                            {0.3f, 0.0f, 0.4f, 0.1f}),
        .glasses = itemObjects(e, model, modelRect, "Glasses", "Glasses", progress::kGlasses.count,
                               Role::Glasses, {0.35f, 0.12f, 0.3f, 0.05f}),
        .gloves = itemObjects(e, model, modelRect, "Gloves", "Gloves", progress::kGloves.count, Role::Gloves,
                              {0.05f, 0.5f, 0.9f, 0.08f}),
    };
}

// A figure that wears what the studio chose, re-dressed as the choice changes.
void wearWhatIsWorn(engine::Engine& e, engine::Object& model, Rect modelRect) {
    const ModelKinds worn = dressableModel(e, model, modelRect);
    auto& costumeHandler = model.addComponent<PlayerCostumeHandler>();
    costumeHandler.Shirts = worn.shirts;
    costumeHandler.Bottoms = worn.bottoms;
    costumeHandler.Shoes = worn.shoes;
    costumeHandler.Caps = worn.caps;
    costumeHandler.Glasses = worn.glasses;
    costumeHandler.Gloves = worn.gloves;
}

void addSlot(engine::Array<engine::Ref<engine::Object>>& slots, engine::Button& button) {
    slots.push_back(button.object());
}
void addSlot(engine::Array<engine::Ref<engine::Button>>& slots, engine::Button& button) {
    slots.push_back(button);
}

// The price table of a changer's kind.
template <class Derived, const wardrobe::ChangerKind& Kind, wardrobe::ButtonSlot Widget>
constexpr const wardrobe::ChangerKind& kindOf(const wardrobe::WardrobeChanger<Derived, Kind, Widget>&) {
    return Kind;
}

// A kind panel: a title and one card per item, four to a row. A card's children are its
// preview button (0), its buy button (1: price label, gem icon), its video button (2:
// videos still needed, video icon) and, except for the gloves, its lock (3).
template <class Changer>
void kindCards(engine::Engine& e, engine::Object& panelObject, Changer& changer, const std::string& title,
               const std::string& item, int count, const std::string& showOp, const std::string& purchaseOp) {
    text(e, panelObject, "Title", {2, 1, 70, 6}, title);
    constexpr bool kLockPerCard =
        std::is_same_v<decltype(changer.Btns), engine::Array<engine::Ref<engine::Object>>>;
    for (int i = 0; i < count; ++i) {
        // Whole grid units throughout, so every card comes out the same on the grid.
        // NOLINTNEXTLINE(bugprone-integer-division): the row of the shelf is a whole number
        const Rect cardRect{1 + 18.0f * static_cast<float>(i % 4), 8 + 14.0f * static_cast<float>(i / 4), 17,
                            13};
        const std::string name = item + " " + std::to_string(i + 1);
        engine::Object& card = placed(e, &panelObject, "Card" + std::to_string(i), cardRect, name);

        button(e, card, "Preview", {0, 0, 17, 5}, name).onClick.bind(changer, showOp, i);

        engine::Button& buy =
            withRoles(button(e, card, "BuyButton", {0, 5, 17, 4}, "Buy " + name), Role::Price);
        withRoles(text(e, buy.object(), "Price", {1, 0, 11, 4}, ""), Role::Price);
        icon(e, buy.object(), "GemIcon", {12, 0.5f, 4, 3}, "gem_icon", "gems");
        buy.onClick.bind(changer, purchaseOp, i);
        if (const auto& prices = kindOf(changer).prices; static_cast<std::size_t>(i) < prices.size())
            stores::priceMarks(panelObject, progress::kGems)
                .add(buy.object(), prices[static_cast<std::size_t>(i)].gems);
        addSlot(changer.Btns, buy);

        engine::Button& video = button(e, card, "VideoButton", {0, 9, 17, 4}, "Watch a video for " + name);
        withRoles(text(e, video.object(), "Count", {1, 0, 11, 4}, ""), Role::Counter);
        icon(e, video.object(), "VideoIcon", {12, 0.5f, 4, 3}, "video_icon", "videos");
        video.onClick.bind(changer, "OnVideoBtnClick", i);
        addSlot(changer.videoBtns, video);

        if constexpr (kLockPerCard) icon(e, card, "Lock", {12.5f, 0.5f, 4, 4}, "lock", "locked");
    }
}

// The studio's side of one changer kind: the changer's item array and the model's
// objects it drives, the kind's panel, the title over its cards, what one item is
// called on a card, and the changer's operations its cards bind.
template <class Changer>
struct StudioKind {
    wardrobe::ItemObjects Changer::*items;
    wardrobe::ItemObjects ModelKinds::*models;
    engine::Ref<engine::Object> MainMenu::*panel;
    const char* title;
    const char* item;
    const char* showOp;
    const char* purchaseOp;
};

// One row per kind, in the order the changers are created.
const std::tuple kStudioKinds{
    StudioKind<ShirtChanger>{&ShirtChanger::Shirts, &ModelKinds::shirts, &MainMenu::ShirtsPanel, "Shirts",
                             "Shirt", "ShowShirt", "PurchaseShirt"},
    StudioKind<BottomChanger>{&BottomChanger::Bottoms, &ModelKinds::bottoms, &MainMenu::BottomsPanel,
                              "Bottoms", "Bottom", "ShowBottom", "PurchaseBottom"},
    StudioKind<CapChanger>{&CapChanger::caps, &ModelKinds::caps, &MainMenu::HatsPanel, "Caps", "Cap",
                           "ShowCap", "PurchaseCap"},
    StudioKind<GlassesChanger>{&GlassesChanger::glasses, &ModelKinds::glasses, &MainMenu::GlassesPanel,
                               "Glasses", "Glasses", "ShowGlasses", "PurchaseGlasses"},
    StudioKind<ShoesChanger>{&ShoesChanger::shoes, &ModelKinds::shoes, &MainMenu::ShoesPanel, "Shoes",
                             "Shoes", "ShowShoes", "PurchaseShoes"},
    StudioKind<GlovesChanger>{&GlovesChanger::Gloves, &ModelKinds::gloves, &MainMenu::GlovesPanel, "Gloves",
                              "Gloves", "ShowGlobes", "PurchaseGloves"},
};

// A changer of the kind on its own object under `changers`, named after its class,
// wearing the model's objects and filling the kind's panel with its cards.
template <class Changer>
void studioChanger(engine::Engine& e, engine::Object& changers, MainMenu& menu, const ModelKinds& costume,
                   const StudioKind<Changer>& kind) {
    auto& changer =
        e.createObject(engine::typeOf<Changer>().name, &changers).template addComponent<Changer>();
    changer.*kind.items = costume.*kind.models;
    engine::Object& panelObject = *(menu.*kind.panel);
    kindCards(e, panelObject, changer, kind.title, kind.item, (changer.*kind.items).size(), kind.showOp,
              kind.purchaseOp);
    // The gloves have one lock, over their first card, instead of one on each card.
    if constexpr (requires { changer.LockImg; }) {
        changer.LockImg = icon(e, panelObject, "LockImg", {13.5f, 8.5f, 4, 4}, "lock", "locked").object();
    }
}

// The pose the camera eases to: a position and Euler angles (pitch, yaw, roll).
engine::Object& cameraPose(engine::Engine& e, const std::string& name, engine::Vector3 position,
                           engine::Vector3 angles) {
    engine::Object& pose = e.createObject(name);
    pose.transform().setPosition(position);
    pose.transform().setEulerAngles(angles);
    return pose;
}

// Returns the switch of the shirts button's highlight: the studio opens on the shirts.
util::PanelSwitch& buildStudio(engine::Engine& e, engine::Object& canvas, MainMenu& menu,
                               const ModelKinds& costume) {
    // The costume model stands in the world behind the studio, in the gap between the kind
    // buttons and the cards.
    engine::Object& studio =
        withRoles(panel(e, &canvas, "CostumeStudio", kFullScreen, "Costume studio", false), Role::SeeThrough);
    text(e, studio, "Title", {5, 2, 115, 8}, "Costume studio");
    // What the cards' prices are paid from.
    gemCounter(e, studio, menu);
    menu.MainCostumePanel = studio;

    const Rect kind{84, 10, 74, 66};
    menu.ShirtsPanel = panel(e, &studio, "ShirtsPanel", kind, "Shirts", false);
    menu.BottomsPanel = panel(e, &studio, "BottomsPanel", kind, "Bottoms", false);
    menu.ShoesPanel = panel(e, &studio, "ShoesPanel", kind, "Shoes", false);
    menu.GlassesPanel = panel(e, &studio, "GlassesPanel", kind, "Glasses", false);
    menu.HatsPanel = panel(e, &studio, "HatsPanel", kind, "Caps", false);
    menu.GlovesPanel = panel(e, &studio, "GlovesPanel", kind, "Gloves", false);

    // The kind buttons: the menu's switch clears every highlight, then the pressed
    // button lights its own.
    struct KindButton {
        const char* name;
        const char* label;
        const char* handler;
    };
    const KindButton kinds[] = {
        {"ShirtsButton", "Shirts", "OnShirtsBtnClick"}, {"BottomsButton", "Bottoms", "OnBottomsBtnClick"},
        {"CapsButton", "Caps", "OnCapsBtnClick"},       {"GlassesButton", "Glasses", "OnGlassesBtnClick"},
        {"ShoesButton", "Shoes", "OnShoesBtnClick"},    {"GlovesButton", "Gloves", "OnGlovesBtnClick"},
    };
    engine::Object& column = placed(e, &studio, "KindButtons", {2, 12, 22, 64}, "Kinds");
    util::PanelSwitch* shirtsLight = nullptr;
    for (int i = 0; i < 6; ++i) {
        engine::Button& kindButton =
            button(e, column, kinds[i].name, {0, 11.0f * static_cast<float>(i), 22, 9}, kinds[i].label);
        engine::Object& shine =
            icon(e, kindButton.object(), "Shine", {0, 0, 22, 9}, "shine", "chosen", false).object();
        menu.Btn_Shines.push_back(shine);
        auto& light = kindButton.object().addComponent<util::PanelSwitch>();
        light.target = shine;
        kindButton.onClick.bind(menu, kinds[i].handler);
        kindButton.onClick.bind(light, "show");
        if (i == 0) shirtsLight = &light;
    }
    withRoles(button(e, studio, "BackButton", kBackButtonRect, "Back"), Role::Back)
        .onClick.bind(menu, "BackFromCostumeSelection");

    // The changers drive the panels from an object that is active from the start.
    engine::Object& changers = e.createObject("Wardrobe");
    std::apply([&](const auto&... kind) { (studioChanger(e, changers, menu, costume, kind), ...); },
               kStudioKinds);

    // The camera's poses around the costume model, which stands at the origin facing
    // the camera's home. The glasses are framed from the model's left (yaw 350) and the
    // shoes from its right (yaw 10); angles ease as plain numbers, so going between
    // those two swings the camera round through 180.
    menu.ShirtPos = cameraPose(e, "ShirtPos", {0, 1.3f, -2.2f}, {5, 0, 0});
    menu.BottomPos = cameraPose(e, "BottomPos", {0, 0.8f, -2.4f}, {10, 0, 0});
    menu.HatPos = cameraPose(e, "HatPos", {0, 2.0f, -1.8f}, {20, 0, 0});
    menu.GlassesPos = cameraPose(e, "GlassesPos", {0.4f, 1.75f, -1.5f}, {5, 350, 0});
    menu.ShoesPos = cameraPose(e, "ShoesPos", {-0.5f, 0.5f, -2.0f}, {25, 10, 0});
    return *shirtsLight;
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
    camera.addComponent<util::PoseReadout>();
    camera.transform().setPosition({0, 1.6f, -4});
    menu.MainCam = camera;
    engine::Object& home = e.createObject("DefaultCamPos");
    home.transform().setPosition({0, 1.6f, -4});
    menu.DefaultCamPos = home;

    // The character models stand in the world, in front of the camera. The main
    // screen's character wears what the studio chose; the costume model is dressed by
    // the changers, previews included.
    const Rect playerRect{62, 24, 36, 46};
    engine::Object& player = placed(e, nullptr, "Player", playerRect, "Player");
    wearWhatIsWorn(e, player, playerRect);
    menu.Player = player;
    const Rect costumeRect{40, 18, 40, 56};
    engine::Object& costumePlayer = placed(e, nullptr, "CostumePlayer", costumeRect, "Costume model", false);
    const ModelKinds costume = dressableModel(e, costumePlayer, costumeRect);
    menu.CostumePlayer = costumePlayer;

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
    util::PanelSwitch& shirtsLight = buildStudio(e, canvas, menu, costume);
    // Entering the studio lights the shirts button, as pressing it would.
    menu.mainPanel->find("StudioButton")->getComponent<engine::Button>()->onClick.bind(shirtsLight, "show");
    buildCalendarPanel(e, canvas, menu);
    addDailyRewardButton(e, *menu.mainPanel, menu);
    addShopButtons(e, *menu.mainPanel, menu);
    makePressableAll(*menu.mainPanel);
    // The loading screen shows for the 3 s wait and the half-second load.
    addLoadingProgress(e, *menu.loadingPanel, 3.5f);
    // The gun on show turns slowly on its stand.
    addTurntable(menu.storePanel->find("GunStand"));

    // Last, so it covers everything while it fades.
    engine::Image& fade = withRoles(image(e, canvas, "FadeOutImg", kFullScreen, "fade", false), Role::Fade);
    fade.color = engine::Color::kBlack;
    fade.object().addComponent<util::FadeImage>();
    menu.FadeOutImg = fade.object();

    // The ad services came with the first scene; the job queue lives with the menu.
    e.createObject("MainThreadDispatcher").addComponent<MainThreadDispatcher>();
    // Where the menu's purchases and rewards are told to the displays.
    controller.addComponent<kit::EventHub>();
}

}  // namespace scenes
