#include "engine_fixture.hpp"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, SceneLoadRunsCreateAndEnableOnceTheWholeSceneExists) {
    engine.addScene("A", 0, [this](engine::Engine& e) {
        auto& root = e.createObject("root");
        auto& r = recorder(root, "root");
        // During the build nothing is called yet.
        EXPECT_TRUE(journal.empty());
        auto& child = e.createObject("child", &root);
        recorder(child, "child");
        auto& off = e.createObject("off", &root);
        off.setActive(false);
        recorder(off, "off");
        (void)r;
    });
    engine.startScene("A");
    EXPECT_THAT(take(), ElementsAre("root.create", "root.enable", "child.create", "child.enable"));
    frame();
    EXPECT_THAT(take(), ElementsAre("root.start", "child.start", "root.update", "child.update"));
}

TEST_F(EngineTest, ActivationAndDeactivationCallBackAtOnce) {
    auto& parent = engine.createObject("parent");
    parent.setActive(false);
    auto& child = engine.createObject("child", &parent);
    recorder(child, "child");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(take().empty());

    parent.setActive(true);
    EXPECT_THAT(take(), ElementsAre("child.create", "child.enable"));
    parent.setActive(false);
    EXPECT_THAT(take(), ElementsAre("child.disable"));
    parent.setActive(true);
    // Created only once.
    EXPECT_THAT(take(), ElementsAre("child.enable"));
}

TEST_F(EngineTest, StartComesBeforeTheFirstUpdateAndOnlyOnce) {
    auto& o = engine.createObject("o");
    recorder(o, "a");
    take();
    frame(2);
    EXPECT_THAT(take(), ElementsAre("a.start", "a.update", "a.update"));
    o.setActive(false);
    o.setActive(true);
    take();
    frame();
    EXPECT_THAT(take(), ElementsAre("a.update"));
}

// A behaviour that switches another object on in its update: the new one starts in
// the next frame, before its first update.
class Activator : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;

protected:
    void onUpdate() override {
        if (target) target->setActive(true);
    }
};

// A panel opened in one frame gets its start before the next frame's main-thread jobs
// (input and network callbacks), so a press or a callback there finds it started.
TEST_F(EngineTest, StartsComeBeforeTheFramesJobsAndInput) {
    auto& panel = engine.createObject("panel");
    panel.setActive(false);
    recorder(panel, "panel");
    frame();
    panel.setActive(true);
    take();
    engine.post([this] { journal.push_back("job"); });
    frame();
    EXPECT_THAT(take(), ElementsAre("panel.start", "job", "panel.update"));
    // The same order in the frame that loads a scene: its objects start before the jobs.
    engine.addScene("S", 0, [this](engine::Engine& e) { recorder(e.createObject("menu"), "menu"); });
    engine.loadScene("S");
    engine.post([this] { journal.push_back("job"); });
    frame();
    EXPECT_THAT(take(), ElementsAre("panel.disable", "panel.destroy", "menu.create", "menu.enable",
                                    "menu.start", "job", "menu.update"));
}

// A press between frames (a front end's event, a script's click) goes after the starts
// the next frame would run: they run at once, and that frame has none left to run; while a
// scene load is pending they wait for the frame, which may replace their scene.
TEST_F(EngineTest, StartsBeforeInputRunTheNextFramesStartsOnce) {
    auto& panel = engine.createObject("panel");
    panel.setActive(false);
    recorder(panel, "panel");
    frame();
    EXPECT_FALSE(engine.runStartsBeforeInput()) << "nothing waits to start";
    panel.setActive(true);
    take();
    EXPECT_TRUE(engine.runStartsBeforeInput());
    EXPECT_THAT(take(), ElementsAre("panel.start"));
    EXPECT_FALSE(engine.runStartsBeforeInput());
    frame();
    EXPECT_THAT(take(), ElementsAre("panel.update"));

    auto& leaving = engine.createObject("leaving");
    leaving.setActive(false);
    recorder(leaving, "leaving");
    engine.addScene("S", 0, [](engine::Engine&) {});
    leaving.setActive(true);
    engine.loadScene("S");
    take();
    EXPECT_FALSE(engine.runStartsBeforeInput());
    frame();
    EXPECT_THAT(take(), ElementsAre("panel.disable", "panel.destroy", "leaving.disable", "leaving.destroy"));
}

// A behaviour whose object is destroyed before its first frame (here by another one's
// creation, as a duplicate service does) never starts and never updates; it still gets
// its disabled and destroyed callbacks.
class DestroysSecond : public engine::Behaviour {
public:
    engine::Ref<engine::Object> victim;

protected:
    void onCreate() override {
        if (victim) engine().destroy(*victim);
    }
};

