#include "game/mission/game_play.hpp"

#include <string>

#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/app/scene_table.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/npc_spawner.hpp"
#include "game/mission/specifec_levels_properties.hpp"
#include "game/progress/keys.hpp"
#include "game/util/clamped_add.hpp"
#include "game/wardrobe/player_costume_handler.hpp"

using engine::PrefsStore;
using namespace progress;

namespace {

// The mission's pause slows time almost to a stop rather than stopping it.
constexpr float kPausedTimeScale = 0.00001f;
constexpr double kFadeAt = 30;
constexpr double kCutSceneEndsAt = 35;
constexpr double kCompleteAfter = 3;
constexpr double kFailedAfter = 3;

// A balance stops at the top of the store's 32-bit range instead of wrapping negative.
void add(const char* key, int amount) {
    PrefsStore::setInt(key, util::clampedAdd(PrefsStore::getInt(key), amount));
}

// The minimap's canvas component; a minimap without one is a scene error, not a crash.
engine::Canvas& canvasOf(engine::Object& o) {
    return *engine::Ref<engine::Canvas>(o.getComponent<engine::Canvas>());
}

}  // namespace

void GamePlay::reflect(engine::TypeBuilder<GamePlay>& t) {
    VH_FIELD(t, GamePlayPanel);
    VH_FIELD(t, PausePanel);
    VH_FIELD(t, FailPanel);
    VH_FIELD(t, CompletePanel);
    VH_FIELD(t, Player);
    VH_FIELD(t, PlayerCamera);
    VH_FIELD(t, MainCanvas);
    VH_FIELD(t, PlayerCanvas);
    VH_FIELD(t, Shirts);
    VH_FIELD(t, Bottoms);
    VH_FIELD(t, Shoes);
    VH_FIELD(t, Caps);
    VH_FIELD(t, Glasses);
    VH_FIELD(t, Gloves);
    VH_FIELD(t, Vehicle_1);
    VH_FIELD(t, PermanentInput);
    VH_FIELD(t, MovementInput);
    VH_FIELD(t, GrenadeTxt);
    VH_FIELD(t, HealthTxt);
    VH_FIELD(t, HealthBtn);
    VH_FIELD(t, MiniMapObj);
    VH_FIELD(t, CutSceneObj);
    VH_FIELD(t, FadeOutImg);
    VH_FIELD(t, Enemies_Txt);
    VH_FIELD(t, Killed_Enemies);
    VH_FIELD(t, headshots);
    VH_FIELD(t, levels);
    VH_FIELD(t, BattleGroundLevel);
    VH_FIELD(t, HeadShotTxt);
    VH_FIELD(t, Total_KillsTxt);
    VH_FIELD(t, Total_RewardTxt);
    VH_FIELD(t, HeadShotTxt2);
    VH_FIELD(t, Total_KillsTxt2);
    VH_FIELD(t, Total_RewardTxt2);
    VH_FIELD(t, healthBar);
    VH_FIELD(t, SkipBtnCanvas);
    VH_INSTANCE(t, instance);
    VH_FIELD(t, Ply);

    VH_OP(t, FinishCutScene);
    VH_OP(t, FadeOut);
    VH_OP(t, OnEnemyKill);
    VH_OP(t, OnPause);
    VH_OP(t, OnResume);
    VH_OP(t, OnComplete);
    VH_OP(t, OnFail);
    VH_OP(t, OnNext);
    VH_OP(t, OnRestart);
    VH_OP(t, OnHome);
    VH_OP(t, HidePanels);
    VH_OP(t, IncreaseHP);
    VH_OP(t, UpdateHealthInfo);
    VH_OP(t, UpdateGrenadeInfo);
    VH_OP(t, ShowInterstitial);
    VH_OP(t, ShowBanner);
    VH_OP(t, HideBanner);
    VH_OP(t, ShowRect);
    VH_OP(t, HideRect);
}

