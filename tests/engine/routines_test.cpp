/*
 * Steps an engine frame by frame and checks when coroutines, delayed calls, frame times and
 * physics steps take effect. Waiter's routines and its Tick append to the fixture's journal as
 * they run, and take() hands back what was written since the last take(), so a test can check
 * successive stretches of frames. frame(n) advances n frames of 1/60 s unless a step is given.
 */
#include "engine_fixture.hpp"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Waits of each kind, each writing to the journal when it resumes.
class Waiter : public engine::Behaviour {
public:
    // Must point at a journal before a method that writes to it runs, since none of them checks
    // for null; the fixture sets it.
    Journal* journal = nullptr;

    engine::Routine frames() {
        journal->push_back("frames began " + std::to_string(engine().time().frameCount));
        co_await engine::nextFrame();
        journal->push_back("frames resumed " + std::to_string(engine().time().frameCount));
    }
    engine::Routine scaled(double s) {
        co_await engine::waitForSeconds(s);
        journal->push_back("scaled done");
    }
    engine::Routine real(double s) {
        co_await engine::waitForRealSeconds(s);
        journal->push_back("real done");
    }
    // The wait comes first so that the throw happens while a frame resumes the routine, not inside
    // startRoutine, which runs the body up to its first wait.
    engine::Routine failing() {
        co_await engine::nextFrame();
        throw engine::EngineError("routine broke");
    }
    void Tick() { journal->push_back("tick " + std::to_string(engine().time().frameCount)); }

    static void reflect(engine::TypeBuilder<Waiter>& t) { VH_OP(t, Tick); }
};

class RoutineTest : public EngineTest {
protected:
    engine::Object& object = engine.createObject("waiter");
    // Members are initialised in the order they are declared, so object must stay above this one.
    Waiter& waiter = [this]() -> Waiter& {
        auto& w = object.addComponent<Waiter>();
        w.journal = &journal;
        return w;
    }();
};

TEST_F(RoutineTest, ARoutineRunsAtOnceToItsFirstWaitAndResumesNextFrame) {
    waiter.startRoutine(waiter.frames());
    EXPECT_THAT(take(), ElementsAre("frames began 0"));
    frame();
    EXPECT_THAT(take(), ElementsAre("frames resumed 1"));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    waiter.startRoutine(waiter.scaled(0.1));
    object.setActive(false);
    // Activating again must not revive the routine: its 0.1 s would have run out after about 6 of
    // the 20 frames.
    object.setActive(true);
    frame(20);
    EXPECT_TRUE(take().empty());
}