TEST_F(EngineTest, ABehaviourDestroyedBeforeItStartedNeverStarts) {
    auto& second = engine.createObject("second");
    second.setActive(false);
    auto& child = engine.createObject("child", &second);
    recorder(second, "second");
    recorder(child, "child");
    auto& killer = engine.createObject("killer");
    killer.setActive(false);
    killer.addComponent<DestroysSecond>().victim = second;
    second.setActive(true);
    killer.setActive(true);
    EXPECT_THAT(take(), ElementsAre("second.create", "second.enable", "child.create", "child.enable"));
    frame();
    EXPECT_THAT(take(), ElementsAre("second.disable", "child.disable", "second.destroy", "child.destroy"));
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(EngineTest, ABehaviourEnabledDuringAFrameStartsInTheNextFrame) {
    auto& a = engine.createObject("a");
    auto& b = engine.createObject("b");
    b.setActive(false);
    recorder(b, "b");
    a.addComponent<Activator>().target = b;
    frame();
    EXPECT_THAT(take(), ElementsAre("b.create", "b.enable"));
    frame();
    EXPECT_THAT(take(), ElementsAre("b.start", "b.update"));
}

// A started behaviour switched on or off by another's update: it runs in the same frame when
// it comes later in creation order and is on by then, never when it is off, and the frames
// after follow its state (the engine keeps a list of awake behaviours between changes).
class Toggler : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    bool on = true;

protected:
    void onUpdate() override {
        if (target) target->setActive(on);
    }
};

TEST_F(EngineTest, AStartedBehaviourSwitchedDuringAFrameFollowsItsStateAtOnce) {
    auto& early = engine.createObject("early");
    recorder(early, "early");
    auto& toggler = engine.createObject("toggler").addComponent<Toggler>();
    auto& late = engine.createObject("late");
    recorder(late, "late");
    frame(2);
    take();

    // Off: the later behaviour misses this frame's update already.
    toggler.target = late;
    toggler.on = false;
    frame();
    EXPECT_THAT(take(), ElementsAre("early.update", "late.disable"));
    frame();
    EXPECT_THAT(take(), ElementsAre("early.update"));

    // Back on during the frame: started already, so it runs in the same frame, after the toggler.
    toggler.on = true;
    frame();
    EXPECT_THAT(take(), ElementsAre("early.update", "late.enable", "late.update"));
    toggler.target = nullptr;
    frame();
    EXPECT_THAT(take(), ElementsAre("early.update", "late.update"));

    // An earlier behaviour switched back on has had its turn: it runs from the next frame.
    toggler.target = early;
    toggler.on = false;
    frame();
    EXPECT_THAT(take(), ElementsAre("early.update", "early.disable", "late.update"));
    toggler.on = true;
    frame();
    EXPECT_THAT(take(), ElementsAre("early.enable", "late.update"));
    toggler.target = nullptr;
    frame();
    EXPECT_THAT(take(), ElementsAre("early.update", "late.update"));
}

TEST_F(EngineTest, DisablingTheBehaviourItselfCallsDisableAndEnable) {
    auto& o = engine.createObject("o");
    auto& r = recorder(o, "r");
    frame();
    take();
    r.setEnabled(false);
    frame();
    r.setEnabled(true);
    frame();
    EXPECT_THAT(take(), ElementsAre("r.disable", "r.enable", "r.update"));
}

// A behaviour that adds components to its own object as it is switched off or destroyed:
// the engine's walk over that object's components must survive the list growing.
class Grower : public engine::Behaviour {
public:
    int* added = nullptr;  // kept by the test: the behaviour is gone after its destruction

protected:
    void onDisable() override { grow(); }
    void onDestroy() override { grow(); }

private:
    void grow() {
        for (int i = 0; i < 32; ++i) object().addComponent<Activator>();
        *added += 32;
    }
};

