// What one frame of the terminal front end costs, without a terminal: reading the scene
// tree, laying it out, painting it with the focus and the hit map, and composing the
// status line over it into an off-screen cell buffer (Ui::refresh then CellScreen::paint).
//
//   BM_TerminalFrame         a menu of about a hundred widgets built the way the scene
//                            builders build theirs (a framed panel, a 10 x 8 grid of level
//                            buttons with a lock picture on most, a title and counters, a
//                            toggle, a slider, a name field and a loading bar), standing
//                            still: the idle frame of a menu. The engine's own frame is not
//                            measured (engine_bench covers it).
//   BM_TerminalFrameRepaint  the same menu with one counter changing every frame, so every
//                            frame is laid out and painted anew.
//   BM_TerminalMissionFrame  a mission on the kit's training ground (70 m yard, 20 soldiers
//                            all fighting the player, the kit's HUD): the front end's part of a
//                            frame (the mission's controls, reading the scene, drawing the
//                            world and the HUD), the engine's frame between measured ones
//                            not counted.
//   BM_MissionPlayFrame      the same mission, the whole frame as `vornhelm play` runs it:
//                            controls, the engine's frame (the fight), the picture.
//
// Sizes: 80 x 24 (the smallest the game plays at), 100 x 30 and 200 x 60.
// "allocs/frame" counts heap allocations inside the measured frames (the program replaces
// the global operator new).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/kit.hpp"
#include "kit/training_ground.hpp"
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/ui.hpp"

namespace {

std::atomic<std::uint64_t> gAllocations{0};

void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

engine::Object& placed(engine::Engine& e, engine::Object* parent, const std::string& name, float x, float y,
                       float w, float h, const std::string& label = "") {
    engine::Object& o = e.createObject(name, parent);
    auto& layout = o.addComponent<engine::Layout>();
    layout.x = x, layout.y = y, layout.width = w, layout.height = h;
    layout.label = label;
    return o;
}

// About a hundred widgets; returns how many interactive ones there are.
int buildMenu(engine::Engine& e) {
    engine::Object& canvas = placed(e, nullptr, "Canvas", 0, 0, 160, 90, "Menu");
    canvas.addComponent<engine::Canvas>();
    engine::Object& panel = placed(e, &canvas, "LevelsPanel", 0, 0, 160, 90, "Select a level");
    panel.addComponent<engine::Image>().sprite = "panel";
    placed(e, &panel, "Title", 5, 2, 100, 6).addComponent<engine::Text>().text = "Select a level";
    int widgets = 0;
    for (int i = 0; i < 80; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        engine::Object& b =
            placed(e, &panel, "Level" + std::to_string(i + 1), 8 + 14.0f * static_cast<float>(column),
                   10 + 7.5f * static_cast<float>(row), 12, 6, std::to_string(i + 1));
        b.addComponent<engine::Image>().sprite = "button";
        b.addComponent<engine::Button>().interactable = i < 60;
        if (i > 0) placed(e, &b, "Lock", 0, 0, 12, 6).addComponent<engine::Image>().sprite = "lock";
        ++widgets;
    }
    for (int i = 0; i < 4; ++i) {
        auto& t =
            placed(e, &panel, "Counter" + std::to_string(i), 110 + 12.0f * static_cast<float>(i), 2, 10, 6)
                .addComponent<engine::Text>();
        t.text = std::to_string(1000 * (i + 1));
    }
    placed(e, &panel, "Sound", 5, 72, 40, 4, "Sound")
        .addComponent<engine::Toggle>()
        .setIsOnWithoutNotify(true);
    placed(e, &panel, "Volume", 50, 72, 60, 4, "Volume")
        .addComponent<engine::Slider>()
        .setValueWithoutNotify(0.4f);
    placed(e, &panel, "Name", 5, 78, 60, 4, "Name").addComponent<engine::InputField>().setText("Alex");
    auto& bar = placed(e, &panel, "LoadingBar", 70, 80, 80, 3).addComponent<engine::Image>();
    bar.sprite = "loading_bar";
    bar.setFillAmount(0.6f);
    for (int i = 0; i < 8; ++i) {
        placed(e, &panel, "Hint" + std::to_string(i), 5 + 19.0f * static_cast<float>(i), 86, 18, 3)
            .addComponent<engine::Text>()
            .text = "Hint number " + std::to_string(i);
    }
    return widgets + 3;
}

void BM_TerminalFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    engine::VirtualClock clock;
    engine::Engine engine(clock);
    const int widgets = buildMenu(engine);
    view::Ui ui;
    terminal::CellScreen cells;
    ui.resize(width, height);
    for (int i = 0; i < 4; ++i) {
        ui.refresh(engine);
        benchmark::DoNotOptimize(cells.paint(ui, 0).at(0, 0));
    }
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        ui.refresh(engine);
        benchmark::DoNotOptimize(cells.paint(ui, 0).at(0, 0));
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / frames;
    state.counters["elements"] = ui.scene().size();
    state.counters["widgets"] = widgets;
}
BENCHMARK(BM_TerminalFrame)->Args({80, 24})->Args({100, 30})->Args({200, 60})->Unit(benchmark::kMicrosecond);

