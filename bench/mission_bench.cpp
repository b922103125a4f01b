// What a mission costs: one frame of the "GamePlay" scene in the middle of a fight (the
// level's soldiers and the spawner's, all acting, with the player standing and taking
// it), and whole levels played by the kit's bot headless, from the scene's load to the
// completion panel, measured in game seconds simulated per wall-clock second.
//
// The real game runs here: the scenes of scenes::install on a virtual clock, a scratch
// save, the splash and the menu passed through once so the ad services exist as in play.
// The argument is the level index; -1 is the battleground.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "engine/reflection.hpp"
#include "engine/save_store.hpp"
#include "kit/arena.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/player_bot.hpp"
#include "platform/platform.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/game_play.hpp"
#include "scenes/install.hpp"

namespace {

constexpr double kPlayFrame = 1.0 / 60;
// A headless simulation takes big steps: five physics steps a frame.
constexpr double kSimulationFrame = 0.1;

class Game {
public:
    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        store_ = engine::SaveStore::open(dir_ / "save.sqlite3");
        store_->setInt("policy", 1);
        store_->setInt("once", 1);
        store_->setInt("health", 3);
        store_->setInt("grenade", 2);
        for (int gun = 0; gun < 8; ++gun) store_->setInt("gun" + std::to_string(gun), 1);
        scenes::registerTypes();
        engine_ = std::make_unique<engine::Engine>(clock_);
        engine_->setStore(store_.get());
        scenes::install(*engine_, platform_);
        engine_->startScene("Splash");
        while (engine_->activeSceneName() != "MainMenu") frame(kPlayFrame);
        frame(kPlayFrame);
        kit::Arena::setAutonomous(true);
    }
    ~Game() {
        engine_->shutdown();
        engine_.reset();
        store_.reset();
        engine::Registry::global().resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the mission for the level and ends its cut scene.
    void mission(int level, std::uint64_t seed) {
        MainMenu::Mode1 = level >= 0;
        MainMenu::Mode2 = level < 0;
        MainMenu::levelNum = level < 0 ? 0 : level;
        engine::PrefsStore::setInt("currentGun", 0);
        engine_->random().seed(seed);
        engine_->loadScene("GamePlay");
        frame(kPlayFrame);
        play().FinishCutScene();
        frame(kPlayFrame);
    }
    void frame(double seconds) {
        clock_.advance(seconds);
        engine_->frame();
    }
    GamePlay& play() { return *GamePlay::instance; }
    kit::PlayerCharacter& player() { return *play().Ply; }
    engine::Engine& engine() { return *engine_; }

private:
    std::filesystem::path dir_;
    engine::VirtualClock clock_;
    std::unique_ptr<engine::SaveStore> store_;
    platform::Platform platform_;
    std::unique_ptr<engine::Engine> engine_;
};

void levels(benchmark::internal::Benchmark* b) {
    for (int level : {0, 25, 49, -1}) b->Arg(level);
}

// The fight is under way (ten seconds in) and never ends: the player's HP is put back
// before every frame.
void BM_MissionFrame(benchmark::State& state) {
    Game game;
    game.mission(static_cast<int>(state.range(0)), 1);
    for (int i = 0; i < 600; ++i) {
        game.player().hp = game.player().maxHp;
        game.frame(kPlayFrame);
    }
    int soldiers = 0;
    for (engine::Behaviour* b : game.engine().behaviours()) {
        if (auto* s = dynamic_cast<kit::EnemySoldier*>(b); s && !s->dead && s->object().activeInHierarchy())
            ++soldiers;
    }
    for (auto _ : state) {
        game.player().hp = game.player().maxHp;
        game.frame(kPlayFrame);
    }
    state.counters["soldiers"] = soldiers;
}
BENCHMARK(BM_MissionFrame)->Apply(levels)->Unit(benchmark::kMicrosecond);

// A whole level per iteration, its scene load included: the bot plays from the end of
// the cut scene until the completion panel shows (or the player dies, or 10 game minutes).
void BM_BotPlaysMission(benchmark::State& state) {
    Game game;
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    std::int64_t won = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        game.mission(level, seed++);
        game.player().object().addComponent<kit::PlayerBot>();
        double t = 0;
        while (!game.play().CompletePanel->activeSelf() && game.player().alive && t < 600) {
            game.frame(kSimulationFrame);
            t += kSimulationFrame;
        }
        gameSeconds += t;
        won += game.play().CompletePanel->activeSelf() && game.player().alive ? 1 : 0;
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_level"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotPlaysMission)->Apply(levels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
