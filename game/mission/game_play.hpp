// The mission controller of the "GamePlay" scene. It runs one mission from the intro cut
// scene to the results: it activates the level the main menu chose, places the player at
// the level's start point, counts kills and head hits, pays cash and gems, decides
// completion, shows the pause, failure and completion panels, unlocks the next level and
// leaves for the next level, a restart or the main menu. It also shows and uses the two
// stored consumables (health kits and grenades) and keeps the HUD health bar.
//
// The shooter kit reaches it only through the game's hooks (game/mission/kit_hooks.hpp),
// by way of the published instance: an enemy's death calls OnEnemyKill, a head hit raises
// headshots, the player's death calls OnFail and a grenade throw calls UpdateGrenadeInfo.
// The level itself (its enemy total, patrol points and spawner) lives on the level root:
// Specifec_Levels_Properties and NPCSpawner.
#pragma once

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"
#include "kit/player_character.hpp"

class GamePlay : public engine::Behaviour {
public:
    engine::Ref<engine::Object> GamePlayPanel;
    engine::Ref<engine::Object> PausePanel;
    engine::Ref<engine::Object> FailPanel;
    engine::Ref<engine::Object> CompletePanel;
    engine::Ref<engine::Object> Player;
    engine::Ref<engine::Object> PlayerCamera;
    engine::Ref<engine::Object> MainCanvas;
    engine::Ref<engine::Object> PlayerCanvas;
    // The wearable items on the mission's player model, by item index.
    engine::Array<engine::Ref<engine::Object>> Shirts, Bottoms, Shoes, Caps, Glasses, Gloves;
    // Shown only when the vehicle is owned.
    engine::Array<engine::Ref<engine::Object>> Vehicle_1;
    engine::Ref<engine::Object> PermanentInput;
    engine::Ref<engine::Object> MovementInput;
    engine::Ref<engine::Text> GrenadeTxt;
    engine::Ref<engine::Text> HealthTxt;
    engine::Ref<engine::Button> HealthBtn;
    // Carries the canvas component that is enabled and disabled.
    engine::Ref<engine::Object> MiniMapObj;
    engine::Ref<engine::Object> CutSceneObj;
    // Its fade plays each time the object is activated.
    engine::Ref<engine::Object> FadeOutImg;
    engine::Ref<engine::Text> Enemies_Txt;
    int Killed_Enemies = 0;
    int headshots = 0;
    // The campaign's level roots, by level index.
    engine::Array<engine::Ref<engine::Object>> levels;
    engine::Ref<engine::Object> BattleGroundLevel;
    engine::Ref<engine::Text> HeadShotTxt, Total_KillsTxt, Total_RewardTxt;
    engine::Ref<engine::Text> HeadShotTxt2, Total_KillsTxt2, Total_RewardTxt2;
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::Object> SkipBtnCanvas;
    static inline engine::Ref<GamePlay> instance;
    engine::Ref<kit::PlayerCharacter> Ply;

    // [SECTION] The mission's course
    void FinishCutScene();
    void FadeOut();
    void OnEnemyKill();
    void OnPause();
    void OnResume();
    void OnComplete();
    void OnFail();
    void OnNext();
    void OnRestart();
    void OnHome();
    void HidePanels();
    engine::Routine CreateEnemy();
    engine::Routine Failed();

    // [SECTION] Health kits and grenades
    void IncreaseHP(float hp);
    void UpdateHealthInfo();
    void UpdateGrenadeInfo();

    // [SECTION] Ad placements
    void ShowInterstitial();
    // No screen of the mission shows a banner or a rectangle: these do nothing.
    void ShowBanner() {}
    void HideBanner() {}
    void ShowRect() {}
    void HideRect() {}

    static void reflect(engine::TypeBuilder<GamePlay>& t);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void showEnemyCount();
    [[nodiscard]] int reward() const { return headshots * 200 + Killed_Enemies * 100; }
};
