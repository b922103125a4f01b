// Instructions per frame, counted by callgrind: a figure that does not move with the
// machine's load, so scripts/perf-check.sh can compare it with bench/baseline/ and catch a
// frame that got slower. Run it under
//
//   valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no
//       --callgrind-out-file=DIR/callgrind.out frame_counts --callgrind-out DIR/callgrind.out
//
// Each scenario sets the game up uncounted, runs a few frames to settle, then counts only
// its measured frames: instrumentation and collection are switched on around them, and a
// dump named after the scenario follows. The program reads the total back from that dump
// (callgrind writes it before the request returns) and prints one line per scenario:
//
//   name  instructions/frame  allocations/frame  frames
//
// Heap allocations are counted by the replaced operator new, so they are exact with or
// without valgrind; outside valgrind the instruction column reads "-".
//
// What the counts must not depend on: the wall clock (every scenario runs on a
// VirtualClock with seed 1), the temp folder (the saves live under /tmp in folders of a
// fixed name length), the log (nothing is printed while counting) and other threads (the
// ad networks are in their scripted mode, so no callback comes from another thread).
// Run one scenario per process (--only NAME; --list names them), as perf-check.sh does:
// malloc's work depends on what the heap went through before, and after the scenarios
// ahead of it a scene load was seen to count 5% more or less from one small change in
// the environment. In a fresh process the same run counts within 0.1% of itself.
//
// Beside the frames of bench/scenarios.hpp it counts the frames that build each scene,
// the save store's flush of a frame that changed one key, and a whole first level played
// by the kit's bot headless, per 0.1 s frame.
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "bench/game_fixture.hpp"
#include "bench/scenarios.hpp"

namespace {

// Short runs: callgrind is some fifty times slower than the bare program, and the check
// must stay quick. The counts are exact, so a few frames give the same figure as many.
constexpr int kSettleFrames = 10;
constexpr int kMeasuredFrames = 60;
constexpr int kLoads = 3;
constexpr int kFlushes = 50;

// Fixed, so the save's path has the same length everywhere (TMPDIR is not consulted).
const std::filesystem::path kScratchRoot = "/tmp";

struct Options {
    std::string callgrindOut;  // valgrind's --callgrind-out-file
    std::string only;          // NAME runs NAME and the scenarios under "NAME/"
    bool list = false;         // print the scenarios' names and stop
};

class Counter {
public:
    explicit Counter(Options options) : options_(std::move(options)) {}

    // Counts what `work` runs; a scenario may count several pieces before its report.
    void collect(const std::function<void()>& work) {
        if (!instrumenting_) {
            CALLGRIND_START_INSTRUMENTATION;
            instrumenting_ = true;
        }
        const std::uint64_t before = bench::allocations();
        CALLGRIND_TOGGLE_COLLECT;
        work();
        CALLGRIND_TOGGLE_COLLECT;
        allocations_ += bench::allocations() - before;
    }

    // Prints the scenario's line: what was collected since the last report, per frame.
    void report(const std::string& name, int frames) {
        CALLGRIND_STOP_INSTRUMENTATION;
        instrumenting_ = false;
        CALLGRIND_DUMP_STATS_AT(name.c_str());
        ++dumps_;

        char instructions[32] = "-";
        if (RUNNING_ON_VALGRIND) {
            const std::optional<std::uint64_t> total = dumpedTotal();
            if (!total) {
                throw std::runtime_error("no total in " + options_.callgrindOut + "." +
                                         std::to_string(dumps_) +
                                         " (is --callgrind-out the file valgrind writes?)");
            }
            std::snprintf(instructions, sizeof instructions, "%llu",
                          static_cast<unsigned long long>((*total + frames / 2) / frames));
        }
        std::printf("%-24s %12s %10.2f %6d\n", name.c_str(), instructions,
                    static_cast<double>(allocations_) / frames, frames);
        std::fflush(stdout);
        allocations_ = 0;
    }

    [[nodiscard]] bool wanted(const std::string& name) const {
        const std::string& only = options_.only;
        return only.empty() || name == only || name.rfind(only + "/", 0) == 0;
    }

private:
    // The "totals:" line of the dump just written: callgrind names dump N "<file>.N".
    [[nodiscard]] std::optional<std::uint64_t> dumpedTotal() const {
        std::ifstream in(options_.callgrindOut + "." + std::to_string(dumps_));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("totals:", 0) == 0) return std::stoull(line.substr(7));
        }
        return std::nullopt;
    }

    Options options_;
    bool instrumenting_ = false;
    std::uint64_t allocations_ = 0;
    int dumps_ = 0;
};

void countScenario(Counter& counter, const bench::Scenario& s) {
    bench::GameRun game(s.start, kScratchRoot);
    bench::enter(game, s);
    for (int i = 0; i < kSettleFrames; ++i) s.frame(game);
    counter.collect([&] {
        for (int i = 0; i < kMeasuredFrames; ++i) s.frame(game);
    });
    counter.report(s.name, kMeasuredFrames);
    if (game.engine().log().errorCount() != 0) throw std::runtime_error(s.name + " logged an error");
}

