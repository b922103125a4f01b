#include "game/menu/main_menu.hpp"

#include "engine/math.hpp"
#include "engine/prefs_store.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/network_ads_manager.hpp"
#include "game/app/scene_table.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/social_networks.hpp"
#include "game/progress/first_run.hpp"
#include "game/progress/keys.hpp"
#include "game/progress/stored_index.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"

using engine::PrefsStore;
using namespace progress;

namespace {

constexpr const char* kShareTitle = "Vornhelm";

// The studio camera covers this fraction of the remaining way per second of frame time.
constexpr float kCameraEasing = 5;
// Leaving the studio waits this long (game time) so the camera can start home first.
constexpr double kBackDelaySeconds = 1;

// One kind of the studio: its panel alone among the kind panels, its changer's cards
// refreshed, and the camera sent to its body part when it has a pose (gloves have none
// and leave the camera on its course).
template <class Changer>
void switchKind(MainMenu& menu, const engine::Ref<engine::Object>& panel,
                const engine::Ref<engine::Object>* target) {
    menu.ClickBtnSound();
    menu.HideCostumesPanels();
    menu.HideShines();
    panel->setActive(true);
    Changer::instance->UpdateInfo();
    if (target) {
        menu.ChangePos = true;
        menu.SelectedPos = *target;
    }
}

}  // namespace

void MainMenu::reflect(engine::TypeBuilder<MainMenu>& t) {
    VH_FIELD(t, mainPanel);
    VH_FIELD(t, settingPanel);
    VH_FIELD(t, levelsPanel);
    VH_FIELD(t, storePanel);
    VH_FIELD(t, loadingPanel);
    VH_FIELD(t, exitPanel);
    VH_FIELD(t, ShopPanel);
    VH_FIELD(t, MainCostumePanel);
    VH_FIELD(t, ShirtsPanel);
    VH_FIELD(t, BottomsPanel);
    VH_FIELD(t, ShoesPanel);
    VH_FIELD(t, GlassesPanel);
    VH_FIELD(t, HatsPanel);
    VH_FIELD(t, GlovesPanel);
    VH_FIELD(t, Btn_Shines);
    VH_FIELD(t, HatPos);
    VH_FIELD(t, ShirtPos);
    VH_FIELD(t, BottomPos);
    VH_FIELD(t, ShoesPos);
    VH_FIELD(t, GlassesPos);
    VH_FIELD(t, Vehicle_Selection_Panel);
    VH_FIELD(t, loadingImg);
    VH_FIELD(t, QuallityLabels);
    VH_FIELD(t, ProfilePanel);
    VH_FIELD(t, DailyRewardPanel);
    VH_FIELD(t, avatars);
    VH_FIELD(t, PlayerName);
    VH_FIELD(t, PlayerImg);
    VH_STATIC_FIELD(t, Mode1);
    VH_STATIC_FIELD(t, Mode2);
    VH_FIELD(t, ShopNum);
    VH_FIELD(t, MainCam);
    VH_FIELD(t, DefaultCamPos);
    VH_FIELD(t, SelectedPos);
    VH_FIELD(t, Player);
    VH_FIELD(t, CostumePlayer);
    VH_STATIC_FIELD(t, levelNum);
    VH_FIELD(t, MainPopup);
    VH_FIELD(t, cashTxt);
    VH_FIELD(t, ClickBtnSource);
    VH_FIELD(t, clip);
    VH_FIELD(t, ChangePos);
    VH_FIELD(t, indexNum);
    VH_FIELD(t, FadeOutImg);
    VH_FIELD(t, GemTxt);
    VH_STATIC_FIELD(t, isNext);
    VH_FIELD(t, animator);
    VH_INSTANCE(t, instance);

    VH_FIELD(t, developerPageUrl);
    VH_FIELD(t, storePageUrl);
    VH_FIELD(t, tankUrl);
    VH_FIELD(t, robotUrl);
    VH_FIELD(t, sniperUrl);
    VH_FIELD(t, fpsUrl);

    VH_OP(t, HidePanels);
    VH_OP(t, FadeOut);
    VH_OP(t, ClickBtnSound);
    VH_OP(t, OnSettingBtnClick);
    VH_OP(t, Sound_On_Off);
    VH_OP(t, SetQualityLevel);
    VH_OP(t, BackFromSettings);
    VH_OP(t, OnQuitBtnClick);
    VH_OP(t, OnExit);
    VH_OP(t, NotExit);
    VH_OP(t, MoreGames);
    VH_OP(t, RateUs);
    VH_OP(t, Share);
    VH_OP(t, AD_Tank);
    VH_OP(t, AD_Robot);
    VH_OP(t, AD_Sniper);
    VH_OP(t, AD_FPS);
    VH_OP(t, OnPlayBtnClick);
    VH_OP(t, SelectMode1);
    VH_OP(t, SelectMode2);
    VH_OP(t, ModeNextBtnClick);
    VH_OP(t, BackFromMode);
    VH_OP(t, SelectLevel);
    VH_OP(t, BackFromLevels);
    VH_OP(t, OnLevelNextBtnClick);
    VH_OP(t, OnStorePlayBtnClick);
    VH_OP(t, BackFromStore);
    VH_OP(t, OnProfileButtonClick);
    VH_OP(t, BackFromProfile);
    VH_OP(t, OnDailyRewardBtnClick);
    VH_OP(t, BackFromDailyReward);
    VH_OP(t, OnCostumeButtonClick);
    VH_OP(t, OnShirtsBtnClick);
    VH_OP(t, OnBottomsBtnClick);
    VH_OP(t, OnCapsBtnClick);
    VH_OP(t, OnGlassesBtnClick);
    VH_OP(t, OnShoesBtnClick);
    VH_OP(t, OnGlovesBtnClick);
    VH_OP(t, HideCostumesPanels);
    VH_OP(t, HideShines);
    VH_OP(t, BackFromCostumeSelection);
    VH_OP(t, BackDelay);
    VH_OP(t, OnVehicleButtonClick);
    VH_OP(t, BackFromVehicleStore);
    VH_OP(t, ShowInterstitial);
    VH_OP(t, ShowBanner);
    VH_OP(t, HideBanner);
    VH_OP(t, ShowRect);
    VH_OP(t, HideRect);
    VH_OP(t, OnShopBtnClick);
    VH_OP(t, BackFromShop);
    VH_OP(t, OnGrenadePurchase);
    VH_OP(t, OnHealthPurchase);
    VH_OP(t, OnCashPurchase);
    VH_OP(t, WatchVideoReward);
    VH_OP(t, RewardForMobile);
}

