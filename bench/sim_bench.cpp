// What `vornhelm sim` costs: whole days of one simulated player of each profile, from the
// start of the game on its save to its quit (the splash, the menus, the videos, the
// missions played by the kit's bot at 0.1 s frames), in game seconds simulated per wall
// second on one core. Each iteration is one day; a player plays ten days in turn, then a
// fresh player (a new save) starts, so the days cover a first day and later ones.
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "scenes/install.hpp"

#include "sim/player.hpp"
#include "sim/profiles.hpp"
#include "sim/random.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kDaysPerPlayer = 10;

void BM_SimulatedDay(benchmark::State& state) {
    const sim::Profile& profile = sim::profiles()[static_cast<std::size_t>(state.range(0))];
    std::string pattern = (fs::temp_directory_path() / "vornhelm-sim-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    const frontend::Game game{"Vornhelm", scenes::registerTypes, scenes::install};
    std::unique_ptr<sim::Player> player;
    int players = 0, day = kDaysPerPlayer;
    double gameSeconds = 0, won = 0, lost = 0;
    for (auto _ : state) {
        if (day == kDaysPerPlayer) {
            state.PauseTiming();
            player.reset();
            player = std::make_unique<sim::Player>(game, profile, sim::playerSeed(1, players),
                                                   dir / ("player" + std::to_string(players) + ".sqlite3"));
            ++players;
            day = 0;
            state.ResumeTiming();
        }
        const sim::DayRow row = player->playDay();
        ++day;
        gameSeconds += row.minutes * 60;
        won += row.won;
        lost += row.lost;
    }
    player.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    state.SetLabel(profile.name);
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_min_per_day"] =
        benchmark::Counter(gameSeconds / 60, benchmark::Counter::kAvgIterations);
    state.counters["missions_per_day"] = benchmark::Counter(won + lost, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatedDay)
    ->DenseRange(0, static_cast<int>(sim::profiles().size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
