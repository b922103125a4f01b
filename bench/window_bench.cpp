// What a frame of the window costs, drawn at 1280 x 720 by SDL's software renderer into
// an off-screen window (SDL's offscreen video driver): the whole game runs as `vornhelm
// play` runs it in a window (frontend::PlayLoop with the window display), on a virtual
// clock.
//
//   BM_WindowIdleMenu      the main screen standing still: the display's part of a frame,
//                          which sees nothing changed and draws nothing; "allocs/frame"
//                          counts heap allocations in it
//   BM_WindowMenuRedraw    the same screen drawn anew every frame (after any change)
//                          ("allocs/frame" in it and in the crowd: heap allocations in
//                          the picture's part)
//   BM_WindowMenuStep      the same, the whole frame: events, the Ui, the engine, picture
//   BM_WindowCrowdMission  the battleground with 40 more soldiers round the player (51
//                          soldiers, a third of them shooting): the picture of one frame,
//                          the engine's frame between measured ones not counted
//   BM_WindowIdleCpu       the idle main screen paced as play paces it (60 frames a second,
//                          vsync off) for two seconds: "cpu" is the share of one core used
//
// Figures and how to run it: bench/README.md.
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): setenv is POSIX, declared here
#include <time.h>    // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX, declared here

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/clock.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/player_character.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/game_play.hpp"
#include "game/mission/npc_spawner.hpp"
#include "scenes/install.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/window_display.hpp"
#include "frontend/window/window_play.hpp"

#include "bench/alloc_counter.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

// The game in an off-screen window on a scratch save where the privacy notice and the
// profile are done; the main screen is up.
class WindowRun {
public:
    WindowRun() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-wbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        dir_ = pattern;
        {
            auto store = engine::SaveStore::open(dir_ / "save.sqlite3");
            store->setInt("policy", 1);
            store->setInt("once", 1);
            store->setInt("health", 3);
            store->setInt("grenade", 2);
            for (int gun = 0; gun < 8; ++gun) store->setInt("gun" + std::to_string(gun), 1);
            store->flush();
        }
        std::string why;
        window::HostOptions options;
        options.vsync = false;
        options.audio = false;
        options.inMemory = true;
        win_ = window::openWindow(options, why);
        if (!win_.host) throw std::runtime_error("no window: " + why);
        session_.emplace(frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}, clock_,
                         dir_ / "save.sqlite3");
        session_->setSeed(1);
        session_->start(std::nullopt);
        ui_.emplace();
        display_.emplace(*win_.host, *win_.fonts);
        loop_.emplace(*session_, *display_, *ui_);
        display_->attach(*session_, *ui_, loop_->mission());
        for (int i = 0; i < 900 && engine().activeSceneName() != "MainMenu"; ++i) step();
        if (engine().activeSceneName() != "MainMenu") throw std::runtime_error("the menu never opened");
        for (int i = 0; i < 120; ++i) step();
    }
    ~WindowRun() {
        loop_.reset();
        display_.reset();
        if (session_ && session_->running()) session_->quit();
        session_.reset();
        ui_.reset();
        win_.fonts.reset();
        win_.host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void step() {
        loop_->step();
        clock_.advance(kFrame);
    }
    // Only the engine's frame and the Ui's reading of it, no picture.
    void engineFrame() {
        clock_.advance(kFrame);
        engine().frame();
        ui_->refresh(engine());
    }
    void present() { display_->present(*ui_, clock_.realSeconds()); }
    void redraw() {
        display_->draw(clock_.realSeconds());
        SDL_RenderPresent(display_->host().renderer());
    }

    engine::Engine& engine() { return session_->engine(); }
    frontend::PlayLoop& loop() { return *loop_; }
    window::WindowDisplay& display() { return *display_; }

    // The battleground, its cut scene skipped, and `extra` soldiers from the level's own
    // spawner templates in a ring 12 to 24 m round the player.
    void crowd(int extra) {
        MainMenu::Mode1 = false;
        MainMenu::Mode2 = true;
        MainMenu::levelNum = 0;
        engine::PrefsStore::setInt("currentGun", 0);
        engine().random().seed(1);
        engine().loadScene("GamePlay");
        step();
        GamePlay::instance->FinishCutScene();
        step();
        NPCSpawner& spawner = *NPCSpawner::instance;
        const engine::Vector3 centre = player().object().transform().position();
        for (int i = 0; i < extra; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(extra);
            const float radius = 12.0f + 12.0f * static_cast<float>(i % 3) / 2.0f;
            const engine::Vector3 at{centre.x + radius * std::cos(angle), centre.y,
                                     centre.z + radius * std::sin(angle)};
            const engine::Template& prefab = spawner.BossLevelPrefab[i % spawner.BossLevelPrefab.size()];
            engine().instantiate(prefab, at, engine::kIdentityRotation);
        }
    }
    kit::PlayerCharacter& player() { return *GamePlay::instance->Ply; }
    int soldiers() {
        int n = 0;
        for (engine::Behaviour* b : engine().behaviours()) {
            auto* s = dynamic_cast<kit::EnemySoldier*>(b);
            if (s && !s->dead && s->object().activeInHierarchy()) ++n;
        }
        return n;
    }

private:
    std::filesystem::path dir_;
    engine::VirtualClock clock_;
    window::OpenWindow win_;
    std::optional<frontend::Session> session_;
    std::optional<view::Ui> ui_;
    std::optional<window::WindowDisplay> display_;
    std::optional<frontend::PlayLoop> loop_;
};