// [SECTION] Start and the frame

void MainMenu::onStart() {
    instance = this;
    // A mission may have left the game paused.
    engine().time().timeScale = 1;
    BackFromProfile();
    engine().app().keepAwake = true;
    if (PrefsStore::getInt(kOnce) == 0) firstRunInitialisation();
    animator = mainPanel->getComponent<engine::Animator>();
    if (isNext) {
        FadeOut();
        HidePanels();
        levelsPanel->setActive(true);
        Player->setActive(false);
        CostumePlayer->setActive(false);
        Mode1 = true;
        Mode2 = false;
        isNext = false;
    }
    engine().audio().volume = PrefsStore::getInt(kSound) == 0 ? 1.0f : 0.0f;
    SetQualityLevel(
        progress::storedIndex(engine(), "MainMenu", "onStart", kQuality, QuallityLabels.size(), 0));
    AdsManager::Instance->ShowBannerAd();
}

// "once" is written last: a first run cut short is repeated whole at the next start.
void MainMenu::firstRunInitialisation() {
    writeFirstRunDefaults();
    SetQualityLevel(1);
    PlayerImg->sprite =
        avatars[progress::storedIndex(engine(), "MainMenu", "onStart", kProfileImg, avatars.size(), 0)];
    PlayerName->text = PrefsStore::getString(kName);
    // A new player meets the profile screen first.
    HidePanels();
    ProfilePanel->setActive(true);
    FadeOut();
    PrefsStore::setInt(kOnce, 1);
}