TEST_F(EngineTest, ComponentsAddedWhileAnObjectGoesOffOrIsDestroyedAreSafe) {
    int added = 0;
    auto& o = engine.createObject("o");
    o.addComponent<Grower>().added = &added;
    frame();
    o.setActive(false);
    EXPECT_EQ(added, 32);
    o.setActive(true);
    frame();
    engine.destroy(o);
    frame();
    EXPECT_EQ(added, 96) << "switched off, then switched off again and destroyed as it went";
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrame) {
    auto& parent = engine.createObject("parent");
    recorder(parent, "parent");
    auto& child = engine.createObject("child", &parent);
    recorder(child, "child");
    frame();
    take();
    engine::Ref<engine::Object> ref(child);
    engine.destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    frame();
    EXPECT_THAT(take(), ElementsAre("parent.update", "child.update", "parent.disable", "child.disable",
                                    "parent.destroy", "child.destroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW(ref->setActive(true), engine::NullReferenceError);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(EngineTest, AnObjectNeverActiveGetsNoDestroyCallback) {
    auto& o = engine.createObject("o");
    o.setActive(false);
    recorder(o, "never");
    engine.destroy(o);
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(EngineTest, AnErrorInOneCallbackIsLoggedAndTheNextCallbackStillRuns) {
    auto& a = engine.createObject("a");
    recorder(a, "a").throwInUpdate = true;
    auto& b = engine.createObject("b");
    recorder(b, "b");
    frame();
    EXPECT_THAT(take(), ElementsAre("a.start", "b.start", "a.update", "b.update"));
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_THAT(engine.log().lines(), ElementsAre("ERROR: Recorder.onUpdate: boom"));
}

class EmptyRefUser : public engine::Behaviour {
public:
    engine::Ref<engine::Object> missing;
    engine::Array<int> numbers{1, 2, 3};

protected:
    void onStart() override { missing->setActive(false); }
    void onUpdate() override { numbers[engine().time().frameCount % 2 == 0 ? 3 : -1] = 0; }
};

TEST_F(EngineTest, EmptyReferencesAndBadIndexesAreLoggedNeverFatal) {
    auto& o = engine.createObject("o");
    o.addComponent<EmptyRefUser>();
    frame(2);
    ASSERT_EQ(engine.log().errorCount(), 3);
    EXPECT_THAT(engine.log().lines()[0],
                ::testing::StartsWith("ERROR: EmptyRefUser.onStart: the Object reference is empty"));
    EXPECT_THAT(engine.log().lines()[1],
                ::testing::StartsWith("ERROR: EmptyRefUser.onUpdate: index -1 is outside an array of 3"));
    EXPECT_THAT(engine.log().lines()[2],
                ::testing::StartsWith("ERROR: EmptyRefUser.onUpdate: index 3 is outside"));
}

TEST_F(EngineTest, FindByTagSeesOnlyActiveObjects) {
    auto& a = engine.createObject("a");
    a.tag = "start";
    auto& b = engine.createObject("b");
    b.tag = "start";
    a.setActive(false);
    EXPECT_EQ(engine.findWithTag("start"), &b);
    EXPECT_EQ(engine.findAllWithTag("start").size(), 1u);
    EXPECT_EQ(engine.findWithTag("none"), nullptr);
}

TEST_F(EngineTest, TemplatesAreBuiltWholeThenPlacedAndWoken) {
    auto& parent = engine.createObject("level");
    const engine::Template soldier = [this](engine::Object& root) {
        root.name = "Soldier";
        recorder(root, "soldier");
        auto& head = root.engine().createObject("Head", &root);
        recorder(head, "head");
        EXPECT_TRUE(journal.empty());
    };
    auto& s = engine.instantiate(soldier, {1, 0, 2}, engine::fromEuler({0, 90, 0}), &parent);
    EXPECT_THAT(take(), ElementsAre("soldier.create", "soldier.enable", "head.create", "head.enable"));
    EXPECT_EQ(s.parent(), &parent);
    EXPECT_NEAR(s.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(s.transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(EngineTest, ShutdownDestroysEverythingInOrder) {
    auto& o = engine.createObject("o");
    recorder(o, "o");
    take();
    engine.shutdown();
    EXPECT_THAT(take(), ElementsAre("o.disable", "o.destroy"));
    EXPECT_TRUE(engine.roots().empty());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(EngineTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    auto& off = engine.createObject("off");
    off.tag = "MainCamera";
    off.addComponent<engine::Camera>().setEnabled(false);
    auto& other = engine.createObject("other");
    other.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(engine), nullptr);
    auto& main = engine.createObject("main");
    main.tag = "MainCamera";
    auto& camera = main.addComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(engine), &camera);
}

TEST_F(EngineTest, AudioSourcesPlayOnlyWhenTheyCanBeHeard) {
    auto& o = engine.createObject("speaker");
    auto& source = o.addComponent<engine::AudioSource>();
    source.clip = "shot";
    source.play();
    source.playOneShot("click");
    source.mute = true;
    source.play();
    source.mute = false;
    o.setActive(false);
    source.play();
    EXPECT_THAT(engine.audio().played(), ElementsAre("shot", "click"));
}

TEST_F(EngineTest, CollidersAnswerForTheirObjectsTransform) {
    auto& o = engine.createObject("crate");
    o.transform().setPosition({10, 0, 0});
    auto& box = o.addComponent<engine::BoxCollider>();
    box.shape.size = {2, 2, 2};
    EXPECT_NEAR(box.bounds().min().x, 9, 1e-5);
    EXPECT_NEAR(box.closestPoint({0, 0, 0}).x, 9, 1e-5);
    auto& ball = o.addComponent<engine::SphereCollider>();
    ball.shape.radius = 1;
    EXPECT_NEAR(ball.closestPoint({10, 5, 0}).y, 1, 1e-5);
}

}  // namespace
}  // namespace enginetest