// [SECTION] Creation and the frame

// The cut scene and its skip button are what the scene starts with; everything the end
// of the cut scene switches on waits inactive until then.
void GamePlay::onCreate() {
    instance = this;
    Ply = Player->getComponent<kit::PlayerCharacter>();
    engine().audio().volume = PrefsStore::getInt(kSound) != 0 ? 0.0f : 1.0f;
    engine().time().timeScale = 1;
    if (PrefsStore::getInt(kVehicle1) == 1) {
        for (const auto& vehicle : Vehicle_1) vehicle->setActive(true);
    }
    invoke("FadeOut", kFadeAt);
    invoke("FinishCutScene", kCutSceneEndsAt);
}

void GamePlay::onUpdate() { healthBar->setFillAmount(Ply->hp / Ply->maxHp); }

// [SECTION] The mission's course

void GamePlay::FinishCutScene() {
    // Skipping must not leave the fade or a second start pending.
    cancelInvoke("FadeOut");
    cancelInvoke("FinishCutScene");
    SkipBtnCanvas->setActive(false);
    CutSceneObj->setActive(false);
    // Activating the level root creates its level properties, which publish themselves.
    if (MainMenu::Mode1) {
        levels[MainMenu::levelNum]->setActive(true);
    } else if (MainMenu::Mode2) {
        BattleGroundLevel->setActive(true);
    }
    showEnemyCount();
    Player->setActive(true);
    PlayerCamera->setActive(true);
    const engine::Ref<engine::Object> start = engine().findWithTag("start");
    Player->transform().setPosition(start->transform().position());
    Player->transform().setLocalRotation(start->transform().localRotation());
    wardrobe::wearCurrentItems(engine(), "GamePlay", "FinishCutScene",
                               {.Shirts = Shirts,
                                .Bottoms = Bottoms,
                                .Shoes = Shoes,
                                .Caps = Caps,
                                .Glasses = Glasses,
                                .Gloves = Gloves});
    PlayerCanvas->setActive(true);
    MainCanvas->setActive(true);
    canvasOf(*MiniMapObj).setEnabled(true);
    GamePlayPanel->setActive(true);
    MovementInput->setActive(true);
    PermanentInput->setActive(true);
    FadeOut();
    UpdateHealthInfo();
    UpdateGrenadeInfo();
}

// Turning the image off and on again restarts its fade from the beginning.
void GamePlay::FadeOut() {
    FadeOutImg->setActive(false);
    FadeOutImg->setActive(true);
}

void GamePlay::OnEnemyKill() {
    Killed_Enemies += 1;
    add(kCash, 100);
    kit::raiseFact(engine(), kit::FactKind::RewardCredited, 100, kCash);
    // Equality, so the completion fires once; later kills only count and pay.
    if (Killed_Enemies == Specifec_Levels_Properties::instance->Total_Enemies) {
        HidePanels();
        invoke("OnComplete", kCompleteAfter);
        if (MainMenu::Mode1) {
            add(kGems, 2);
            kit::raiseFact(engine(), kit::FactKind::RewardCredited, 2, kGems);
        } else if (MainMenu::Mode2) {
            add(kGems, 5);
            kit::raiseFact(engine(), kit::FactKind::RewardCredited, 5, kGems);
        }
    }
    showEnemyCount();
    startRoutine(CreateEnemy());
}

// Every death frees one of the spawner's slots, the spawner's own enemies or not.
engine::Routine GamePlay::CreateEnemy() {
    const float delay = NPCSpawner::instance->spawnDelay;
    co_await engine::waitForSeconds(delay);
    NPCSpawner::instance->spawnedNpcAmt -= 1;
}

void GamePlay::HidePanels() {
    GamePlayPanel->setActive(false);
    PausePanel->setActive(false);
    FailPanel->setActive(false);
    CompletePanel->setActive(false);
}