void MainMenu::onUpdate() {
    if (mainPanel->activeSelf() && engine().input().getKeyDown(engine::Key::Back)) OnQuitBtnClick();

    if (ChangePos) easeCamera();

    if (loadingPanel->activeSelf() && asyncLoad) {
        loadingImg->setFillAmount(engine::moveTowards(loadingImg->fillAmount(), asyncLoad->progress(),
                                                      2 * engine().time().deltaTime));
    }

    // Balances are never pushed to the screen: whatever changed them shows here next frame.
    const std::string cash = std::to_string(PrefsStore::getInt(kCash));
    for (const auto& txt : cashTxt) txt->text = cash;
    const std::string gems = std::to_string(PrefsStore::getInt(kGems));
    for (const auto& txt : GemTxt) txt->text = gems;
}

// Each angle is eased as a plain number from 0..360 to 0..360, not along the shortest
// turn: a yaw from 350 to 10 swings back through 180. The camera slows as it arrives and
// never overshoots, since the factor is clamped to 1.
void MainMenu::easeCamera() {
    engine::Transform& camera = MainCam->transform();
    const engine::Transform& target = SelectedPos->transform();
    const float t = engine::clamp01(kCameraEasing * engine().time().deltaTime);
    camera.setEulerAngles(engine::lerp(camera.eulerAngles(), target.eulerAngles(), t));
    camera.setPosition(engine::lerp(camera.position(), target.position(), t));
}

// [SECTION] Panels and the click

void MainMenu::HidePanels() {
    Player->setActive(false);
    mainPanel->setActive(false);
    settingPanel->setActive(false);
    levelsPanel->setActive(false);
    storePanel->setActive(false);
    loadingPanel->setActive(false);
    exitPanel->setActive(false);
    Vehicle_Selection_Panel->setActive(false);
    MainCostumePanel->setActive(false);
    ProfilePanel->setActive(false);
    ShopPanel->setActive(false);
    DailyRewardPanel->setActive(false);
}

// Turning the fade image off and on again restarts its fade.
void MainMenu::FadeOut() {
    FadeOutImg->setActive(false);
    FadeOutImg->setActive(true);
}

void MainMenu::ClickBtnSound() {
    if (PrefsStore::getInt(kSound) == 0) ClickBtnSource->playOneShot(clip);
}

// [SECTION] Settings, exit dialog, links

void MainMenu::OnSettingBtnClick() {
    FadeOut();
    ClickBtnSound();
    Player->setActive(false);
    HidePanels();
    settingPanel->setActive(true);
    ShowInterstitial();
}

void MainMenu::Sound_On_Off() {
    const int sound = PrefsStore::getInt(kSound);
    if (sound == 0) {
        engine().audio().volume = 0;
        PrefsStore::setInt(kSound, 1);
    } else if (sound == 1) {
        engine().audio().volume = 1;
        PrefsStore::setInt(kSound, 0);
    }
}

// Only the chosen level's label is turned on; the others keep their state.
void MainMenu::SetQualityLevel(int num) {
    PrefsStore::setInt(kQuality, num);
    const int quality = PrefsStore::getInt(kQuality);
    QuallityLabels[quality]->setActive(true);
    engine().app().qualityLevel = quality;
}

void MainMenu::BackFromSettings() {
    ClickBtnSound();
    HidePanels();
    Player->setActive(true);
    mainPanel->setActive(true);
}

void MainMenu::OnQuitBtnClick() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    exitPanel->setActive(true);
}

void MainMenu::OnExit() {
    ClickBtnSound();
    engine().app().quit();
}

// Unlike the other returns to the main screen, the character model stays hidden.
void MainMenu::NotExit() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    mainPanel->setActive(true);
}

void MainMenu::MoreGames() {
    ClickBtnSound();
    engine().app().openURL(developerPageUrl);
}

void MainMenu::RateUs() {
    ClickBtnSound();
    engine().app().openURL(storePageUrl);
}

void MainMenu::Share() {
    ClickBtnSound();
    SocialNetworks::ShareURL(kShareTitle, storePageUrl);
}

void MainMenu::AD_Tank() {
    ClickBtnSound();
    engine().app().openURL(tankUrl);
}

void MainMenu::AD_Robot() {
    ClickBtnSound();
    engine().app().openURL(robotUrl);
}

