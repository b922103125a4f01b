// Sessions played through the play loop as `vornhelm play --record` runs it (the real
// scenes, the networks answering by themselves, the kit's enemies acting on their own), by
// a player at the keyboard, recorded, and the recording replayed with the runner: the
// replay must hold every check the recording ends with. A mission won with keys alone (the
// keyboard player fights, tests/terminal/keyboard_player.hpp) is the longest of them; the
// tmux sessions (tests/play/record_tmux.sh) cover the rest through a real terminal.
//
// The loop here runs on a virtual clock the test moves, which the recording clock follows
// on a beat of 1/30 s, so a session is the same on every run.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/play.hpp"
#include "frontend/terminal/null_display.hpp"
#include "frontend/view/display.hpp"
#include "frontend/view/ui.hpp"

#include "tests/support/recorded_session.hpp"
#include "tests/terminal/keyboard_player.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;
using view::KeyCode;

class RecordedPlayTest : public ::testing::Test {
protected:
    static constexpr double kFrameSeconds = testsupport::RecordedSession::kFrameSeconds;

    void TearDown() override {
        loop_.reset();
        recorded_.reset();
        if (session_ && session_->running()) session_->quit();
        session_.reset();
    }

    // `vornhelm play --record FILE --seed SEED` at 80 x 24 on a fresh save.
    void launch(std::uint64_t seed) {
        display_.emplace(80, 24);
        recorded_.start(session_, seed, "terminal", 80, 24);
        view::UiOptions options;
        options.cellLayouts = true;  // as `vornhelm play` shows the game in a terminal
        ui_.emplace(std::move(options));
        loop_.emplace(*session_, *display_, *ui_);
        loop_->mission().setStatusStrip(true);
        loop_->setRecorder(&recorded_.recorder());
        step();
    }
    void quit() {
        loop_.reset();
        recorded_.end(*session_);
    }

    void step() {
        loop_->step();
        source_.advance(kFrameSeconds);
    }
    void key(KeyCode code) {
        display_->queue(view::InputEvent::of(code));
        step();
    }
    void type(std::u32string_view text) {
        for (char32_t c : text) display_->queue(view::InputEvent::character(c));
        step();
    }
    [[nodiscard]] std::string screen() const { return display_->lastFrame().text(); }
    [[nodiscard]] bool shows(std::string_view text) const { return screen().find(text) != std::string::npos; }
    [[nodiscard]] bool adShown() const { return shows("Advertisement") || shows("Rewarded video"); }
    void closeAd() {
        for (int i = 0; adShown() && i < 600; ++i) {
            if (shows("Close")) {
                key(KeyCode::Escape);
            } else {
                step();
            }
        }
    }
    bool waitFor(std::string_view text, double seconds = 30) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            if (adShown()) closeAd();
            if (shows(text)) return true;
            step();
        }
        return shows(text);
    }
    bool press(std::string_view label) {
        for (int i = 0; i < 80; ++i) {
            if (adShown()) closeAd();
            const std::string focused = focusedText(display_->lastFrame());
            if (focused == label || focused.starts_with(std::string(label) + ": [")) {
                key(KeyCode::Enter);
                return true;
            }
            key(KeyCode::Tab);
        }
        return false;
    }

    void newPlayer() {
        ASSERT_TRUE(waitFor("Accept")) << screen();
        ASSERT_TRUE(press("Accept"));
        ASSERT_TRUE(waitFor("Name:", 20)) << screen();
        ASSERT_TRUE(press("Name"));
        key(KeyCode::Enter);
        type(U"Rec");
        key(KeyCode::Enter);
        ASSERT_TRUE(press("Save")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    }
    void intoMission() {
        ASSERT_TRUE(press("Play"));
        ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
        ASSERT_TRUE(press("Campaign"));
        ASSERT_TRUE(waitFor("Select a level", 20)) << screen();
        ASSERT_TRUE(press("1"));
        ASSERT_TRUE(press("Next"));
        ASSERT_TRUE(waitFor("Gun store", 20)) << screen();
        ASSERT_TRUE(press("Start"));
        ASSERT_TRUE(waitFor("Skip", 30)) << screen();
        ASSERT_TRUE(press("Skip"));
        ASSERT_TRUE(waitFor("MiniGun", 10)) << screen();
    }

    // One frame with the keyboard player's keys for it.
    void playFrame(KeyboardPlayer& player) {
        for (const view::InputEvent& k : player.decide(display_->lastFrame(), ui_->hits()))
            display_->queue(k);
        step();
    }

    testsupport::TempFolder dir_{"vornhelm-recorded"};
    engine::VirtualClock source_;
    testsupport::RecordedSession recorded_{source_, dir_.path()};

private:
    std::optional<terminal::NullDisplay> display_;
    std::optional<frontend::Session> session_;
    std::optional<view::Ui> ui_;
    std::optional<frontend::PlayLoop> loop_;
};

TEST_F(RecordedPlayTest, AMissionWonWithKeysAloneReplaysToTheSameSaveAndScene) {
    launch(1);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    ASSERT_NO_FATAL_FAILURE(intoMission());
    KeyboardPlayer player;
    for (double t = 0; t < 600 && !shows("Mission Complete") && !shows("Mission Failed");
         t += kFrameSeconds) {
        if (adShown()) closeAd();
        playFrame(player);
    }
    ASSERT_TRUE(shows("Mission Complete")) << screen();
    // F12 on the results panel: the checks of a bug report in the middle of the recording.
    key(KeyCode::F12);
    ASSERT_TRUE(waitFor("Bug report saved")) << screen();
    ASSERT_TRUE(press("Home"));
    ASSERT_TRUE(waitFor("Free 1000 cash", 30)) << screen();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string text = recorded_.recording();
    // It reads as a script of what the player did: the buttons by name, the mission's
    // controls as the kit's commands, the kit's enemies let loose as in play.
    EXPECT_THAT(text, HasSubstr("click splash.privacyPanel/AcceptButton\n"));
    EXPECT_THAT(text, HasSubstr("type Profile_Script.Inpt \"Rec\"\n"));
    EXPECT_THAT(text, HasSubstr("set Arena.autonomous true\n"));
    EXPECT_THAT(text, HasSubstr("\nkit trigger true\n"));
    EXPECT_THAT(text, HasSubstr("\nkit aimat "));
    EXPECT_THAT(text, HasSubstr("# F12: the player saved a bug report here\nexpect scene \"GamePlay\"\n"));
    EXPECT_THAT(text, HasSubstr("expect kit soldiers = 0\n"));
    EXPECT_THAT(text, HasSubstr("# the end of the session\nexpect scene \"MainMenu\"\n"));

    std::string errors;
    EXPECT_EQ(recorded_.replay(text, errors), 0) << errors;
    EXPECT_GT(recorded_.passed(), 20);

    // The same recording expecting another balance fails at that line, and says so.
    int line = 0;
    const std::string edited = testsupport::RecordedSession::withOtherGems(text, "424242", line);
    ASSERT_GT(line, 0) << "the recording checks the gems";
    EXPECT_EQ(recorded_.replay(edited, errors), 1);
    EXPECT_THAT(errors,
                HasSubstr("session.scn:" + std::to_string(line) + ": expected store gems = 424242, got "));
}

}  // namespace
}  // namespace terminaltest
