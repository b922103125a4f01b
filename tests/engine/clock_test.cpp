#include "engine_fixture.hpp"

namespace enginetest {
namespace {

struct TextCase {
    const char* text;
    bool valid;
    engine::LocalDateTime parsed;
};

// The text of a local date and time, with and without a fraction of a second.
TEST(LocalDateTimeText, ParsesWholeSecondsAndFractionsAndRefusesTheRest) {
    const TextCase cases[] = {
        {"2030-01-01 12:00:00", true, {2030, 1, 1, 12, 0, 0, 0}},
        {"2030-01-01 12:00:59.5", true, {2030, 1, 1, 12, 0, 59, 500000}},
        {"2030-01-01 12:00:59.000001", true, {2030, 1, 1, 12, 0, 59, 1}},
        {"2024-02-29 23:59:59.999999", true, {2024, 2, 29, 23, 59, 59, 999999}},
        {"2030-01-01 12:00:00.", false, {}},
        {"2030-01-01 12:00:00.1234567", false, {}},
        {"2030-01-01 12:00:00,5", false, {}},
        {"2030-01-01 12:00:00.5x", false, {}},
        {"2023-02-29 00:00:00", false, {}},
        {"2030-01-01 12:00", false, {}},
    };
    for (const TextCase& c : cases) {
        const auto t = engine::parseLocalDateTime(c.text);
        ASSERT_EQ(t.has_value(), c.valid) << c.text;
        if (!t) continue;
        EXPECT_EQ(engine::toLocalInstant(*t), engine::toLocalInstant(c.parsed)) << c.text;
        // It reads back as the same text: no trailing zeros, no fraction for whole seconds.
        EXPECT_EQ(engine::formatLocalDateTime(*t), c.text);
    }
}

TEST(LocalInstantTest, WholeSecondsRoundDownAlsoBefore1970) {
    EXPECT_EQ((engine::LocalInstant{1'500'000}).seconds(), 1);
    EXPECT_EQ((engine::LocalInstant{-1}).seconds(), -1);
    EXPECT_EQ((engine::LocalInstant{-1'000'000}).seconds(), -1);
    EXPECT_EQ(engine::formatLocalDateTime(engine::toLocalDateTime(engine::LocalInstant{-500'000})),
              "1969-12-31 23:59:59.5");
    EXPECT_DOUBLE_EQ(engine::secondsBetween({3'000'000}, {500'000}), -2.5);
}

// The virtual clock's local time moves with real time to the microsecond: sixty frames
// of 1/60 s are exactly one second, half a second is half a second.
TEST(VirtualClockTest, LocalTimeFollowsRealTimeToTheMicrosecond) {
    engine::VirtualClock clock;
    const engine::LocalInstant start = clock.localNow();
    EXPECT_EQ(engine::formatLocalDateTime(engine::toLocalDateTime(start)), "2030-01-01 12:00:00");
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60);
    EXPECT_EQ(clock.localNow().micros - start.micros, 1'000'000);
    clock.advance(0.5);
    EXPECT_EQ(engine::formatLocalDateTime(engine::toLocalDateTime(clock.localNow())),
              "2030-01-01 12:00:01.5");
    EXPECT_EQ(clock.localTime(), start.seconds() + 1);
    clock.setLocalTime({2029, 12, 31, 23, 59, 59, 250000});
    EXPECT_EQ(engine::formatLocalDateTime(engine::toLocalDateTime(clock.localNow())),
              "2029-12-31 23:59:59.25");
}

// The frame times are taken once a frame; the local date and time at every read.
class ReadsTheClock : public engine::Behaviour {
public:
    engine::VirtualClock* clock = nullptr;
    engine::LocalInstant before, after;
    double frameTimeBefore = 0, frameTimeAfter = 0;

protected:
    void onUpdate() override {
        before = engine().localNow();
        frameTimeBefore = engine().time().realtimeSinceStartup;
        clock->setLocalTime({2031, 6, 1, 8, 0, 0});
        clock->advance(5);
        after = engine().localNow();
        frameTimeAfter = engine().time().realtimeSinceStartup;
    }
};

TEST_F(EngineTest, TheLocalTimeIsReadAtEachCallTheFrameTimesOnceAFrame) {
    auto& r = engine.createObject("reader").addComponent<ReadsTheClock>();
    r.clock = &clock;
    frame();
    EXPECT_EQ(engine::formatLocalDateTime(engine::toLocalDateTime(r.before)), "2030-01-01 12:00:00.016667");
    // Set, then five seconds of real time passed: both are seen at once.
    EXPECT_EQ(engine::formatLocalDateTime(engine::toLocalDateTime(r.after)), "2031-06-01 08:00:05");
    EXPECT_EQ(r.frameTimeBefore, r.frameTimeAfter);
}

}  // namespace
}  // namespace enginetest
