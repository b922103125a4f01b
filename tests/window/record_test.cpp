// Sessions played in the window as `vornhelm play --record FILE` plays them (the window's
// play loop with a recorder, the networks answering by themselves, the kit's enemies
// acting on their own), driven only by SDL events, recorded, and each recording replayed
// with the runner: the replay must hold every check the recording ends with. One
// recording edited to expect another balance must fail at that line.
//
// The window runs on a virtual clock the test moves, which the recording clock follows on
// a beat of 1/30 s, so a session is the same on every run.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/arena.hpp"

#include "tests/support/recorded_session.hpp"
#include "tests/window/window_fixture.hpp"
#include "tests/window/window_player.hpp"

namespace windowtest {
namespace {

using ::testing::HasSubstr;

class RecordedWindow : public WindowGame {
public:
    void TearDown() override {
        loop_.reset();
        display.reset();
        recorded_.reset();  // the recorder before the session
        if (session && session->running()) session->quit();
        session.reset();
        WindowGame::TearDown();
    }

    // `vornhelm play --window --record FILE --seed SEED` in a 1280 x 720 window on a
    // fresh save, wired as window::playInWindow wires it.
    void launchRecorded(std::uint64_t seed) {
        std::string why;
        window::HostOptions options;
        options.vsync = false;
        options.audio = false;
        options.inMemory = true;
        win = window::openWindow(options, why);
        ASSERT_TRUE(win.host) << why;
        recorded_.emplace(clock, dir);
        recorded_->start(session, seed, "window", 1280, 720);
        ui_.emplace();
        display.emplace(*win.host, *win.fonts);
        loop_.emplace(*session, *display, *ui_);
        loop_->setRecorder(&recorded_->recorder());
        display->attach(*session, *ui_, loop_->mission());
        step();
    }
    // The session ends as playInWindow() ends it: the last checks, then the orderly quit.
    void end() {
        loop_.reset();
        display.reset();
        recorded_->end(*session);
    }
    // The window closed, as its close button does: the loop stops at that frame.
    void closeWindow() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
        step();
        ASSERT_TRUE(display->closed());
    }

    [[nodiscard]] std::string recording() const { return recorded_->recording(); }
    int replay(const std::string& text, std::string& errors) {
        const int status = recorded_->replay(text, errors);
        passed = recorded_->passed();
        return status;
    }

    // [SECTION] What the player does

    // A click on the middle of the first usable widget whose caption starts with `prefix`.
    bool clickStarting(std::string_view prefix, double seconds = 10) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            closeAds();
            const view::SceneView& s = ui_->scene();
            for (int i = 0; i < s.size(); ++i) {
                if (!s[i].caption.starts_with(prefix) || !s[i].interactive() || !ui_->hits().reachable(i))
                    continue;
                const view::CellRect r = s[i].rect;
                clickAt(static_cast<float>(r.x) + static_cast<float>(r.width) / 2,
                        static_cast<float>(r.y) + static_cast<float>(r.height) / 2);
                return true;
            }
            step();
        }
        return false;
    }
    // The button that shows a rewarded video, the video watched to its end (or closed
    // after `seconds`), closed with its Close button.
    void watchVideo(const std::string& label, double seconds = 7) {
        ASSERT_TRUE(waitAndClick(label, 10)) << label;
        for (int i = 0; i < 10 * 30 && !display->adShown(); ++i) step();
        ASSERT_TRUE(display->adShown()) << "the rewarded video came up; on screen: " << onScreen();
        frames(static_cast<int>(seconds * 30));
        closeAds();
        frames(45);  // the network fills the next video (half a second)
    }
    // The main screen's rewarded video: its button's caption says what it pays.
    [[nodiscard]] std::string mainVideoButton() {
        for (const view::Element& e : ui_->scene()) {
            if (e.object && e.object->name == "WatchVideoButton") return e.caption;
        }
        return "Free";
    }
    void dailyClaim() {
        ASSERT_TRUE(waitAndClick("Daily Reward", 10));
        ASSERT_TRUE(waitAndClick("Claim", 10));
        ASSERT_TRUE(waitFor("Next reward in", 10));
        ASSERT_TRUE(waitAndClick("Back", 10));
        ASSERT_TRUE(waitFor("Play", 20));
    }
    // The Yes of the quit dialog ends the game at that frame.
    void quitDialog() {
        ASSERT_TRUE(waitAndClick("Quit", 10));
        ASSERT_TRUE(waitAndClick("Yes", 10));
        EXPECT_TRUE(engine().app().quitRequested());
    }

    std::int64_t passed = 0;

