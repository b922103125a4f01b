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

using engine::PrefsStore;
using namespace progress;

namespace {

constexpr const char* kShareTitle = "Vornhelm";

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
    SetQualityLevel(PrefsStore::getInt(kQuality));
    AdsManager::Instance->ShowBannerAd();
}

// "once" is written last: a first run cut short is repeated whole at the next start.
void MainMenu::firstRunInitialisation() {
    writeFirstRunDefaults();
    SetQualityLevel(1);
    PlayerImg->sprite = avatars[PrefsStore::getInt(kProfileImg)];
    PlayerName->text = PrefsStore::getString(kName);
    // A new player meets the profile screen first.
    HidePanels();
    ProfilePanel->setActive(true);
    FadeOut();
    PrefsStore::setInt(kOnce, 1);
}

void MainMenu::onUpdate() {
    if (mainPanel->activeSelf() && engine().input().getKeyDown(engine::Key::Back)) OnQuitBtnClick();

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
    PlayerImg->sprite = avatars[PrefsStore::getInt(kProfileImg)];
    PlayerName->text = PrefsStore::getString(kName);
    Player->setActive(true);
}