void BM_TerminalFrameRepaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    engine::VirtualClock clock;
    engine::Engine engine(clock);
    buildMenu(engine);
    engine::Text* counter = nullptr;
    for (engine::Object* root : engine.roots()) {
        if (auto* t = root->getComponentInChildren<engine::Text>()) counter = t;
    }
    view::Ui ui;
    terminal::CellScreen cells;
    ui.resize(width, height);
    const std::string values[2] = {"1000", "1001"};
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        counter->text = values[++n % 2];
        ui.refresh(engine);
        benchmark::DoNotOptimize(cells.paint(ui, 0).at(0, 0));
    }
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) {
        counter->text = values[++n % 2];
        ui.refresh(engine);
        benchmark::DoNotOptimize(cells.paint(ui, 0).at(0, 0));
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerminalFrameRepaint)
    ->Args({80, 24})
    ->Args({100, 30})
    ->Args({200, 60})
    ->Unit(benchmark::kMicrosecond);

// A busy mission: 20 soldiers in a 70 m yard all fighting a player who stands in the open
// and fires, with the mission view drawing it.
struct Mission {
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    view::KitMission mission;
    view::Ui ui;
    terminal::CellScreen cells;
    kit::TrainingGround ground;

    Mission(int width, int height) {
        kit::registerTypes();
        kit::Arena::setAutonomous(true);
        engine.random().seed(7);
        engine.addScene("Ground", 0, [this](engine::Engine& e) {
            kit::TrainingGroundOptions options;
            options.size = 70;
            options.soldiers = 20;
            ground = kit::buildTrainingGround(e, options);
        });
        engine.startScene("Ground");
        // In the open in the middle of the yard, where every soldier comes to fight, and
        // too tough to fall during the run.
        kit::PlayerCharacter& player = *ground.player;
        player.maxHp = player.hp = 1e9f;
        player.placeAt({10, 0, -10});
        for (const auto& soldier : ground.soldiers) soldier->alert(player.position());
        mission.setStatusStrip(true);  // as the terminal program has it
        ui.setMissionView(&mission);
        ui.resize(width, height);
        for (int i = 0; i < 600; ++i) frame();
    }
    ~Mission() { kit::Arena::setAutonomous(false); }

    void frame() {
        const double now = clock.realSeconds();
        ui.handle(engine, view::InputEvent::character(U' '), now);
        ui.beforeFrame(engine, now);
        clock.advance(1.0 / 60);
        engine.frame();
        ui.refresh(engine);
        benchmark::DoNotOptimize(cells.paint(ui, clock.realSeconds()).at(0, 0));
    }
    [[nodiscard]] int bulletsInFlight() { return static_cast<int>(kit::Arena::of(engine).bullets().size()); }
};

void BM_TerminalMissionFrame(benchmark::State& state) {
    Mission m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::uint64_t allocations = 0;
    double bullets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.clock.advance(1.0 / 60);
        m.engine.frame();
        bullets += m.bulletsInFlight();
        state.ResumeTiming();
        const std::uint64_t before = gAllocations.load();
        const double now = m.clock.realSeconds();
        m.ui.handle(m.engine, view::InputEvent::character(U' '), now);
        m.ui.beforeFrame(m.engine, now);
        m.ui.refresh(m.engine);
        benchmark::DoNotOptimize(m.cells.paint(m.ui, now).at(0, 0));
        allocations += gAllocations.load() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["bullets"] = bullets / frames;
}
BENCHMARK(BM_TerminalMissionFrame)
    ->Args({80, 24})
    ->Args({100, 30})
    ->Args({200, 60})
    ->Unit(benchmark::kMicrosecond);

void BM_MissionPlayFrame(benchmark::State& state) {
    Mission m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state) m.frame();
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MissionPlayFrame)->Args({80, 24})->Args({200, 60})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