private:
    std::optional<testsupport::RecordedSession> recorded_;  // in the test's folder, made at launch
};

// One session: what the player does, from launch to the end of the recording.
struct RecordedSession {
    const char* name;
    std::uint64_t seed;
    std::function<void(RecordedWindow&)> play;
    // Lines the recording must hold (what the player did, by reference names), and must not.
    std::vector<const char*> lines;
    std::vector<const char*> absent = {};
};

void PrintTo(const RecordedSession& s, std::ostream* out) { *out << s.name; }

class RecordedWindowSessions : public RecordedWindow, public ::testing::WithParamInterface<RecordedSession> {
public:
    void playSession(const RecordedSession& s) {
        ASSERT_NO_FATAL_FAILURE(launchRecorded(s.seed));
        ASSERT_NO_FATAL_FAILURE(s.play(*this));
        ASSERT_NO_FATAL_FAILURE(end());
    }
};

std::vector<RecordedSession> sessions() {
    return {
        {"Menus",
         31,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             for (const char* screen : {"Settings", "Vehicles", "Shop"}) {
                 ASSERT_TRUE(s.waitAndClick(screen, 10)) << screen;
                 s.frames(20);
                 ASSERT_TRUE(s.waitAndClick("Back", 10)) << screen;
                 s.frames(20);
             }
             ASSERT_NO_FATAL_FAILURE(s.quitDialog());
         },
         {"click MainMenu.mainPanel/SettingsButton\n", "click MainMenu.exitPanel/YesButton\n"}},
        {"ProfileName",
         32,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer("Wren"));
             ASSERT_NO_FATAL_FAILURE(s.closeWindow());
         },
         {"\ntype Profile_Script.Inpt \"", "Wren\"\n"}},
        {"DailyClaim",
         33,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             const auto before = s.balances();
             ASSERT_NO_FATAL_FAILURE(s.dailyClaim());
             EXPECT_NE(s.balances(), before) << "the claim paid";
             ASSERT_NO_FATAL_FAILURE(s.quitDialog());
         },
         {"click MainMenu.mainPanel/DailyRewardButton\n", "click DailyRewardsView.claimBtn\n"}},
        {"Purchase",
         34,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             // Three videos of the gem tab pay for the first shirt (5 gems) in the studio.
             ASSERT_TRUE(s.waitAndClick("Shop", 10));
             ASSERT_TRUE(s.waitAndClick("Gems", 10));
             for (int i = 0; i < 3; ++i)
                 ASSERT_NO_FATAL_FAILURE(s.watchVideo("Watch a video")) << "video " << i + 1;
             ASSERT_EQ(s.balances().second, 6) << "three videos of 2 gems each";
             ASSERT_TRUE(s.waitAndClick("Back", 10));
             ASSERT_TRUE(s.waitAndClick("Wardrobe", 10));
             s.frames(40);
             ASSERT_TRUE(s.clickStarting("Buy"));  // the first shirt's card
             s.frames(10);
             EXPECT_EQ(s.balances().second, 1) << "the shirt was paid for; on screen: " << s.onScreen();
             ASSERT_TRUE(s.waitAndClick("Back", 10));
             s.frames(20);
             ASSERT_NO_FATAL_FAILURE(s.closeWindow());
         },
         {"ad primary rewarded-unit earned", "click ShirtChanger.Btns[0]\n", "expect store shirt0 = "}},
        {"RewardedVideo",
         35,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             const auto before = s.balances();
             ASSERT_NO_FATAL_FAILURE(s.watchVideo(s.mainVideoButton()));
             for (int i = 0; i < 5 * 30 && s.balances() == before; ++i) s.step();
             EXPECT_NE(s.balances(), before) << "the watched video paid";
             ASSERT_NO_FATAL_FAILURE(s.quitDialog());
         },
         {"click MainMenu.mainPanel/WatchVideoButton\n", "ad primary rewarded-unit earned ",
          "ad primary rewarded-unit closed\n"}},
        {"VideoClosedEarly",
         36,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             const auto before = s.balances();
             ASSERT_NO_FATAL_FAILURE(s.watchVideo(s.mainVideoButton(), 1));
             s.frames(60);
             EXPECT_EQ(s.balances(), before) << "a video closed early pays nothing";
             ASSERT_NO_FATAL_FAILURE(s.closeWindow());
         },
         {"click MainMenu.mainPanel/WatchVideoButton\n", "ad primary rewarded-unit closed\n"},
         {"rewarded-unit earned"}},
        {"MissionWon",
         5,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             ASSERT_NO_FATAL_FAILURE(s.intoMission(WindowGame::Mode::Campaign));
             const auto before = s.balances();
             s.fight(240, true);
             ASSERT_TRUE(s.shows("Mission Complete") || s.shows("Mission complete"));
             s.frames(20);
             s.closeAds();
             // F12 on the results panel: a bug report's checks in the middle.
             s.key(SDLK_F12);
             s.frames(5);
             ASSERT_TRUE(s.waitAndClick("Home", 10));
             ASSERT_TRUE(s.waitFor("Play", 30));
             EXPECT_GT(s.balances().first, before.first) << "the win paid";
             ASSERT_NO_FATAL_FAILURE(s.quitDialog());
         },
         {"set Arena.autonomous true\n", "\nkit trigger true\n", "\nkit aimat ",
          "# F12: the player saved a bug report here\nexpect scene \"GamePlay\"\n",
          "expect kit soldiers = 0\n"}},
        {"MissionLost",
         37,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             ASSERT_NO_FATAL_FAILURE(s.intoMission(WindowGame::Mode::Campaign));
             s.fight(240, false);
             ASSERT_TRUE(s.shows("Mission Failed") || s.shows("Mission failed"));
             s.frames(20);
             s.closeAds();
             ASSERT_TRUE(s.waitAndClick("Home", 10));
             ASSERT_TRUE(s.waitFor("Play", 30));
             ASSERT_NO_FATAL_FAILURE(s.closeWindow());
         },
         {"\nkit move "}},
        {"WindowClosedInAMission",
         38,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             ASSERT_NO_FATAL_FAILURE(s.intoMission(WindowGame::Mode::Campaign));
             s.fight(3, true);
             ASSERT_NO_FATAL_FAILURE(s.closeWindow());
         },
         {"expect scene \"GamePlay\"\n"}},
        {"PauseHomeInAMission",
         39,
         [](RecordedWindow& s) {
             ASSERT_NO_FATAL_FAILURE(s.newPlayer());
             ASSERT_NO_FATAL_FAILURE(s.intoMission(WindowGame::Mode::Campaign));
             s.fight(2, true);
             ASSERT_TRUE(s.click("Pause"));
             ASSERT_TRUE(s.waitFor("Paused", 5));
             ASSERT_TRUE(s.waitAndClick("Home", 5));
             ASSERT_TRUE(s.waitFor("Play", 30));
             ASSERT_NO_FATAL_FAILURE(s.quitDialog());
         },
         {"PauseButton\n"}},
    };
}

