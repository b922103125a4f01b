// The play loop on the null display and a virtual clock: the same frames as in a
// terminal, with events queued by hand. It runs until the game quits or a stop is asked,
// what the player did is in the save afterwards, and log lines go to the listener.
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/widgets.hpp"
#include "frontend/play.hpp"
#include "frontend/terminal/null_display.hpp"

namespace terminaltest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using view::InputEvent;
using view::KeyCode;

class Counter : public engine::Behaviour {
public:
    void Add() {
        const int count = engine::PrefsStore::getInt("count") + 1;
        engine::PrefsStore::setInt("count", count);
        engine().log().write("COUNTER: " + std::to_string(count));
    }
    void Quit() { engine().app().quit(); }
    void Away() { engine().loadScene("Away"); }
    static void reflect(engine::TypeBuilder<Counter>& t) {
        VH_OP(t, Add);
        VH_OP(t, Quit);
        VH_OP(t, Away);
    }
};

// The label doubles as the object's name and the text on the button. Callers pass y values 20 and
// 50, which keeps two buttons of height 12 from overlapping.
engine::Button& labelled(engine::Engine& e, engine::Object& parent, const char* label, float y) {
    engine::Object& o = e.createObject(label, &parent);
    auto& layout = o.addComponent<engine::Layout>();
    layout.x = 60, layout.y = y, layout.width = 40, layout.height = 12;
    layout.label = label;
    return o.addComponent<engine::Button>();
}

frontend::Game counterGame() {
    frontend::Game game;
    game.name = "Counter";
    game.registerTypes = [] { engine::registerType<Counter>(); };
    game.install = [](engine::Engine& e, platform::Platform&) {
        e.addScene("Menu", 0, [](engine::Engine& en) {
            engine::Object& canvas = en.createObject("Canvas");
            auto& counter = canvas.addComponent<Counter>();
            labelled(en, canvas, "Count", 20).onClick.bind(counter, "Add");
            labelled(en, canvas, "Quit", 50).onClick.bind(counter, "Quit");
            labelled(en, canvas, "Away", 80).onClick.bind(counter, "Away");
        });
        e.addScene("Away", 1, [](engine::Engine& en) {
            engine::Object& canvas = en.createObject("Canvas");
            labelled(en, canvas, "Back", 20).onClick.bind(canvas.addComponent<Counter>(), "Quit");
        });
    };
    return game;
}

// A panel the game opens in a frame's update, whose button answers only once the panel
// has started.
class LatePanel : public engine::Behaviour {
public:
    bool started = false;
    void Pick() { engine().log().write(started ? "PICK: started" : "PICK: not started"); }
    static void reflect(engine::TypeBuilder<LatePanel>& t) { VH_OP(t, Pick); }

protected:
    void onStart() override { started = true; }
};

class PanelOpener : public engine::Behaviour {
public:
    engine::Ref<engine::Object> panel;
    static void reflect(engine::TypeBuilder<PanelOpener>&) {}

protected:
    void onUpdate() override { panel->setActive(true); }
};

frontend::Game latePanelGame() {
    frontend::Game game;
    game.name = "Late panel";
    game.registerTypes = [] {
        engine::registerType<LatePanel>();
        engine::registerType<PanelOpener>();
    };
    game.install = [](engine::Engine& e, platform::Platform&) {
        e.addScene("Menu", 0, [](engine::Engine& en) {
            engine::Object& canvas = en.createObject("Canvas");
            engine::Object& panel = en.createObject("Panel", &canvas);
            panel.setActive(false);
            auto& late = panel.addComponent<LatePanel>();
            labelled(en, panel, "Pick", 20).onClick.bind(late, "Pick");
            canvas.addComponent<PanelOpener>().panel = panel;
        });
    };
    return game;
}

class PlayLoopTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path save;
    engine::VirtualClock clock;
    terminal::NullDisplay display{100, 30};
    view::Ui ui;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-play-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer itself, so the string has to be writable
        // and dir can be taken from it only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        save = dir / "save.sqlite3";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Opens the file afresh instead of asking the session, so it proves what was written to disk.
    int savedCount() {
        auto store = engine::SaveStore::open(save);
        return store->getInt("count");
    }
};

TEST_F(PlayLoopTest, RunsUntilTheGameQuitsAndTheSaveKeepsWhatThePlayerDid) {
    frontend::Session session(counterGame(), clock, save);
    std::vector<std::string> logged;
    session.setLogListener([&](const std::string& line) { logged.push_back(line); });
    session.setKeepLog(false);
    session.start(std::nullopt);
    frontend::PlayLoop loop(session, display, ui);
    frontend::VirtualPacer pacer(clock);

    // Two frames of nothing, then Count twice and Quit, all in one frame's input.
    int polls = 0;
    auto input = [&] {
        // The input callback is polled before a frame is run, and events queued in it are handled
        // in that same frame. The first two Enters press Count, Tab moves the focus to Quit and
        // the last Enter presses it, so the third poll gives the third and last frame.
        if (++polls == 3) {
            for (KeyCode k : {KeyCode::Enter, KeyCode::Enter, KeyCode::Tab, KeyCode::Enter}) {
                display.queue(InputEvent::of(k));
            }
        }
        return false;
    };
    const std::int64_t frames = loop.run(pacer, input);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(display.presented(), 3);
    EXPECT_THAT(display.lastFrame().text(), HasSubstr("Count"));
    EXPECT_NEAR(clock.realSeconds(), 2.0 / 60, 1e-9);  // the pacer ran between frames only
    EXPECT_THAT(logged, Contains("COUNTER: 2"));
    EXPECT_THAT(session.logLines(), ::testing::IsEmpty());  // nothing kept in memory

    session.quit();
    EXPECT_EQ(savedCount(), 2);
}

