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
    t.field("mainPanel", &MainMenu::mainPanel);
    t.field("settingPanel", &MainMenu::settingPanel);
    t.field("levelsPanel", &MainMenu::levelsPanel);
    t.field("storePanel", &MainMenu::storePanel);
    t.field("loadingPanel", &MainMenu::loadingPanel);
    t.field("exitPanel", &MainMenu::exitPanel);
    t.field("ShopPanel", &MainMenu::ShopPanel);
    t.field("MainCostumePanel", &MainMenu::MainCostumePanel);
    t.field("ShirtsPanel", &MainMenu::ShirtsPanel);
    t.field("BottomsPanel", &MainMenu::BottomsPanel);
    t.field("ShoesPanel", &MainMenu::ShoesPanel);
    t.field("GlassesPanel", &MainMenu::GlassesPanel);
    t.field("HatsPanel", &MainMenu::HatsPanel);
    t.field("GlovesPanel", &MainMenu::GlovesPanel);
    t.field("Btn_Shines", &MainMenu::Btn_Shines);
    t.field("HatPos", &MainMenu::HatPos);
    t.field("ShirtPos", &MainMenu::ShirtPos);
    t.field("BottomPos", &MainMenu::BottomPos);
    t.field("ShoesPos", &MainMenu::ShoesPos);
    t.field("GlassesPos", &MainMenu::GlassesPos);
    t.field("Vehicle_Selection_Panel", &MainMenu::Vehicle_Selection_Panel);
    t.field("loadingImg", &MainMenu::loadingImg);
    t.field("QuallityLabels", &MainMenu::QuallityLabels);
    t.field("ProfilePanel", &MainMenu::ProfilePanel);
    t.field("DailyRewardPanel", &MainMenu::DailyRewardPanel);
    t.field("avatars", &MainMenu::avatars);
    t.field("PlayerName", &MainMenu::PlayerName);
    t.field("PlayerImg", &MainMenu::PlayerImg);
    t.staticField("Mode1", &MainMenu::Mode1);
    t.staticField("Mode2", &MainMenu::Mode2);
    t.field("ShopNum", &MainMenu::ShopNum);
    t.field("MainCam", &MainMenu::MainCam);
    t.field("DefaultCamPos", &MainMenu::DefaultCamPos);
    t.field("SelectedPos", &MainMenu::SelectedPos);
    t.field("Player", &MainMenu::Player);
    t.field("CostumePlayer", &MainMenu::CostumePlayer);
    t.staticField("levelNum", &MainMenu::levelNum);
    t.field("MainPopup", &MainMenu::MainPopup);
    t.field("cashTxt", &MainMenu::cashTxt);
    t.field("ClickBtnSource", &MainMenu::ClickBtnSource);
    t.field("clip", &MainMenu::clip);
    t.field("ChangePos", &MainMenu::ChangePos);
    t.field("indexNum", &MainMenu::indexNum);
    t.field("FadeOutImg", &MainMenu::FadeOutImg);
    t.field("GemTxt", &MainMenu::GemTxt);
    t.staticField("isNext", &MainMenu::isNext);
    t.field("animator", &MainMenu::animator);
    t.instance("instance", &MainMenu::instance);

    t.field("developerPageUrl", &MainMenu::developerPageUrl);
    t.field("storePageUrl", &MainMenu::storePageUrl);
    t.field("tankUrl", &MainMenu::tankUrl);
    t.field("robotUrl", &MainMenu::robotUrl);
    t.field("sniperUrl", &MainMenu::sniperUrl);
    t.field("fpsUrl", &MainMenu::fpsUrl);

    t.op("HidePanels", &MainMenu::HidePanels);
    t.op("FadeOut", &MainMenu::FadeOut);
    t.op("ClickBtnSound", &MainMenu::ClickBtnSound);
    t.op("OnSettingBtnClick", &MainMenu::OnSettingBtnClick);
    t.op("Sound_On_Off", &MainMenu::Sound_On_Off);
    t.op("SetQualityLevel", &MainMenu::SetQualityLevel);
    t.op("BackFromSettings", &MainMenu::BackFromSettings);
    t.op("OnQuitBtnClick", &MainMenu::OnQuitBtnClick);
    t.op("OnExit", &MainMenu::OnExit);
    t.op("NotExit", &MainMenu::NotExit);
    t.op("MoreGames", &MainMenu::MoreGames);
    t.op("RateUs", &MainMenu::RateUs);
    t.op("Share", &MainMenu::Share);
    t.op("AD_Tank", &MainMenu::AD_Tank);
    t.op("AD_Robot", &MainMenu::AD_Robot);
    t.op("AD_Sniper", &MainMenu::AD_Sniper);
    t.op("AD_FPS", &MainMenu::AD_FPS);
    t.op("OnPlayBtnClick", &MainMenu::OnPlayBtnClick);
    t.op("SelectMode1", &MainMenu::SelectMode1);
    t.op("SelectMode2", &MainMenu::SelectMode2);
    t.op("ModeNextBtnClick", &MainMenu::ModeNextBtnClick);
    t.op("BackFromMode", &MainMenu::BackFromMode);
    t.op("SelectLevel", &MainMenu::SelectLevel);
    t.op("BackFromLevels", &MainMenu::BackFromLevels);
    t.op("OnLevelNextBtnClick", &MainMenu::OnLevelNextBtnClick);
    t.op("OnStorePlayBtnClick", &MainMenu::OnStorePlayBtnClick);
    t.op("BackFromStore", &MainMenu::BackFromStore);
    t.op("OnProfileButtonClick", &MainMenu::OnProfileButtonClick);
    t.op("BackFromProfile", &MainMenu::BackFromProfile);
    t.op("OnDailyRewardBtnClick", &MainMenu::OnDailyRewardBtnClick);
    t.op("BackFromDailyReward", &MainMenu::BackFromDailyReward);
    t.op("OnCostumeButtonClick", &MainMenu::OnCostumeButtonClick);
    t.op("OnShirtsBtnClick", &MainMenu::OnShirtsBtnClick);
    t.op("OnBottomsBtnClick", &MainMenu::OnBottomsBtnClick);
    t.op("OnCapsBtnClick", &MainMenu::OnCapsBtnClick);
    t.op("OnGlassesBtnClick", &MainMenu::OnGlassesBtnClick);
    t.op("OnShoesBtnClick", &MainMenu::OnShoesBtnClick);
    t.op("OnGlovesBtnClick", &MainMenu::OnGlovesBtnClick);
    t.op("HideCostumesPanels", &MainMenu::HideCostumesPanels);
    t.op("HideShines", &MainMenu::HideShines);
    t.op("BackFromCostumeSelection", &MainMenu::BackFromCostumeSelection);
    t.op("BackDelay", &MainMenu::BackDelay);
    t.op("OnVehicleButtonClick", &MainMenu::OnVehicleButtonClick);
    t.op("BackFromVehicleStore", &MainMenu::BackFromVehicleStore);
    t.op("ShowInterstitial", &MainMenu::ShowInterstitial);
    t.op("ShowBanner", &MainMenu::ShowBanner);
    t.op("HideBanner", &MainMenu::HideBanner);
    t.op("ShowRect", &MainMenu::ShowRect);
    t.op("HideRect", &MainMenu::HideRect);
    t.op("OnShopBtnClick", &MainMenu::OnShopBtnClick);
    t.op("BackFromShop", &MainMenu::BackFromShop);
    t.op("OnGrenadePurchase", &MainMenu::OnGrenadePurchase);
    t.op("OnHealthPurchase", &MainMenu::OnHealthPurchase);
    t.op("OnCashPurchase", &MainMenu::OnCashPurchase);
    t.op("WatchVideoReward", &MainMenu::WatchVideoReward);
    t.op("RewardForMobile", &MainMenu::RewardForMobile);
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