// The frame that replaces an empty scene with this one and the frame of its start
// callbacks, per load (kLoads of them); the unloads between are not counted.
void countLoad(Counter& counter, const std::string& scene) {
    bench::GameRun game(bench::GameRun::Start::Menu, kScratchRoot);
    game.engine().addScene("BenchEmpty", 99, [](engine::Engine&) {});
    auto unload = [&] {
        game.engine().loadScene("BenchEmpty");
        game.frame();
        MainMenu::Mode1 = true;
        MainMenu::Mode2 = false;
        MainMenu::levelNum = 0;
    };
    auto load = [&] {
        game.engine().loadScene(scene);
        game.frames(2);
    };
    // A first load outside the count, so every counted one finds the same warm state.
    unload();
    load();
    for (int i = 0; i < kLoads; ++i) {
        unload();
        counter.collect(load);
    }
    counter.report("load/" + scene, kLoads);
    if (game.engine().activeSceneName() != scene || game.engine().log().errorCount() != 0)
        throw std::runtime_error("loading " + scene + " failed");
}

// A frame of play that changed one key, and its end-of-frame flush: one transaction.
void countFlush(Counter& counter) {
    bench::GameRun game(bench::GameRun::Start::Menu, kScratchRoot);
    engine::SaveStore& store = game.store();
    int value = 0;
    for (int i = 0; i < 10; ++i) {
        store.setInt("cash", ++value);
        store.flush();
    }
    counter.collect([&] {
        for (int i = 0; i < kFlushes; ++i) {
            store.setInt("cash", ++value);
            store.flush();
        }
    });
    counter.report("store/flush-1-key", kFlushes);
}

// The first level from the end of its cut scene to the completion panel, the kit's bot
// playing; per 0.1 s frame.
void countBotMission(Counter& counter) {
    // A first run, uncounted, to learn how many frames the level takes; one GameRun at a
    // time, since a run's end resets the game's statics.
    int frames = 0;
    {
        bench::GameRun probe(bench::GameRun::Start::Menu, kScratchRoot);
        probe.mission(0, 1);
        probe.addBot();
        while (!probe.missionOver() && frames < 6000) {
            probe.frame(bench::kSimulationFrame);
            ++frames;
        }
        if (!probe.play().CompletePanel->activeSelf())
            throw std::runtime_error("the bot did not finish the first level");
    }
    bench::GameRun game(bench::GameRun::Start::Menu, kScratchRoot);
    game.mission(0, 1);
    game.addBot();
    counter.collect([&] { game.frames(frames, bench::kSimulationFrame); });
    counter.report("sim/bot-level-1", frames);
    if (!game.play().CompletePanel->activeSelf())
        throw std::runtime_error("the counted run went otherwise than the first");
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "frame_counts: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--callgrind-out") {
            o.callgrindOut = value();
        } else if (arg == "--only") {
            o.only = value();
        } else if (arg == "--list") {
            o.list = true;
        } else {
            std::fprintf(stderr,
                         "usage: frame_counts [--list] [--only NAME] [--callgrind-out FILE]\n"
                         "Run under valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no\n"
                         "--callgrind-out-file=FILE for instruction counts.\n");
            std::exit(2);
        }
    }
    if (RUNNING_ON_VALGRIND && o.callgrindOut.empty())
        o.callgrindOut = "callgrind.out." + std::to_string(getpid());
    return o;
}

// Every counted scenario by name, in the order of the output.
std::vector<std::pair<std::string, std::function<void(Counter&)>>> jobs() {
    std::vector<std::pair<std::string, std::function<void(Counter&)>>> all;
    for (const bench::Scenario& s : bench::scenarios()) {
        all.emplace_back(s.name, [s](Counter& c) { countScenario(c, s); });
    }
    for (const char* scene : {"Splash", "MainMenu", "GamePlay"}) {
        all.emplace_back(std::string("load/") + scene, [scene](Counter& c) { countLoad(c, scene); });
    }
    all.emplace_back("store/flush-1-key", countFlush);
    all.emplace_back("sim/bot-level-1", countBotMission);
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    try {
        const auto all = jobs();
        if (options.list) {
            for (const auto& [name, job] : all) std::printf("%s\n", name.c_str());
            return 0;
        }
        Counter counter(options);
        std::printf("# %-22s %12s %10s %6s\n", "scenario", "instr/frame", "allocs", "frames");
        int ran = 0;
        for (const auto& [name, job] : all) {
            if (!counter.wanted(name)) continue;
            job(counter);
            ++ran;
        }
        if (ran == 0) {
            std::fprintf(stderr, "frame_counts: no scenario named %s (see --list)\n", options.only.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_counts: %s\n", e.what());
        return 1;
    }
    return 0;
}
