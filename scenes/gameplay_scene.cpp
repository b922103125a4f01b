// "GamePlay": one mission. The scene opens on the cut scene and its skip button; the
// player character, its camera, the two canvases (the kit's HUD on PlayerCanvas, the
// mission's panels on MainCanvas) and the 51 level roots wait inactive until the mission
// controller ends the cut scene and switches on the level the menu chose. Panels are laid
// out on the 160 x 90 landscape grid; every button carries a label and clicks.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_source.hpp"
#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/event_hub.hpp"
#include "kit/gun_table.hpp"
#include "kit/prefabs.hpp"
#include "kit/presentation.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/auto_fire_switch.hpp"
#include "game/mission/button_sound.hpp"
#include "game/mission/game_play.hpp"
#include "game/mission/kit_hooks.hpp"
#include "game/mission/results_summary.hpp"
#include "game/mission/vehicle_buttons.hpp"
#include "game/progress/keys.hpp"
#include "game/util/fade_image.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/level_generator.hpp"
#include "scenes/scene_utilities.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

namespace {

// What one health kit restores: the amount the health button passes.
constexpr float kHealthKitHp = 150.0f;

struct Builder {
    engine::Engine& e;
    GamePlay& play;
    mission::ButtonSound& sound;
    // Counts the time in play, for the results panels; set with the HUD panel.
    engine::Ref<mission::MissionClock> clock = {};