TEST_P(RecordedWindowSessions, ReplaysToTheSameState) {
    const RecordedSession& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(playSession(s));
    const std::string text = recording();
    EXPECT_THAT(text, HasSubstr("# front end: window, 1280 x 720, seed "));
    EXPECT_THAT(text, HasSubstr("# the end of the session\n"));
    EXPECT_THAT(text.substr(text.find("# the end of the session\n")), HasSubstr("\nexpect scene \""));
    for (const char* line : s.lines) EXPECT_THAT(text, HasSubstr(line));
    for (const char* line : s.absent) EXPECT_THAT(text, ::testing::Not(HasSubstr(line)));
    std::string errors;
    EXPECT_EQ(replay(text, errors), 0) << errors << "\n" << text.substr(0, 4000);
    EXPECT_GT(passed, 10) << "the recording ends with its checks";
}

INSTANTIATE_TEST_SUITE_P(Window, RecordedWindowSessions, ::testing::ValuesIn(sessions()),
                         [](const auto& info) { return std::string(info.param.name); });

// A recording edited to expect another balance fails at that line, and says so.
TEST_F(RecordedWindow, AnEditedBalanceFailsAtItsLine) {
    ASSERT_NO_FATAL_FAILURE(launchRecorded(40));
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    ASSERT_NO_FATAL_FAILURE(dailyClaim());
    ASSERT_NO_FATAL_FAILURE(end());
    const std::string text = recording();
    std::string errors;
    ASSERT_EQ(replay(text, errors), 0) << errors;

    int line = 0;
    const std::string edited = testsupport::RecordedSession::withOtherGems(text, "424242", line);
    ASSERT_GT(line, 0) << "the recording checks the gems";
    EXPECT_EQ(replay(edited, errors), 1);
    EXPECT_THAT(errors,
                HasSubstr("session.scn:" + std::to_string(line) + ": expected store gems = 424242, got "));
}

}  // namespace
}  // namespace windowtest
