// An idle frame of the front end (nothing pressed, nothing on the screen changing) makes
// no heap allocation: reading the scene tree, laying it out, comparing it with the last
// picture and composing the frame all reuse what the frames before them grew. Counted by
// replacing the global operator new for this test program; the sanitizer builds keep
// their own allocator, so there the test is skipped.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "tests/terminal/game_fixture.hpp"
#include "tests/terminal/terminal_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORNHELM_COUNTS_ALLOCATIONS 0
#else
#define VORNHELM_COUNTS_ALLOCATIONS 1
#endif

namespace terminaltest {
namespace {

std::atomic<std::uint64_t> gAllocations{0};

[[maybe_unused]] void* allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

std::uint64_t allocations() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace
}  // namespace terminaltest

#if VORNHELM_COUNTS_ALLOCATIONS
// libstdc++ routes the array and nothrow forms through these two.
void* operator new(std::size_t size) { return terminaltest::allocate(size); }
void* operator new[](std::size_t size) { return terminaltest::allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace terminaltest {
namespace {

// Allocations made by `f`; fails the test when the counter is not the operator new in use
// (then every count would read zero and prove nothing).
template <class F>
std::uint64_t allocationsOf(F&& f) {
    const std::uint64_t before = allocations();
    f();
    return allocations() - before;
}

void expectCounting() {
    const std::uint64_t moved = allocationsOf([] {
        auto* p = new std::string(100, 'x');
        delete p;
    });
    ASSERT_GT(moved, 0u) << "the counting operator new is not in use";
}

class IdleMenuFrameTest : public TerminalTest {};

// A menu of every kind of widget, standing still: the frames after the first allocate
// nothing.
TEST_F(IdleMenuFrameTest, AllocatesNothing) {
    if (!VORNHELM_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizers keep their own operator new";
    expectCounting();
    engine::Object& menu = panel(root, "Menu", {10, 5, 140, 80}, "Main menu");
    text(menu, "Welcome back, commander. Pick a mission or visit the shop.", {5, 4, 60, 8});
    for (int i = 0; i < 12; ++i) {
        engine::Button& b =
            button(menu, "Level " + std::to_string(i + 1),
                   // NOLINTNEXTLINE(bugprone-integer-division): rows of six
                   {5 + 22.0f * static_cast<float>(i % 6), 20 + 12.0f * static_cast<float>(i / 6), 20, 10});
        placed(b.object(), "Lock", {14, 0, 6, 4}).addComponent<engine::Image>().sprite = "lock";
    }
    placed(menu, "Sound", {5, 50, 40, 5}, "Sound").addComponent<engine::Toggle>();
    placed(menu, "Volume", {5, 57, 60, 5}, "Volume").addComponent<engine::Slider>();
    placed(menu, "Name", {5, 64, 60, 5}, "Name").addComponent<engine::InputField>().setText("Alex");
    auto& bar = placed(menu, "Loading", {70, 50, 60, 3}).addComponent<engine::Image>();
    bar.sprite = "loading_bar";
    bar.setFillAmount(0.4f);
    placed(menu, "Avatar", {100, 4, 30, 14}).addComponent<engine::Image>().sprite = "avatar_2";
    show(100, 30);
    press(view::KeyCode::Tab);  // a focus, as a player leaves it
    for (int i = 0; i < 3; ++i) {
        frame();
        (void)cells(clock.realSeconds());
    }
    const std::uint64_t idle = allocationsOf([&] {
        for (int i = 0; i < 30; ++i) {
            ui().beforeFrame(engine, clock.realSeconds());
            ui().refresh(engine);
            (void)cells(clock.realSeconds());
        }
    });
    EXPECT_EQ(idle, 0u);
}

class IdleGameFrameTest : public GameTest {};

// The real main screen, reached as a new player reaches it: the front end's share of its
// idle frames (the engine's own frame between them is not counted) allocates nothing.
TEST_F(IdleGameFrameTest, TheMainScreenAllocatesNothing) {
    if (!VORNHELM_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizers keep their own operator new";
    expectCounting();
    launch(1, 80, 24);
    ASSERT_TRUE(waitFor("Accept"));
    ASSERT_TRUE(press("Accept"));
    ASSERT_TRUE(waitFor("Name:", 20));
    ASSERT_TRUE(press("Save"));
    ASSERT_TRUE(waitFor("Play", 20));
    frames(60);  // the screen settles: banners loaded, counters drawn
    engine::Engine& engine = session->engine();
    std::uint64_t counted = 0;
    for (int i = 0; i < 30; ++i) {
        clock.advance(kFrameSeconds);
        engine.frame();
        counted += allocationsOf([&] {
            ui().beforeFrame(engine, clock.realSeconds());
            ui().refresh(engine);
            ui().age(clock.realSeconds());
            display->present(ui(), clock.realSeconds());
        });
    }
    EXPECT_EQ(counted, 0u) << screen();
}

}  // namespace
}  // namespace terminaltest