void GamePlay::OnPause() {
    FadeOut();
    HidePanels();
    PausePanel->setActive(true);
    engine().time().timeScale = kPausedTimeScale;
    engine().audio().volume = 0;
    ShowInterstitial();
}

void GamePlay::OnResume() {
    FadeOut();
    HidePanels();
    GamePlayPanel->setActive(true);
    engine().time().timeScale = 1;
    engine().audio().volume = PrefsStore::getInt(kSound) != 0 ? 0.0f : 1.0f;
}

void GamePlay::OnComplete() {
    FadeOut();
    HeadShotTxt->text = std::to_string(headshots);
    Total_KillsTxt->text = std::to_string(Killed_Enemies);
    Total_RewardTxt->text = std::to_string(reward());
    // The same rule in both modes: it compares levelNum whatever the mode.
    const int unlocked = PrefsStore::getInt(kLevels);
    if (unlocked <= kLastLevel - 1 && MainMenu::levelNum == unlocked)
        PrefsStore::setInt(kLevels, unlocked + 1);
    HidePanels();
    CompletePanel->setActive(true);
    ShowInterstitial();
}

void GamePlay::OnFail() {
    FadeOut();
    HidePanels();
    PlayerCanvas->setActive(false);
    canvasOf(*MiniMapObj).setEnabled(false);
    startRoutine(Failed());
}

// Real time: the failure panel comes whatever the time scale. It hides no other panel.
engine::Routine GamePlay::Failed() {
    co_await engine::waitForRealSeconds(kFailedAfter);
    HeadShotTxt2->text = std::to_string(headshots);
    Total_KillsTxt2->text = std::to_string(Killed_Enemies);
    Total_RewardTxt2->text = std::to_string(reward());
    FailPanel->setActive(true);
    ShowInterstitial();
}

// The first four levels follow one another at once; after those the player picks the
// next one in the menu's level selection.
// Once one of the results' buttons has asked for a scene, the others are ignored until it
// comes: two presses in one frame would otherwise skip a level, even into a locked one.
void GamePlay::OnNext() {
    if (engine().sceneLoadPending()) return;
    MainMenu::levelNum += 1;
    if (MainMenu::levelNum <= 3) {
        engine().loadScene(engine().activeSceneName());
    } else {
        MainMenu::isNext = true;
        OnHome();
    }
}

void GamePlay::OnRestart() {
    if (engine().sceneLoadPending()) return;
    engine().loadScene(engine().activeSceneName());
}

void GamePlay::OnHome() {
    if (engine().sceneLoadPending()) return;
    engine().loadScene(app::kMainMenuScene);
}

void GamePlay::showEnemyCount() {
    Enemies_Txt->text = std::to_string(Killed_Enemies) + "/" +
                        std::to_string(Specifec_Levels_Properties::instance->Total_Enemies);
}

// [SECTION] Health kits and grenades

// At full HP no kit is used; the HP-changed event is not raised, the bar follows next frame.
void GamePlay::IncreaseHP(float hp) {
    if (PrefsStore::getInt(kHealth) >= 1) {
        if (Ply->hp != Ply->maxHp) {
            add(kHealth, -1);
            kit::raiseFact(engine(), kit::FactKind::HealthKitUsed, hp);
        }
        Ply->hp += hp;
        if (Ply->hp > Ply->maxHp) Ply->hp = Ply->maxHp;
    }
    UpdateHealthInfo();
}

void GamePlay::UpdateHealthInfo() {
    HealthTxt->text = std::to_string(PrefsStore::getInt(kHealth));
    HealthBtn->interactable = PrefsStore::getInt(kHealth) >= 1;
}

void GamePlay::UpdateGrenadeInfo() { GrenadeTxt->text = std::to_string(PrefsStore::getInt(kGrenade)); }

// [SECTION] Ad placements

void GamePlay::ShowInterstitial() { AdsManager::Instance->ShowInterstitialLoading(); }