TEST_F(RoutineTest, DisablingOnlyTheBehaviourKeepsItsRoutines) {
    waiter.startRoutine(waiter.scaled(0.1));
    waiter.setEnabled(false);
    frame(20);
    EXPECT_THAT(take(), ElementsAre("scaled done"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnError) {
    object.setActive(false);
    EXPECT_THROW(waiter.startRoutine(waiter.frames()), engine::EngineError);
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScaleAndScaledSecondsFollowIt) {
    engine.time().timeScale = 0.00001f;
    waiter.startRoutine(waiter.real(5));
    waiter.startRoutine(waiter.scaled(0.5));
    frame(299);  // 4.98 s
    EXPECT_TRUE(take().empty());
    frame(2);
    EXPECT_THAT(take(), ElementsAre("real done"));
    engine.time().timeScale = 1;
    // The 301 slowed frames added only about 0.00005 s of scaled time, so nearly the whole 0.5 s
    // was still to wait; 31 frames at scale 1 add 0.517 s.
    frame(31);
    EXPECT_THAT(take(), ElementsAre("scaled done"));
}

TEST_F(RoutineTest, AtTimeScaleZeroScaledWaitsNeverEnd) {
    engine.time().timeScale = 0;
    waiter.startRoutine(waiter.scaled(0.01));
    frame(600);
    EXPECT_TRUE(take().empty());
}

TEST_F(RoutineTest, AnErrorInARoutineIsLoggedWithItsName) {
    waiter.startRoutine(waiter.failing());
    frame(2);
    // Matches the whole log, so the second frame must not report the broken routine again.
    EXPECT_THAT(engine.log().lines(), ElementsAre("ERROR: Waiter.failing: routine broke"));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    waiter.startRoutine(waiter.scaled(0.05));
    engine.destroy(object);
    frame(10);
    EXPECT_TRUE(take().empty());
}

TEST_F(RoutineTest, DelayedCallsFireWhileInactiveAndCancelByName) {
    waiter.invoke("Tick", 0.05);
    waiter.invokeRepeating("Tick", 0.1, 0.1);
    object.setActive(false);
    EXPECT_TRUE(waiter.isInvoking("Tick"));
    // Frames of 1/64 s keep the sums exact: frame n ends at n/64 s.
    frame(4, 1.0 / 64);
    // The single call is due at 0.05 s: frame 3 ends at 0.047 s, too early, and frame 4 at 0.0625
    // s.
    EXPECT_THAT(take(), ElementsAre("tick 4"));
    frame(9, 1.0 / 64);
    // The repeating call is due at 0.1 s and 0.2 s, first passed by frame 7 (0.109 s) and frame 13
    // (0.203 s).
    EXPECT_THAT(take(), ElementsAre("tick 7", "tick 13"));
    waiter.cancelInvoke("Tick");
    EXPECT_FALSE(waiter.isInvoking("Tick"));
    // Without the cancel, the call due at 0.3 s would fire in frame 20, well inside this stretch.
    frame(20, 1.0 / 64);
    EXPECT_TRUE(take().empty());
}

TEST_F(RoutineTest, DelayedCallsEndWithTheObjectAndNeedAKnownOperation) {
    waiter.invoke("Tick", 0.5);
    EXPECT_THROW(waiter.invoke("Tock", 1), engine::EngineError);
    engine.destroy(object);
    frame(5);
    EXPECT_TRUE(take().empty());
}

TEST(FrameTime, TheFrameCapAndTheTimeScaleShapeTheScaledTime) {
    struct Case {
        double real;
        float scale;
        float expected;
    };
    // The cap applies before the scale: 2 s at scale 0.5 is cut to 1/3 s and then halved to 1/6 s,
    // whereas scaling first would give 1 s and then 1/3 s. The unscaled time stays at the full 2
    // s.
    const Case cases[] = {{1.0 / 60, 1, 1.0f / 60}, {2.0, 1, 1.0f / 3}, {2.0, 0.5f, 1.0f / 6}, {0.1, 0, 0}};
    for (const Case& c : cases) {
        engine::VirtualClock clock;
        engine::Engine engine(clock);
        engine.time().timeScale = c.scale;
        clock.advance(c.real);
        engine.frame();
        EXPECT_NEAR(engine.time().deltaTime, c.expected, 1e-6) << c.real << " s at scale " << c.scale;
        EXPECT_NEAR(engine.time().unscaledDeltaTime, c.real, 1e-6);
        EXPECT_NEAR(engine.time().realtimeSinceStartup, c.real, 1e-9);
    }
}

class Stepper : public engine::Behaviour {
public:
    int steps = 0;

protected:
    void onFixedUpdate() override { ++steps; }
};

TEST_F(EngineTest, PhysicsStepsFollowScaledTimeUpToTheCap) {
    auto& s = engine.createObject("s").addComponent<Stepper>();
    frame(1, 0.1);  // the first frame starts the behaviour, then steps
    EXPECT_EQ(s.steps, 5);
    // Both counts fit a fixed step of 0.02 s: 0.1 / 0.02 is 5, and 1/3 / 0.02 is 16.7, of which
    // the 16 whole steps run.
    frame(1, 10.0);  // capped at 1/3 s: 16 steps at most
    EXPECT_EQ(s.steps, 5 + 16);
}

}  // namespace
}  // namespace enginetest