void BM_WindowIdleMenu(benchmark::State& state) {
    WindowRun run;
    for (int i = 0; i < 30; ++i) run.present();  // warm-up: fonts' glyphs, vertex lists
    const std::uint64_t before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        run.present();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) /
                                     static_cast<double>(std::max<std::int64_t>(1, frames));
}
BENCHMARK(BM_WindowIdleMenu)->Unit(benchmark::kMicrosecond);

// The main screen drawn anew every frame (what a change on it costs).
void BM_WindowMenuRedraw(benchmark::State& state) {
    WindowRun run;
    for (int i = 0; i < 30; ++i) run.redraw();
    const std::uint64_t before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        run.redraw();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) /
                                     static_cast<double>(std::max<std::int64_t>(1, frames));
}
BENCHMARK(BM_WindowMenuRedraw)->Unit(benchmark::kMillisecond);

void BM_WindowMenuStep(benchmark::State& state) {
    WindowRun run;
    for (int i = 0; i < 30; ++i) run.step();
    const std::uint64_t before = bench::allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        run.step();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) /
                                     static_cast<double>(std::max<std::int64_t>(1, frames));
}
BENCHMARK(BM_WindowMenuStep)->Unit(benchmark::kMicrosecond);

void BM_WindowCrowdMission(benchmark::State& state) {
    WindowRun run;
    run.crowd(40);
    for (int i = 0; i < 60; ++i) {
        run.player().hp = run.player().maxHp;
        run.step();
    }
    std::uint64_t allocs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.player().hp = run.player().maxHp;
        run.engineFrame();
        const std::uint64_t before = bench::allocations();
        state.ResumeTiming();
        run.present();
        allocs += bench::allocations() - before;
        ++frames;
    }
    state.counters["soldiers"] = run.soldiers();
    state.counters["allocs/frame"] =
        static_cast<double>(allocs) / static_cast<double>(std::max<std::int64_t>(1, frames));
}
BENCHMARK(BM_WindowCrowdMission)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WindowIdleCpu(benchmark::State& state) {
    WindowRun run;
    for (auto _ : state) {
        frontend::RealTimePacer pacer;
        const double cpu0 = cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        int frames = 0;
        run.loop().run(pacer, [&] { return ++frames > 120; });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.counters["cpu"] = (cpuSeconds() - cpu0) / wall;
    }
}
BENCHMARK(BM_WindowIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