void MainMenu::AD_Sniper() {
    ClickBtnSound();
    engine().app().openURL(sniperUrl);
}

void MainMenu::AD_FPS() {
    ClickBtnSound();
    engine().app().openURL(fpsUrl);
}

// [SECTION] Mode and level choice, the road to the mission

// The mode-choice panel is the play button's own scene content; no menu panel is shown.
void MainMenu::OnPlayBtnClick() {
    FadeOut();
    ClickBtnSound();
    Player->setActive(false);
    HidePanels();
    Mode2 = false;
    Mode1 = false;
}

void MainMenu::SelectMode1() {
    FadeOut();
    ClickBtnSound();
    Mode1 = true;
    Mode2 = false;
    HidePanels();
    levelsPanel->setActive(true);
    ShowInterstitial();
    Player->setActive(false);
}

void MainMenu::SelectMode2() {
    ClickBtnSound();
    Mode1 = false;
    Mode2 = true;
    HidePanels();
    storePanel->setActive(true);
    Player->setActive(false);
}

void MainMenu::ModeNextBtnClick() {
    ClickBtnSound();
    HidePanels();
    if (Mode1) {
        levelsPanel->setActive(true);
    } else if (Mode2) {
        storePanel->setActive(true);
    }
}

// The main screen's animator is switched off so the screen does not replay its entrance.
void MainMenu::BackFromMode() {
    FadeOut();
    ClickBtnSound();
    MainPopup->setActive(true);
    HidePanels();
    Player->setActive(true);
    mainPanel->setActive(true);
    Mode2 = false;
    Mode1 = false;
    animator->setEnabled(false);
}

// The panel stays open; the choice only moves the highlight and unlocks the next button.
void MainMenu::SelectLevel(int num) {
    ClickBtnSound();
    levelNum = num;
    Level_Selection::instance->HideShines();
    Level_Selection::instance->shines[num]->setActive(true);
    Level_Selection::instance->nextBtn->interactable = true;
}

void MainMenu::BackFromLevels() {
    ClickBtnSound();
    HidePanels();
    Player->setActive(true);
    mainPanel->setActive(true);
    Mode2 = false;
    Mode1 = false;
}

void MainMenu::OnLevelNextBtnClick() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    storePanel->setActive(true);
}

// In the campaign the modes stay, so the level selection comes back with levelNum kept.
void MainMenu::BackFromStore() {
    ClickBtnSound();
    HidePanels();
    if (Mode1) {
        levelsPanel->setActive(true);
        FadeOut();
    } else if (Mode2) {
        mainPanel->setActive(true);
        Player->setActive(true);
        Mode2 = false;
        Mode1 = false;
    }
}

void MainMenu::OnStorePlayBtnClick() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    loadingPanel->setActive(true);
    startRoutine(LoadYourAsyncScene());
    NetworkAdsManager::instance->ShowInterstitialAd();
}

// The wait is in real time, so a time scale left low cannot stretch the loading screen.
engine::Routine MainMenu::LoadYourAsyncScene() {
    co_await engine::waitForRealSeconds(3);
    asyncLoad = engine().loadSceneAsync(app::kGamePlayScene);
    while (!asyncLoad->isDone()) co_await engine::nextFrame();
}

// [SECTION] Profile

void MainMenu::OnProfileButtonClick() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    ProfilePanel->setActive(true);
    Player->setActive(false);
}

// No click and no fade: this is also the first step of the menu's start.
void MainMenu::BackFromProfile() {
    HidePanels();
    mainPanel->setActive(true);
    PlayerImg->sprite = avatars[progress::storedIndex(engine(), "MainMenu", "BackFromProfile", kProfileImg,
                                                      avatars.size(), 0)];
    PlayerName->text = PrefsStore::getString(kName);
    Player->setActive(true);
}

// [SECTION] Costume studio, and the way into the vehicle store

