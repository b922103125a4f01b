// What the shooter kit costs: a frame of a yard with 20 enemy soldiers on patrol, and
// with the same 20 fighting a player who stands and takes it; and a whole level played
// by the bot, headless, from the first frame to the last enemy's death, measured in game
// seconds simulated per wall-clock second.
//
// The kit acts on its own (Arena::setAutonomous(true)), as in play. The yard is the kit's
// training ground (kit/training_ground.hpp). In the fight the player's HP is put back
// every frame, so the fight never ends while it is being measured.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/kit.hpp"
#include "kit/player_bot.hpp"
#include "kit/training_ground.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

struct Yard {
    engine::VirtualClock clock;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(clock);
    kit::TrainingGround ground;

    Yard(const kit::TrainingGroundOptions& options, std::uint64_t seed) {
        engine->random().seed(seed);
        engine->addScene(
            "Yard", 0, [this, options](engine::Engine& e) { ground = kit::buildTrainingGround(e, options); });
        engine->startScene("Yard");
    }
    void frame(double seconds) {
        clock.advance(seconds);
        engine->frame();
    }
    [[nodiscard]] int enemiesLeft() const {
        int n = 0;
        for (const auto& s : ground.soldiers) n += s && !s->dead ? 1 : 0;
        for (const auto& z : ground.zombies) n += z && !z->dead ? 1 : 0;
        return n;
    }
};

kit::TrainingGroundOptions crowd() {
    kit::TrainingGroundOptions o;
    o.size = 70;
    o.soldiers = 20;
    return o;
}

// Twenty soldiers walking their patrols; the player is out of everyone's sight.
void BM_PatrolFrame(benchmark::State& state) {
    kit::Arena::setAutonomous(true);
    Yard yard(crowd(), 1);
    yard.ground.player->object().setActive(false);
    for (int i = 0; i < 60; ++i) yard.frame(kFrameSeconds);
    for (auto _ : state) yard.frame(kFrameSeconds);
    state.counters["soldiers"] = static_cast<double>(yard.enemiesLeft());
    kit::Arena::setAutonomous(false);
}
BENCHMARK(BM_PatrolFrame)->Unit(benchmark::kMicrosecond);

// The same twenty in a fight: they notice, chase and shoot; bullets fly.
void BM_FightFrame(benchmark::State& state) {
    kit::Arena::setAutonomous(true);
    Yard yard(crowd(), 1);
    kit::PlayerCharacter& player = *yard.ground.player;
    player.placeAt({0, 0, 5});
    int engaged = 0;
    for (int i = 0; i < 600; ++i) {
        player.hp = player.maxHp;
        yard.frame(kFrameSeconds);
    }
    std::int64_t bullets = 0;
    for (auto _ : state) {
        player.hp = player.maxHp;
        yard.frame(kFrameSeconds);
        bullets += static_cast<std::int64_t>(kit::Arena::of(*yard.engine).bullets().size());
    }
    for (const auto& s : yard.ground.soldiers) engaged += s && s->state != "Patrol" ? 1 : 0;
    state.counters["engaged"] = engaged;
    state.counters["bullets_in_flight"] =
        benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
    kit::Arena::setAutonomous(false);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

// A whole level: 10 soldiers and 2 zombies in a 60 m yard, played by the bot until the
// last enemy dies (or 10 game minutes pass). The argument is frames per game second:
// 60 as in play, 10 for a headless simulation (5 physics steps a frame).
void BM_BotPlaysLevel(benchmark::State& state) {
    kit::Arena::setAutonomous(true);
    kit::TrainingGroundOptions options;
    options.size = 60;
    options.soldiers = 10;
    options.zombies = 2;
    const double dt = 1.0 / static_cast<double>(state.range(0));
    double gameSeconds = 0;
    std::int64_t won = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Yard yard(options, seed++);
        yard.ground.player->object().addComponent<kit::PlayerBot>();
        double t = 0;
        while (yard.enemiesLeft() > 0 && yard.ground.player->alive && t < 600) {
            yard.frame(dt);
            t += dt;
        }
        gameSeconds += t;
        won += yard.enemiesLeft() == 0 ? 1 : 0;
        yard.engine->shutdown();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_level"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
    kit::Arena::setAutonomous(false);
}
BENCHMARK(BM_BotPlaysLevel)->Arg(60)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
