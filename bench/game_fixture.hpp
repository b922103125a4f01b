// The whole game on a virtual clock, for the benchmark programs and the frame-count
// program: the scenes of scenes::install, a scratch save in a folder of its own, the
// platform's networks in their scripted mode (nothing answers unless told, and no
// callback comes from another thread), and one seed. Nothing here reads the wall clock,
// so the same calls give the same frames on any machine.
//
// A run starts where a returning player starts: the privacy notice accepted and the
// first run done (so the menu opens on the main screen), every gun owned, a few grenades
// and health kits. GameRun::Start::Consent leaves the save empty instead, so the splash
// screen stays on the notice.
//
// Scenarios put the game into one state (a menu panel, the cut scene, a fight) by the
// player's own route where there is one: clicks on the scene's buttons by object path.
#pragma once

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, declared here

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "engine/reflection.hpp"
#include "engine/save_store.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/player_bot.hpp"
#include "kit/player_character.hpp"
#include "platform/platform.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/game_play.hpp"
#include "game/mission/npc_spawner.hpp"
#include "scenes/install.hpp"

namespace bench {

// A frame of play, and the big step of a headless simulation (five physics steps).
constexpr double kPlayFrame = 1.0 / 60;
constexpr double kSimulationFrame = 0.1;

// The level index of a mission; the battleground has none.
constexpr int kBattleground = -1;

class GameRun {
public:
    enum class Start { Consent, Menu };

    // `scratchRoot` is where the save's folder is made. The frame-count program passes a
    // fixed one, so the save's path has the same length on every machine.
    explicit GameRun(Start start = Start::Menu,
                     const std::filesystem::path& scratchRoot = std::filesystem::temp_directory_path()) {
        std::string pattern = (scratchRoot / "vornhelm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder under " + pattern);
        dir_ = pattern;
        store_ = engine::SaveStore::open(dir_ / "save.sqlite3");
        if (start == Start::Menu) {
            store_->setInt("policy", 1);
            store_->setInt("once", 1);
            store_->setInt("health", 3);
            store_->setInt("grenade", 2);
            for (int gun = 0; gun < 8; ++gun) store_->setInt("gun" + std::to_string(gun), 1);
        }
        store_->flush();
        scenes::registerTypes();
        engine_ = std::make_unique<engine::Engine>(clock_);
        engine_->setStore(store_.get());
        engine_->random().seed(1);
        scenes::install(*engine_, platform_);
        engine_->startScene("Splash");
        if (start == Start::Menu) {
            // The splash waits 5 s and loads for half a second.
            for (int i = 0; i < 600 && engine_->activeSceneName() != "MainMenu"; ++i) frame(kPlayFrame);
            if (engine_->activeSceneName() != "MainMenu") throw std::runtime_error("the menu never opened");
            frame(kPlayFrame);
        }
        kit::Arena::setAutonomous(true);
    }
    ~GameRun() {
        engine_->shutdown();
        engine_.reset();
        store_.reset();
        engine::Registry::global().resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void frame(double seconds = kPlayFrame) {
        clock_.advance(seconds);
        engine_->frame();
    }
    void frames(int count, double seconds = kPlayFrame) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }

    // The object at a path of names from a top-level object, "Canvas/MainScreen/PlayButton".
    [[nodiscard]] engine::Object& object(std::string_view path) const {
        const std::string_view rootName = path.substr(0, path.find('/'));
        for (engine::Object* root : engine_->roots()) {
            if (root->name != rootName) continue;
            if (rootName.size() == path.size()) return *root;
            if (engine::Object* found = root->find(path.substr(rootName.size() + 1))) return *found;
        }
        throw std::runtime_error("no object " + std::string(path));
    }
    // A player's click; a button that is hidden or not interactable is a broken route.
    void click(std::string_view path) {
        auto* button = object(path).getComponent<engine::Button>();
        if (button == nullptr || !button->click())
            throw std::runtime_error("cannot click " + std::string(path));
    }

    // Loads the mission of a level (kBattleground for the battleground) with the seed, and
    // runs the scene switch; the cut scene is on.
    void loadMission(int level, std::uint64_t seed) {
        MainMenu::Mode1 = level != kBattleground;
        MainMenu::Mode2 = level == kBattleground;
        MainMenu::levelNum = level == kBattleground ? 0 : level;
        engine::PrefsStore::setInt("currentGun", 0);
        engine_->random().seed(seed);
        engine_->loadScene("GamePlay");
        frame(kPlayFrame);
    }
    // The mission with its cut scene skipped: the fight begins.
    void mission(int level, std::uint64_t seed) {
        loadMission(level, seed);
        play().FinishCutScene();
        frame(kPlayFrame);
    }

