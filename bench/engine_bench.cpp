// What an engine frame costs when nothing happens: N behaviours with empty per-frame
// callbacks in a scene built the way the game builds its scenes, on a virtual clock that
// moves 1/60 s before every frame, with no save store. Beside it, the same frame with a
// delayed call pending on each behaviour, with repeating calls that come due every frame,
// and with routines that wait one frame at a time.
//
// The program replaces the global operator new, so every benchmark also reports the heap
// allocations made inside its measured frames ("allocs/frame"); an idle frame should make
// none. "runs/frame" counts the delayed calls and routine resumes that ran, and
// "per_behaviour" is the frame time divided by the number of behaviours.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "engine/engine.hpp"

#include "bench/alloc_counter.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Far beyond any benchmark's game time (a million frames are under five hours).
constexpr double kNeverDue = 1e9;

// Delayed calls run and routine resumes, so a figure cannot come from a path that stopped working.
std::uint64_t gWorkDone = 0;

class IdleBehaviour : public engine::Behaviour {
protected:
    void onUpdate() override {}
};

class PendingCall : public engine::Behaviour {
public:
    void Tick() { ++gWorkDone; }
    static void reflect(engine::TypeBuilder<PendingCall>& t) { VH_OP(t, Tick); }

protected:
    void onStart() override { invoke("Tick", kNeverDue); }
};

// A repeating call with rate 0 comes due again in every frame.
class EveryFrameCall : public engine::Behaviour {
public:
    void Tick() { ++gWorkDone; }
    static void reflect(engine::TypeBuilder<EveryFrameCall>& t) { VH_OP(t, Tick); }

protected:
    void onStart() override { invokeRepeating("Tick", 0, 0); }
};

class FrameWaiter : public engine::Behaviour {
protected:
    void onStart() override { startRoutine(waitForever()); }

private:
    engine::Routine waitForever() {
        for (;;) {
            co_await engine::nextFrame();
            ++gWorkDone;
        }
    }
};

template <class B>
void runFrames(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::uint64_t atSetup = bench::allocations();
    engine::VirtualClock clock;
    engine::Engine engine(clock);
    engine.addScene("Bench", 0, [count](engine::Engine& e) {
        for (int i = 0; i < count; ++i) e.createObject("Crowd").addComponent<B>();
    });
    engine.startScene("Bench");
    // Start callbacks, first routine waits and the frame's reused buffers settle here.
    for (int i = 0; i < 4; ++i) {
        clock.advance(kFrameSeconds);
        engine.frame();
    }
    if (engine.log().errorCount() != 0) {
        state.SkipWithError(engine.log().lines().front().c_str());
        return;
    }
    // Building the scene must have allocated; if nothing was counted, the replaced
    // operator new is not the one in use and a zero below would mean nothing.
    if (bench::allocations() == atSetup) {
        state.SkipWithError("the counting operator new is not in use");
        return;
    }

    const std::uint64_t before = bench::allocations();
    const std::uint64_t workBefore = gWorkDone;
    for (auto _ : state) {
        clock.advance(kFrameSeconds);
        engine.frame();
    }
    const std::uint64_t made = bench::allocations() - before;
    const std::uint64_t work = gWorkDone - workBefore;

    if (engine.log().errorCount() != 0) state.SkipWithError(engine.log().lines().front().c_str());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    state.counters["runs/frame"] =
        benchmark::Counter(static_cast<double>(work), benchmark::Counter::kAvgIterations);
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_IdleFrame(benchmark::State& state) { runFrames<IdleBehaviour>(state); }
void BM_PendingDelayedCalls(benchmark::State& state) { runFrames<PendingCall>(state); }
void BM_DelayedCallsDueEveryFrame(benchmark::State& state) { runFrames<EveryFrameCall>(state); }
void BM_RoutinesWaitingAFrame(benchmark::State& state) { runFrames<FrameWaiter>(state); }

BENCHMARK(BM_IdleFrame)->Arg(100)->Arg(1000);
BENCHMARK(BM_PendingDelayedCalls)->Arg(100);
BENCHMARK(BM_DelayedCallsDueEveryFrame)->Arg(100)->Arg(1000);
BENCHMARK(BM_RoutinesWaitingAFrame)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