TEST_F(PlayLoopTest, AStopRequestEndsTheLoopAndTheQuitWritesTheSave) {
    {
        frontend::Session session(counterGame(), clock, save);
        session.start(std::nullopt);
        frontend::PlayLoop loop(session, display, ui);
        frontend::VirtualPacer pacer(clock);
        display.queue(InputEvent::of(KeyCode::Enter));
        int asked = 0;
        // Polls one to five return false and let a frame run; the sixth sees 6 > 5 and stops the
        // loop before another frame, hence 5.
        EXPECT_EQ(loop.run(pacer, [&] { return ++asked > 5; }), 5);
        // A stop request ends the loop but leaves the session running, so the save is the caller's
        // job.
        EXPECT_TRUE(session.running());
        // The caller quits in order, as play() does after a signal.
        session.quit();
    }
    EXPECT_EQ(savedCount(), 1);
}

TEST_F(PlayLoopTest, TheDisplaysSizeReachesTheUi) {
    frontend::Session session(counterGame(), clock, save);
    session.start(std::nullopt);
    frontend::PlayLoop loop(session, display, ui);
    // The display starts at 100 by 30. A queued resize takes effect within the next step, so one
    // step is enough to see the new size in the frame.
    display.queue(InputEvent::resize(60, 20));
    loop.step();
    EXPECT_TRUE(ui.tooSmall());
    EXPECT_EQ(display.lastFrame().width(), 60);
    EXPECT_THAT(display.lastFrame().text(), HasSubstr("60 x 20"));
    display.queue(InputEvent::resize(120, 40));
    loop.step();
    EXPECT_FALSE(ui.tooSmall());
    EXPECT_EQ(display.lastFrame().height(), 40);
    EXPECT_THAT(display.lastFrame().text(), HasSubstr("Quit"));
}

// Writes down what the loop tells it, each with the scene the engine has then.
class Witness final : public view::Display {
public:
    std::vector<std::string> told;
    terminal::NullDisplay inner{100, 30};

    [[nodiscard]] int width() const override { return inner.width(); }
    [[nodiscard]] int height() const override { return inner.height(); }
    void poll(std::vector<InputEvent>& events) override { inner.poll(events); }
    void present(const view::Ui& ui, double now) override {
        inner.present(ui, now);
        const std::string line = "present " + ui.engine()->activeSceneName();
        if (told.empty() || told.back() != line) told.push_back(line);
    }
    void runBegan(engine::Engine& engine) override { told.push_back("run " + engine.activeSceneName()); }
    void sceneBegan(engine::Engine& engine) override { told.push_back("scene " + engine.activeSceneName()); }
};

TEST_F(PlayLoopTest, TheDisplayIsToldOfEveryRunAndSceneBeforeItsFirstPicture) {
    frontend::Session session(counterGame(), clock, save);
    session.start(std::nullopt);
    Witness witness;
    frontend::PlayLoop loop(session, witness, ui);
    loop.step();
    loop.step();
    // Away is the third button: the scene it loads is built at the next frame's start.
    for (KeyCode k : {KeyCode::Tab, KeyCode::Tab, KeyCode::Enter}) witness.inner.queue(InputEvent::of(k));
    loop.step();
    loop.step();
    // A restart is a new run, though the new engine may stand where the old one stood.
    session.restart();
    loop.step();
    EXPECT_THAT(witness.told,
                ::testing::ElementsAre("run Menu", "scene Menu", "present Menu", "scene Away", "present Away",
                                       "run Menu", "scene Menu", "present Menu"));
}

// The panel opens in the first frame's update; the player's press before the next frame
// reaches it started, as it would in that frame's input step.
TEST_F(PlayLoopTest, APressBeforeTheNextFrameFindsTheScreenOpenedInTheLastOneStarted) {
    frontend::Session session(latePanelGame(), clock, save);
    std::vector<std::string> logged;
    session.setLogListener([&](const std::string& line) { logged.push_back(line); });
    session.start(std::nullopt);
    frontend::PlayLoop loop(session, display, ui);
    loop.step();
    ASSERT_THAT(display.lastFrame().text(), HasSubstr("Pick"));
    display.queue(InputEvent::of(KeyCode::Enter));
    loop.step();
    EXPECT_THAT(logged, Contains("PICK: started"));
    EXPECT_THAT(logged, ::testing::Not(Contains("PICK: not started")));
    session.quit();
}

}  // namespace
}  // namespace terminaltest