    GamePlay& play() const { return *GamePlay::instance; }
    kit::PlayerCharacter& player() const { return *play().Ply; }
    kit::PlayerBot& addBot() { return player().object().addComponent<kit::PlayerBot>(); }
    engine::Engine& engine() const { return *engine_; }
    engine::SaveStore& store() const { return *store_; }
    engine::VirtualClock& clock() { return clock_; }

    [[nodiscard]] bool missionOver() const { return play().CompletePanel->activeSelf() || !player().alive; }

    // Soldiers alive in the fight, those shooting at the player, and the bullets in flight.
    // Only in the mission: elsewhere looking for the arena would make one.
    struct Fight {
        int soldiers = 0;
        int attacking = 0;
        std::size_t bullets = 0;
    };
    [[nodiscard]] Fight fight() const {
        if (engine_->activeSceneName() != "GamePlay")
            throw std::runtime_error("no fight outside the mission");
        Fight f;
        for (engine::Behaviour* b : engine_->behaviours()) {
            auto* s = dynamic_cast<kit::EnemySoldier*>(b);
            if (s == nullptr || s->dead || !s->object().activeInHierarchy()) continue;
            ++f.soldiers;
            if (s->mode() == kit::Enemy::Mode::Attack) ++f.attacking;
        }
        f.bullets = kit::Arena::of(*engine_).bullets().size();
        return f;
    }

    // More soldiers from the level's own spawner templates, in a ring around the player
    // from 12 to 24 m out, all facing the player: each comes with the game's hooks.
    void surround(int count) {
        NPCSpawner& spawner = *NPCSpawner::instance;
        const engine::Vector3 centre = player().object().transform().position();
        for (int i = 0; i < count; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            const float radius = 12.0f + 12.0f * static_cast<float>(i % 3) / 2.0f;
            const engine::Vector3 at{centre.x + radius * std::cos(angle), centre.y,
                                     centre.z + radius * std::sin(angle)};
            const engine::Template& prefab = spawner.BossLevelPrefab[i % spawner.BossLevelPrefab.size()];
            engine_->instantiate(prefab, at, engine::kIdentityRotation);
        }
    }

private:
    std::filesystem::path dir_;
    engine::VirtualClock clock_;
    std::unique_ptr<engine::SaveStore> store_;
    platform::Platform platform_;
    std::unique_ptr<engine::Engine> engine_;
};

// [SECTION] The menu's panels, by the player's route from the main screen

struct MenuPanel {
    const char* name;
    // Clicks from the main screen, "" ends the list.
    const char* route[6];
};

inline constexpr MenuPanel kMenuPanels[] = {
    {"main", {""}},
    {"settings", {"Canvas/MainScreen/SettingsButton", ""}},
    {"mode-choice", {"Canvas/MainScreen/PlayButton", ""}},
    {"levels", {"Canvas/MainScreen/PlayButton", "Canvas/ModeChoice/CampaignButton", ""}},
    {"gun-store",
     {"Canvas/MainScreen/PlayButton", "Canvas/ModeChoice/CampaignButton", "Canvas/LevelsPanel/Level1",
      "Canvas/LevelsPanel/NextButton", ""}},
    {"profile", {"Canvas/MainScreen/ProfileButton", ""}},
    {"studio", {"Canvas/MainScreen/StudioButton", ""}},
    {"vehicle-store", {"Canvas/MainScreen/VehicleButton", ""}},
    {"shop", {"Canvas/MainScreen/ShopButton", ""}},
    {"daily-reward", {"Canvas/MainScreen/DailyRewardButton", ""}},
    {"exit-dialog", {"Canvas/MainScreen/QuitButton", ""}},
};

// Clicks the panel's route, then lets its fade and entrance finish (two seconds).
inline void openPanel(GameRun& game, const MenuPanel& panel) {
    for (const char* step : panel.route) {
        if (*step == '\0') break;
        game.click(step);
        game.frame();
    }
    game.frames(120);
}

}  // namespace bench
