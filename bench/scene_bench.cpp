// What the game's frames cost, scene by scene: an idle frame of the splash screen and of
// every menu panel, the mission's cut scene and its fights (bench/scenarios.hpp), the
// frames that build each scene, and a scene's reload (a mission's restart). The whole
// game runs, as bench/game_fixture.hpp sets it up.
//
// Every benchmark also reports the heap allocations made inside its timed frames
// ("allocs/frame"), counted by the replaced operator new (bench/alloc_counter.hpp). The
// fights report the soldiers alive, those shooting, and the bullets in flight, as seen
// once a game second (untimed). Figures and the command are in bench/README.md.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "bench/game_fixture.hpp"
#include "bench/scenarios.hpp"

namespace {

using bench::GameRun;

constexpr const char* kEmptyScene = "BenchEmpty";

void reportAllocations(benchmark::State& state, std::uint64_t made) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

// Skips the benchmark when the game logged an error: a figure of a broken frame means nothing.
bool failedOnError(benchmark::State& state, GameRun& game) {
    if (game.engine().log().errorCount() == 0) return false;
    for (const std::string& line : game.engine().log().lines()) {
        if (line.rfind("ERROR", 0) == 0) {
            state.SkipWithError(line.c_str());
            return true;
        }
    }
    state.SkipWithError("an error was logged");
    return true;
}

void frameBenchmark(benchmark::State& state, const bench::Scenario& scenario) {
    const std::uint64_t beforeSetup = bench::allocations();
    auto game = std::make_unique<GameRun>(scenario.start);
    bench::enter(*game, scenario);
    if (bench::allocations() == beforeSetup) {
        state.SkipWithError("the counting operator new is not in use");
        return;
    }
    if (failedOnError(state, *game)) return;

    std::uint64_t made = 0;
    int left = scenario.lasts;
    // The fight's figures, sampled untimed once a game second.
    double soldiers = 0, attacking = 0, bullets = 0, samples = 0;
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (!scenario.idle && frame++ % 60 == 0) {
            state.PauseTiming();
            const GameRun::Fight f = game->fight();
            soldiers += f.soldiers;
            attacking += f.attacking;
            bullets += static_cast<double>(f.bullets);
            ++samples;
            state.ResumeTiming();
        }
        if (scenario.lasts != 0 && left-- == 0) {
            state.PauseTiming();
            game.reset();
            game = std::make_unique<GameRun>(scenario.start);
            bench::enter(*game, scenario);
            left = scenario.lasts - 1;
            state.ResumeTiming();
        }
        const std::uint64_t before = bench::allocations();
        scenario.frame(*game);
        made += bench::allocations() - before;
    }
    if (failedOnError(state, *game)) return;
    reportAllocations(state, made);
    if (samples > 0) {
        state.counters["soldiers"] = soldiers / samples;
        state.counters["attacking"] = attacking / samples;
        state.counters["bullets"] = bullets / samples;
    }
}

// The frame in which a scene replaces an empty one (its objects built, their created and
// enabled callbacks), and the next frame (their start callbacks): what a load costs the
// main thread. Unloading it again is not timed.
void loadBenchmark(benchmark::State& state, const std::string& scene) {
    GameRun game;
    game.engine().addScene(kEmptyScene, 99, [](engine::Engine&) {});
    std::uint64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.engine().loadScene(kEmptyScene);
        game.frame();
        MainMenu::Mode1 = true;
        MainMenu::Mode2 = false;
        MainMenu::levelNum = 0;
        const std::uint64_t before = bench::allocations();
        state.ResumeTiming();
        game.engine().loadScene(scene);
        game.frame();
        game.frame();
        state.PauseTiming();
        made += bench::allocations() - before;
        if (game.engine().activeSceneName() != scene) {
            state.SkipWithError(("the scene did not load: " + scene).c_str());
            break;
        }
        state.ResumeTiming();
    }
    if (failedOnError(state, game)) return;
    state.counters["allocs/load"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

// The scene replaced by itself, as a mission's restart or next level does (and the menu
// after a mission, nearly): the old scene's disabled and destroyed callbacks and its
// objects freed, then the same as a load. All timed.
void reloadBenchmark(benchmark::State& state, const std::string& scene) {
    GameRun game;
    MainMenu::Mode1 = true;
    MainMenu::Mode2 = false;
    MainMenu::levelNum = 0;
    game.engine().loadScene(scene);
    game.frames(2);
    std::uint64_t made = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocations();
        game.engine().loadScene(scene);
        game.frame();
        game.frame();
        made += bench::allocations() - before;
    }
    if (failedOnError(state, game)) return;
    state.counters["allocs/load"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<bench::Scenario> all = bench::scenarios();
    for (const bench::Scenario& s : all) {
        benchmark::RegisterBenchmark(("BM_Frame/" + s.name).c_str(), frameBenchmark, s)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const char* scene : {"Splash", "MainMenu", "GamePlay"}) {
        benchmark::RegisterBenchmark((std::string("BM_SceneLoad/") + scene).c_str(), loadBenchmark,
                                     std::string(scene))
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* scene : {"MainMenu", "GamePlay"}) {
        benchmark::RegisterBenchmark((std::string("BM_SceneReload/") + scene).c_str(), reloadBenchmark,
                                     std::string(scene))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
