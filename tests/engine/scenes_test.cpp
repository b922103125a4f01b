/*
 * Checks how the engine changes scenes: when a requested load takes effect, which objects outlive
 * it and in what order callbacks run. Each scene is registered with a name, an index and a builder
 * that creates its objects. Recorded objects log their callbacks, and take() returns and clears
 * that log, so a call to it before the step under test drops the earlier entries.
 */
#include "engine_fixture.hpp"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

class ScenesTest : public EngineTest {
protected:
    // The service is marked to be kept and the logo is not, so leaving Splash must drop only the
    // logo.
    void SetUp() override {
        engine.addScene("Splash", 0, [this](engine::Engine& e) {
            auto& service = e.createObject("Service");
            service.keepOnLoad();
            recorder(service, "service");
            e.createObject("Logo");
        });
        engine.addScene("MainMenu", 1,
                        [this](engine::Engine& e) { recorder(e.createObject("Menu"), "menu"); });
        engine.addScene("AdTest", -1, [](engine::Engine& e) { e.createObject("Buttons"); });
    }

    std::vector<std::string> rootNames() {
        std::vector<std::string> names;
        for (engine::Object* o : engine.roots()) names.push_back(o->name);
        return names;
    }
};

TEST_F(ScenesTest, ALoadTakesEffectAtTheStartOfTheNextFrameAndKeepsMarkedObjects) {
    engine.startScene("Splash");
    EXPECT_EQ(engine.activeSceneName(), "Splash");
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    frame();
    take();
    engine.loadScene(1);
    // The load is only queued here; the switch comes with the next frame.
    EXPECT_EQ(engine.activeSceneName(), "Splash");
    frame();
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    // New roots are listed ahead of the kept one, although the service still updates before the
    // menu.
    EXPECT_THAT(rootNames(), ElementsAre("Menu", "Service"));
    EXPECT_THAT(take(),
                ElementsAre("menu.create", "menu.enable", "menu.start", "service.update", "menu.update"));
}

TEST_F(ScenesTest, TheOldSceneIsDisabledAndDestroyedBeforeTheNewOneWakes) {
    engine.addScene("Other", 2, [this](engine::Engine& e) { recorder(e.createObject("Other"), "other"); });
    engine.startScene("MainMenu");
    take();
    engine.loadScene("Other");
    frame();
    EXPECT_THAT(take(), ElementsAre("menu.disable", "menu.destroy", "other.create", "other.enable",
                                    "other.start", "other.update"));
}

TEST_F(ScenesTest, AnAsynchronousLoadRisesTowardNinetyPercentThenIsDone) {
    engine.startScene("Splash");
    frame();
    auto load = engine.loadSceneAsync("MainMenu");
    EXPECT_FLOAT_EQ(load->progress(), 0);
    frame(1, 0.25);
    // Half of 0.9: one step of 0.25 is half of this load, and the second step completes it.
    EXPECT_NEAR(load->progress(), 0.45, 1e-4);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.activeSceneName(), "Splash");
    frame(1, 0.25);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_THAT(rootNames(), ElementsAre("Menu", "Service"));
}

TEST_F(ScenesTest, ScenesOutsideTheBuildOrderLoadOnlyByName) {
    // AdTest was registered with -1, yet that index cannot be used to load it.
    EXPECT_THROW(engine.loadScene(-1), engine::EngineError);
    EXPECT_THROW(engine.loadScene("Nowhere"), engine::EngineError);
    engine.startScene("AdTest");
    EXPECT_EQ(engine.activeSceneIndex(), -1);
}

TEST_F(ScenesTest, ABrokenBuilderIsLoggedAndLeavesWhatItBuilt) {
    engine.addScene("Broken", 3, [](engine::Engine& e) {
        e.createObject("Half");
        throw engine::EngineError("missing prefab");
    });
    // The builder's exception does not reach the caller; it ends up in the log under the scene's
    // name.
    engine.startScene("Broken");
    EXPECT_THAT(rootNames(), ElementsAre("Half"));
    EXPECT_THAT(engine.log().lines(), ElementsAre("ERROR: Scene.Broken: missing prefab"));
}

}  // namespace
}  // namespace enginetest
