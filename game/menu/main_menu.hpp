// The main menu's controller. It owns every panel of the menu and switches between them
// (HidePanels, then one panel), plays the button click, rewrites the cash and gem
// counters from the store every frame, applies the sound and quality settings, runs the
// first-run initialisation, handles the exit dialog and the outside links, and starts
// the mission behind the loading screen. In the costume studio it switches the kind
// panels and eases the menu camera toward the chosen body part every frame.
//
// Its statics outlive the scene: Mode1 / Mode2 / levelNum carry the player's choice into
// the mission, isNext brings the player back to the level selection, and instance is how
// the stores, the shop, the wardrobe and the ad service reach the live menu.
#pragma once

#include <memory>
#include <string>

#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"

class MainMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Object> mainPanel;
    engine::Ref<engine::Object> settingPanel;
    engine::Ref<engine::Object> levelsPanel;
    engine::Ref<engine::Object> storePanel;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Object> exitPanel;
    engine::Ref<engine::Object> ShopPanel;
    engine::Ref<engine::Object> MainCostumePanel;
    engine::Ref<engine::Object> ShirtsPanel, BottomsPanel, ShoesPanel, GlassesPanel, HatsPanel, GlovesPanel;
    engine::Array<engine::Ref<engine::Object>> Btn_Shines;
    // Camera poses: the transforms of these objects.
    engine::Ref<engine::Object> HatPos, ShirtPos, BottomPos, ShoesPos, GlassesPos;
    engine::Ref<engine::Object> Vehicle_Selection_Panel;
    engine::Ref<engine::Image> loadingImg;
    std::shared_ptr<engine::AsyncLoad> asyncLoad;
    engine::Array<engine::Ref<engine::Object>> QuallityLabels;
    engine::Ref<engine::Object> ProfilePanel;
    engine::Ref<engine::Object> DailyRewardPanel;
    engine::Array<std::string> avatars;  // sprite names, indexed by "ProfileImg"
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::Image> PlayerImg;
    static inline bool Mode1 = false;
    static inline bool Mode2 = false;
    int ShopNum = 0;
    engine::Ref<engine::Object> MainCam;
    engine::Ref<engine::Object> DefaultCamPos;
    engine::Ref<engine::Object> SelectedPos;
    engine::Ref<engine::Object> Player;
    engine::Ref<engine::Object> CostumePlayer;
    static inline int levelNum = 0;
    engine::Ref<engine::Object> MainPopup;
    engine::Array<engine::Ref<engine::Text>> cashTxt;
    engine::Ref<engine::AudioSource> ClickBtnSource;
    std::string clip;
    bool ChangePos = false;
    int indexNum = 0;
    engine::Ref<engine::Object> FadeOutImg;
    engine::Array<engine::Ref<engine::Text>> GemTxt;
    static inline bool isNext = false;
    engine::Ref<engine::Animator> animator;
    static inline engine::Ref<MainMenu> instance;

    // Settings of the build, set by the scene: the outside links.
    std::string developerPageUrl;
    std::string storePageUrl;
    std::string tankUrl, robotUrl, sniperUrl, fpsUrl;

    // [SECTION] Panels and the click
    void HidePanels();
    void FadeOut();
    void ClickBtnSound();

    // [SECTION] Settings, exit dialog, links
    void OnSettingBtnClick();
    void Sound_On_Off();
    void SetQualityLevel(int num);
    void BackFromSettings();
    void OnQuitBtnClick();
    void OnExit();
    void NotExit();
    void MoreGames();
    void RateUs();
    void Share();
    void AD_Tank();
    void AD_Robot();
    void AD_Sniper();
    void AD_FPS();

    // [SECTION] Mode and level choice, the road to the mission
    void OnPlayBtnClick();
    void SelectMode1();
    void SelectMode2();
    void ModeNextBtnClick();
    void BackFromMode();
    void SelectLevel(int num);
    void BackFromLevels();
    void OnLevelNextBtnClick();
    void OnStorePlayBtnClick();
    void BackFromStore();
    engine::Routine LoadYourAsyncScene();

    // [SECTION] Profile
    void OnProfileButtonClick();
    void BackFromProfile();

    // [SECTION] Costume studio, and the way into the vehicle store
    void OnCostumeButtonClick();
    void OnShirtsBtnClick();
    void OnBottomsBtnClick();
    void OnCapsBtnClick();
    void OnGlassesBtnClick();
    void OnShoesBtnClick();
    void OnGlovesBtnClick();
    void HideCostumesPanels();
    void HideShines();
    void BackFromCostumeSelection();
    void BackDelay();
    void OnVehicleButtonClick();
    void BackFromVehicleStore();

    // [SECTION] Shop and rewarded videos (defined in game/stores/main_menu_shop.cpp)
    void OnShopBtnClick(int num);
    void BackFromShop();
    void OnGrenadePurchase();
    void OnHealthPurchase();
    void OnCashPurchase(int num);
    void WatchVideoReward(int num);
    void RewardForMobile();

    // [SECTION] Ad placements
    void ShowInterstitial();
    // No screen of the menu shows a banner or a rectangle: these do nothing (the banner
    // the menu asks for at start stays hidden).
    void ShowBanner() {}
    void HideBanner() {}
    void ShowRect() {}
    void HideRect() {}

    // [SECTION] Daily rewards
    void OnDailyRewardBtnClick();
    void BackFromDailyReward();

    static void reflect(engine::TypeBuilder<MainMenu>& t);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void firstRunInitialisation();
    void easeCamera();
};