// The shirts switch points the camera at the shirt, then the studio sends it home
// instead; the click plays twice, once here and once in the switch.
void MainMenu::OnCostumeButtonClick() {
    ClickBtnSound();
    HidePanels();
    MainCostumePanel->setActive(true);
    Player->setActive(false);
    CostumePlayer->setActive(true);
    GlassesChanger::instance->ShowCurrentItem();
    ShirtChanger::instance->ShowCurrentItem();
    ShoesChanger::instance->ShowCurrentItem();
    CapChanger::instance->ShowCurrentItem();
    BottomChanger::instance->ShowCurrentItem();
    GlovesChanger::instance->ShowCurrentItem();
    OnShirtsBtnClick();
    SelectedPos = DefaultCamPos;
    ShowInterstitial();
}

void MainMenu::OnShirtsBtnClick() { switchKind<ShirtChanger>(*this, ShirtsPanel, &ShirtPos); }
void MainMenu::OnBottomsBtnClick() { switchKind<BottomChanger>(*this, BottomsPanel, &BottomPos); }
void MainMenu::OnCapsBtnClick() { switchKind<CapChanger>(*this, HatsPanel, &HatPos); }
void MainMenu::OnGlassesBtnClick() { switchKind<GlassesChanger>(*this, GlassesPanel, &GlassesPos); }
void MainMenu::OnShoesBtnClick() { switchKind<ShoesChanger>(*this, ShoesPanel, &ShoesPos); }
void MainMenu::OnGlovesBtnClick() { switchKind<GlovesChanger>(*this, GlovesPanel, nullptr); }

void MainMenu::HideCostumesPanels() {
    ShirtsPanel->setActive(false);
    BottomsPanel->setActive(false);
    GlassesPanel->setActive(false);
    HatsPanel->setActive(false);
    ShoesPanel->setActive(false);
    GlovesPanel->setActive(false);
}

// The pressed kind button lights its own highlight after this (scene content).
void MainMenu::HideShines() {
    for (const auto& shine : Btn_Shines) shine->setActive(false);
}

// The camera heads home at once; the studio stays usable until BackDelay closes it.
// A second Back while the first one's wait runs is ignored: it would close whatever the
// first one's BackDelay leads to (the shop, opened meanwhile) a second later.
void MainMenu::BackFromCostumeSelection() {
    if (isInvoking("BackDelay")) return;
    ClickBtnSound();
    SelectedPos = DefaultCamPos;
    invoke("BackDelay", kBackDelaySeconds);
}

// The open kind puts its worn item back first, so a preview of an item not worn does
// not stay on the model.
void MainMenu::BackDelay() {
    if (GlassesPanel->activeSelf()) {
        GlassesChanger::instance->ShowCurrentItem();
    } else if (ShirtsPanel->activeSelf()) {
        ShirtChanger::instance->ShowCurrentItem();
    } else if (ShoesPanel->activeSelf()) {
        ShoesChanger::instance->ShowCurrentItem();
    } else if (HatsPanel->activeSelf()) {
        CapChanger::instance->ShowCurrentItem();
    } else if (BottomsPanel->activeSelf()) {
        BottomChanger::instance->ShowCurrentItem();
    } else if (GlovesPanel->activeSelf()) {
        GlovesChanger::instance->ShowCurrentItem();
    }
    HidePanels();
    HideCostumesPanels();
    mainPanel->setActive(true);
    Player->setActive(true);
    CostumePlayer->setActive(false);
}

void MainMenu::OnVehicleButtonClick() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    HideCostumesPanels();
    Player->setActive(false);
    Vehicle_Selection_Panel->setActive(true);
    ShowInterstitial();
}

void MainMenu::BackFromVehicleStore() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    Player->setActive(true);
    HideCostumesPanels();
    mainPanel->setActive(true);
}

// [SECTION] Ad placements

// The secondary network's interstitial, shown after a screen has switched to its panel.
void MainMenu::ShowInterstitial() { NetworkAdsManager::instance->ShowInterstitialAd(); }

// [SECTION] Daily rewards

void MainMenu::OnDailyRewardBtnClick() {
    FadeOut();
    ClickBtnSound();
    HidePanels();
    DailyRewardPanel->setActive(true);
    Player->setActive(false);
}

void MainMenu::BackFromDailyReward() {
    ClickBtnSound();
    HidePanels();
    mainPanel->setActive(true);
    Player->setActive(true);
}