    engine::Button& clickButton(engine::Object& parent, const std::string& name, Rect rect,
                                const std::string& label) {
        engine::Button& b = button(e, parent, name, rect, label);
        b.onClick.bind(sound, "play");
        return b;
    }
};

// [SECTION] The cut scene

void buildCutScene(Builder& b) {
    engine::Object& cut = placed(b.e, nullptr, "CutScene", kFullScreen, "Cut scene");
    cut.addComponent<engine::Animator>().play("Intro");
    withRoles(image(b.e, cut, "Backdrop", kFullScreen, "cutscene_backdrop"), engine::Role::Backdrop);
    text(b.e, cut, "Caption", {20, 72, 120, 8},
         "Enemy forces hold the valley. Your squad is already down: you go in alone.");
    engine::Object& camera = b.e.createObject("CutSceneCamera", &cut);
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    camera.transform().setPosition({0, 30, -40});
    b.play.CutSceneObj = cut;

    engine::Object& skip = placed(b.e, nullptr, "SkipCanvas", kFullScreen, "Skip the cut scene");
    skip.addComponent<engine::Canvas>();
    withRoles(b.clickButton(skip, "SkipButton", {134, 78, 24, 10}, "Skip"),
              engine::Role::MainAction | engine::Role::Back)
        .onClick.bind(b.play, "FinishCutScene");
    b.play.SkipBtnCanvas = skip;
}

// [SECTION] The player

struct WardrobeKind {
    const char* holder;
    const char* item;
    const progress::ItemFamily* family;
    engine::Array<engine::Ref<engine::Object>> GamePlay::*items;
};

// One object per item index and kind, all off until the costume is put on.
void buildWardrobe(Builder& b, engine::Object& player) {
    const WardrobeKind kinds[] = {
        {"Shirts", "Shirt", &progress::kShirts, &GamePlay::Shirts},
        {"Bottoms", "Bottom", &progress::kBottoms, &GamePlay::Bottoms},
        {"Shoes", "Shoe", &progress::kShoes, &GamePlay::Shoes},
        {"Caps", "Cap", &progress::kCaps, &GamePlay::Caps},
        {"Glasses", "Glasses", &progress::kGlasses, &GamePlay::Glasses},
        {"Gloves", "Gloves", &progress::kGloves, &GamePlay::Gloves},
    };
    engine::Object& costume = b.e.createObject("Costume", &player);
    for (const WardrobeKind& kind : kinds) {
        engine::Object& holder = b.e.createObject(kind.holder, &costume);
        for (int i = 0; i < kind.family->count; ++i) {
            engine::Object& item = b.e.createObject(kind.item + std::to_string(i), &holder);
            item.setActive(false);
            (b.play.*kind.items).push_back(item);
        }
    }
}

kit::PlayerCharacter& buildPlayerModel(Builder& b) {
    // Built inactive: the hooks its creation runs must be set first.
    engine::Object& o = b.e.createObject("Player");
    o.setActive(false);
    kit::PlayerCharacter& player = kit::buildPlayer(o);
    mission::hookPlayer(player);
    mission::hookAutoFire(*o.getComponent<kit::AutoFire>());
    buildWardrobe(b, o);
    b.play.Player = o;

    engine::Object& camera = b.e.createObject("PlayerCamera");
    camera.setActive(false);
    camera.tag = "MainCamera";
    camera.addComponent<engine::Camera>();
    // It keeps the player in view, and a grenade going off shakes it.
    addMissionCameraEffects(camera, o);
    b.play.PlayerCamera = camera;
    return player;
}

kit::WeaponChooser& buildPlayerCanvas(Builder& b) {
    engine::Object& canvas = placed(b.e, nullptr, "PlayerCanvas", kFullScreen, "Player HUD", false);
    canvas.addComponent<engine::Canvas>();
    const kit::Hud hud = kit::buildHud(b.e, canvas);
    // The chooser's buttons are named for the guns, in the gun store's order.
    for (int i = 0; i < hud.chooser->buttons.size(); ++i) {
        auto* layout = hud.chooser->buttons[i]->object().getComponent<engine::Layout>();
        if (layout && i < static_cast<int>(kit::kGuns.size()))
            layout->label = std::string(kit::kGuns[static_cast<std::size_t>(i)].name);
    }
    withRoles(hud.crosshair->object(), engine::Role::Crosshair);
    mission::hookChooser(*hud.chooser);
    mission::hookHealthWidget(*hud.health);
    // The emptied widget stays on the HUD for the hub to show and hide, but its bar is
    // not drawn: the bar the player sees is the mission's healthBar, and a second one
    // standing full above it would only mislead.
    if (engine::Image* kitBar = hud.health->bar.get()) kitBar->setEnabled(false);
    b.play.PlayerCanvas = canvas;
    return *hud.chooser;
}

// [SECTION] The mission's canvas: HUD, controls, minimap and the three panels

void buildHudPanel(Builder& b, engine::Object& canvas, kit::PlayerCharacter& player,
                   kit::WeaponChooser& chooser) {
    engine::Object& hud = placed(b.e, &canvas, "GamePlayPanel", kFullScreen, "Mission HUD", false);
    b.play.GamePlayPanel = hud;
    b.clock = hud.addComponent<mission::MissionClock>();
    withRoles(b.clickButton(hud, "PauseButton", {146, 2, 12, 9}, "Pause"), engine::Role::PauseToggle)
        .onClick.bind(b.play, "OnPause");
    b.play.Enemies_Txt = withRoles(text(b.e, hud, "EnemyCounter", {70, 2, 20, 6}, "0/0"),
                                   engine::Role::Counter | engine::Role::KillCounter);
    engine::Image& bar =
        withRoles(image(b.e, hud, "HealthBar", {2, 6, 40, 3}, "health_bar"), engine::Role::HealthBar);
    b.play.healthBar = bar;

    engine::Button& health = b.clickButton(hud, "HealthButton", {118, 40, 18, 10}, "Health kit");
    withRoles(health, engine::Role::Supply, kit::kSupplyHealthKits);
    health.onClick.bind(b.play, "IncreaseHP", kHealthKitHp);
    b.play.HealthBtn = health;
    icon(b.e, health.object(), "Icon", {1, 1, 8, 8}, "health_kit", "");
    b.play.HealthTxt =
        withRoles(text(b.e, health.object(), "Count", {13, 0, 5, 5}, "0"), engine::Role::Counter);
    engine::Button& grenade = b.clickButton(hud, "GrenadeButton", {138, 40, 18, 10}, "Grenade");
    withRoles(grenade, engine::Role::Supply, kit::kSupplyGrenades);
    grenade.onClick.bind(player, "throwGrenade");
    icon(b.e, grenade.object(), "Icon", {1, 1, 8, 8}, "grenade", "");
    b.play.GrenadeTxt =
        withRoles(text(b.e, grenade.object(), "Count", {13, 0, 5, 5}, "0"), engine::Role::Counter);
    b.clickButton(hud, "WeaponButton", {118, 52, 38, 8}, "Weapons").onClick.bind(chooser, "open");
}

void buildControls(Builder& b, engine::Object& canvas, kit::PlayerCharacter& player) {
    engine::Object& movement = placed(b.e, &canvas, "MovementInput", {4, 58, 28, 28}, "Move", false);
    withRoles(image(b.e, movement, "Joystick", {4, 4, 20, 20}, "joystick"), engine::Role::Stick);
    b.play.MovementInput = movement;

    engine::Object& controls = placed(b.e, &canvas, "PermanentInput", {40, 76, 76, 12}, "Controls", false);
    b.clickButton(controls, "ReloadButton", {0, 0, 18, 12}, "Reload").onClick.bind(player, "reload");
    engine::Object& aim = placed(b.e, &controls, "AimToggle", {19, 0, 18, 12}, "Aim");
    aim.addComponent<engine::Toggle>().onValueChanged.bindValue(player, "setAiming");
    withRoles(aim, engine::Role::AimToggle);
    engine::Object& run = placed(b.e, &controls, "RunToggle", {38, 0, 18, 12}, "Run");
    run.addComponent<engine::Toggle>().onValueChanged.bindValue(player, "setRunning");
    withRoles(run, engine::Role::RunToggle);
    engine::Object& vehicle = placed(b.e, &controls, "VehicleControls", {57, 0, 19, 12}, "Vehicle");
    engine::Button& getIn =
        withRoles(b.clickButton(vehicle, "GetInButton", {0, 0, 19, 6}, "Get in"), engine::Role::VehicleEnter);
    getIn.onClick.bind(player, "enterVehicle");
    engine::Button& getOut = withRoles(b.clickButton(vehicle, "GetOutButton", {0, 6, 19, 6}, "Get out"),
                                       engine::Role::VehicleExit);
    getOut.onClick.bind(player, "exitVehicle");
    auto& shown = vehicle.addComponent<mission::VehicleButtons>();
    shown.player = player;
    shown.getIn = getIn.object();
    shown.getOut = getOut.object();
    b.play.PermanentInput = controls;

    engine::Object& minimap = placed(b.e, &canvas, "MiniMap", {2, 12, 26, 26}, "Minimap");
    minimap.addComponent<engine::Canvas>().setEnabled(false);
    withRoles(image(b.e, minimap, "Map", {0, 0, 26, 26}, "minimap"), engine::Role::Minimap);
    b.play.MiniMapObj = minimap;
}

// The pause and results panels end above the controls row (y 76), which stays on screen.
void buildPausePanel(Builder& b, engine::Object& canvas, kit::AutoFire& autoFire) {
    engine::Object& pause = panel(b.e, &canvas, "PausePanel", {45, 8, 70, 68}, "Paused", false);
    b.play.PausePanel = pause;
    text(b.e, pause, "Title", {5, 3, 60, 8}, "Paused");
    withRoles(b.clickButton(pause, "ResumeButton", {10, 15, 50, 10}, "Resume"),
              engine::Role::PauseToggle | engine::Role::MainAction)
        .onClick.bind(b.play, "OnResume");
    b.clickButton(pause, "RestartButton", {10, 29, 50, 10}, "Restart").onClick.bind(b.play, "OnRestart");
    b.clickButton(pause, "HomeButton", {10, 43, 50, 10}, "Home").onClick.bind(b.play, "OnHome");
    // The kit's automatic-fire setting, the one the player can change.
    engine::Object& autoShot = placed(b.e, &pause, "AutoFireToggle", {10, 57, 50, 10}, "Auto fire");
    autoShot.addComponent<engine::Toggle>().onValueChanged.bindValue(autoFire, "setAutoFire");
    autoShot.addComponent<mission::AutoFireSwitch>().autoFire = autoFire;
}

struct ResultTexts {
    engine::Ref<engine::Text> headshots, kills, reward;
};

// One row of a results panel: its label and its value, which the panel's owner writes.
engine::Ref<engine::Text> resultRow(Builder& b, engine::Object& panel, int row, const std::string& label,
                                    const std::string& name) {
    const float y = 12 + 8.0f * static_cast<float>(row);
    text(b.e, panel, name + "Label", {16, y, 32, 7}, label);
    return withRoles(text(b.e, panel, name + "Value", {50, y, 24, 7}, "0"), engine::Role::Counter);
}

// The controller's rows (head hits, kills, the cash reward), then the time in play,
// which the summary writes when the panel opens.
ResultTexts resultRows(Builder& b, engine::Object& panel) {
    ResultTexts rows;
    rows.headshots = resultRow(b, panel, 0, "Headshots", "Headshots");
    rows.kills = resultRow(b, panel, 1, "Kills", "Kills");
    rows.reward = resultRow(b, panel, 2, "Reward", "Reward");
    auto& summary = panel.addComponent<mission::ResultsSummary>();
    summary.clock = b.clock;
    summary.timeTxt = resultRow(b, panel, 3, "Time", "Time");
    return rows;
}

void buildResultPanels(Builder& b, engine::Object& canvas) {
    engine::Object& fail = panel(b.e, &canvas, "FailPanel", {35, 9, 90, 66}, "Mission failed", false);
    b.play.FailPanel = fail;
    text(b.e, fail, "Title", {5, 3, 80, 8}, "Mission Failed");
    const ResultTexts failed = resultRows(b, fail);
    b.play.HeadShotTxt2 = failed.headshots;
    b.play.Total_KillsTxt2 = failed.kills;
    b.play.Total_RewardTxt2 = failed.reward;
    withRoles(b.clickButton(fail, "HomeButton", {8, 52, 34, 10}, "Home"), engine::Role::Back)
        .onClick.bind(b.play, "OnHome");
    withRoles(b.clickButton(fail, "RestartButton", {48, 52, 34, 10}, "Restart"), engine::Role::MainAction)
        .onClick.bind(b.play, "OnRestart");

    engine::Object& done = panel(b.e, &canvas, "CompletePanel", {35, 9, 90, 66}, "Mission complete", false);
    b.play.CompletePanel = done;
    text(b.e, done, "Title", {5, 3, 80, 8}, "Mission Complete");
    const ResultTexts completed = resultRows(b, done);
    b.play.HeadShotTxt = completed.headshots;
    b.play.Total_KillsTxt = completed.kills;
    b.play.Total_RewardTxt = completed.reward;
    withRoles(b.clickButton(done, "HomeButton", {5, 52, 25, 10}, "Home"), engine::Role::Back)
        .onClick.bind(b.play, "OnHome");
    b.clickButton(done, "RestartButton", {32, 52, 26, 10}, "Restart").onClick.bind(b.play, "OnRestart");
    engine::Button& next =
        withRoles(b.clickButton(done, "NextButton", {60, 52, 25, 10}, "Next"), engine::Role::MainAction);
    next.onClick.bind(b.play, "OnNext");
    // The battleground is no step of the campaign: its panel shows no Next, which would
    // replay it and unlock one more campaign level each time.
    if (MainMenu::Mode2) next.object().setActive(false);
}

// [SECTION] The levels

// The campaign by index, then the battleground.
int planSlot(int index) { return index == kBattleground ? kCampaignLevels : index; }

// The plans depend on nothing but their seeds, so they are made once per run of the
// program, not at every load.
const std::vector<LevelPlan>& missionPlans() {
    static const std::vector<LevelPlan> plans = [] {
        std::vector<LevelPlan> all;
        for (int i = 0; i <= kCampaignLevels; ++i) {
            const int index = i < kCampaignLevels ? i : kBattleground;
            all.push_back(planLevel(index, levelSeed(index)));
        }
        return all;
    }();
    return plans;
}

// The plan check (its reachability flood is the dear part) for the level about to be
// played only, once per run of the program: the tests check every shipped plan, and a
// one-mission run should not pay for fifty levels it never plays.
const std::vector<std::string>& planProblems(int slot) {
    static std::vector<std::optional<std::vector<std::string>>> verdicts(kCampaignLevels + 1);
    std::optional<std::vector<std::string>>& verdict = verdicts[static_cast<std::size_t>(slot)];
    if (!verdict) verdict = checkPlan(missionPlans()[static_cast<std::size_t>(slot)]);
    return *verdict;
}

// The plan slot of the level the menu chose, as the mission will activate it; none when
// no level is chosen (the mission then plays none).
std::optional<int> chosenSlot() {
    if (MainMenu::Mode1) {
        if (MainMenu::levelNum >= 0 && MainMenu::levelNum < kCampaignLevels) return MainMenu::levelNum;
        return std::nullopt;
    }
    if (MainMenu::Mode2) return planSlot(kBattleground);
    return std::nullopt;
}

// Every level is built; the one the menu chose is checked as planned and as the mission
// reads it (the tests check every shipped level both ways, and the built check's walks
// over fifty levels were 3% of a one-mission run). A fault is one logged scene
// error naming each problem, and the rest of the scene still comes up.
std::vector<std::string> buildLevels(Builder& b) {
    const std::vector<LevelPlan>& plans = missionPlans();
    std::vector<std::string> problems;
    const std::optional<int> slot = chosenSlot();
    if (slot) problems = planProblems(*slot);
    engine::Object& holder = b.e.createObject("Levels");
    auto add = [&](int index) {
        const LevelPlan& plan = plans[static_cast<std::size_t>(planSlot(index))];
        const BuiltLevel built = buildLevel(b.e, &holder, plan);
        if (slot && planSlot(index) == *slot) {
            for (std::string& p : checkLevelRoot(*built.root)) problems.push_back(std::move(p));
        }
        b.play.Vehicle_1.push_back(built.vehicle);
        return built.root;
    };
    for (int i = 0; i < kCampaignLevels; ++i) b.play.levels.push_back(add(i));
    b.play.BattleGroundLevel = add(kBattleground);
    return problems;
}

}  // namespace

