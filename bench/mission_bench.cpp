// What a mission costs: one frame of the "GamePlay" scene in the middle of a fight (the
// level's soldiers and the spawner's, all acting, with the player standing and taking
// it), and whole levels played by the kit's bot headless, from the scene's load to the
// completion panel, measured in game seconds simulated per wall-clock second.
//
// The real game runs here, as bench/game_fixture.hpp sets it up: the scenes of
// scenes::install on a virtual clock, a scratch save, the splash and the menu passed
// through once so the ad services exist as in play. The first argument is the level
// index; -1 is the battleground. The whole-level benchmarks take a second argument, the
// frame length in milliseconds: 100 for a headless simulation, 16 for 1/60 s frames.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/game_fixture.hpp"

namespace {

using bench::GameRun;

void levels(benchmark::internal::Benchmark* b) {
    for (int level : {0, 25, 49, bench::kBattleground}) b->Arg(level);
}

void levelsAndFrames(benchmark::internal::Benchmark* b) {
    for (int level : {0, 25, 49, bench::kBattleground}) b->Args({level, 100});
    b->Args({0, 16});
}

double frameSeconds(const benchmark::State& state) {
    return state.range(1) == 16 ? bench::kPlayFrame : static_cast<double>(state.range(1)) / 1000;
}

// The fight is under way (ten seconds in) and never ends: the player's HP is put back
// before every frame.
void BM_MissionFrame(benchmark::State& state) {
    GameRun game;
    game.mission(static_cast<int>(state.range(0)), 1);
    for (int i = 0; i < 600; ++i) {
        game.player().hp = game.player().maxHp;
        game.frame(bench::kPlayFrame);
    }
    const int soldiers = game.fight().soldiers;
    for (auto _ : state) {
        game.player().hp = game.player().maxHp;
        game.frame(bench::kPlayFrame);
    }
    state.counters["soldiers"] = soldiers;
}
BENCHMARK(BM_MissionFrame)->Apply(levels)->Unit(benchmark::kMicrosecond);

// The bot plays from the end of the cut scene until the completion panel shows (or the
// player dies, or 10 game minutes); returns the game seconds it took.
double botPlays(GameRun& game, double frame, std::int64_t& won) {
    game.addBot();
    double t = 0;
    while (!game.missionOver() && t < 600) {
        game.frame(frame);
        t += frame;
    }
    won += game.play().CompletePanel->activeSelf() && game.player().alive ? 1 : 0;
    return t;
}

void reportPlay(benchmark::State& state, double gameSeconds, std::int64_t won) {
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_level"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
}

// A whole level per iteration, its scene load included.
void BM_BotPlaysMission(benchmark::State& state) {
    GameRun game;
    const int level = static_cast<int>(state.range(0));
    const double frame = frameSeconds(state);
    double gameSeconds = 0;
    std::int64_t won = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        game.mission(level, seed++);
        gameSeconds += botPlays(game, frame, won);
    }
    reportPlay(state, gameSeconds, won);
}
BENCHMARK(BM_BotPlaysMission)->Apply(levelsAndFrames)->Unit(benchmark::kMillisecond);

// The same without the scene load: the fight alone.
void BM_BotFightsMission(benchmark::State& state) {
    GameRun game;
    const int level = static_cast<int>(state.range(0));
    const double frame = frameSeconds(state);
    double gameSeconds = 0;
    std::int64_t won = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        game.mission(level, seed++);
        state.ResumeTiming();
        gameSeconds += botPlays(game, frame, won);
    }
    reportPlay(state, gameSeconds, won);
}
BENCHMARK(BM_BotFightsMission)->Apply(levelsAndFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