void buildGamePlay(engine::Engine& e) {
    // The kit's battlefield and event hub, there from the first frame.
    engine::Object& kitObject = e.createObject("Kit");
    kitObject.addComponent<kit::Arena>();
    kitObject.addComponent<kit::EventHub>();

    engine::Object& controller = e.createObject("GamePlay");
    auto& play = controller.addComponent<GamePlay>();
    auto& sound = controller.addComponent<mission::ButtonSound>();
    sound.source = controller.addComponent<engine::AudioSource>();
    Builder b{e, play, sound};

    buildCutScene(b);
    kit::PlayerCharacter& player = buildPlayerModel(b);
    kit::WeaponChooser& chooser = buildPlayerCanvas(b);

    engine::Object& canvas = placed(e, nullptr, "MainCanvas", kFullScreen, "Mission", false);
    canvas.addComponent<engine::Canvas>();
    b.play.MainCanvas = canvas;
    buildHudPanel(b, canvas, player, chooser);
    buildControls(b, canvas, player);
    buildPausePanel(b, canvas, *player.object().getComponent<kit::AutoFire>());
    buildResultPanels(b, canvas);

    const std::vector<std::string> problems = buildLevels(b);

    // Last, so it covers everything while it fades; outside the canvases, so it also
    // fades over the cut scene.
    engine::Object& fadeCanvas = placed(e, nullptr, "FadeCanvas", kFullScreen, "Fade");
    fadeCanvas.addComponent<engine::Canvas>();
    engine::Image& fade =
        withRoles(image(e, fadeCanvas, "FadeOutImg", kFullScreen, "fade", false), engine::Role::Fade);
    fade.color = engine::Color::kBlack;
    fade.object().addComponent<util::FadeImage>();
    b.play.FadeOutImg = fade.object();

    if (!problems.empty()) {
        std::string all = "invalid level data";
        for (const std::string& p : problems) all += "; " + p;
        throw engine::EngineError(all);
    }
}

}  // namespace scenes
