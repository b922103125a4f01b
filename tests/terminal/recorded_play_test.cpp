// Sessions played through the play loop as `vornhelm play --record` runs it (the real
// scenes, the networks answering by themselves, the kit's enemies acting on their own), by
// a player at the keyboard, recorded, and the recording replayed with the runner: the
// replay must hold every check the recording ends with. A mission won with keys alone (the
// keyboard player fights, tests/terminal/keyboard_player.hpp) is the longest of them; the
// tmux sessions (tests/play/record_tmux.sh) cover the rest through a real terminal.
//
// The loop here runs on a virtual clock the test moves, which the recording clock follows
// on a beat of 1/30 s, so a session is the same on every run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scenes/install.hpp"
#include "frontend/play.hpp"
#include "frontend/record/recorder.hpp"
#include "frontend/runner/runner.hpp"
#include "frontend/script/parser.hpp"
#include "frontend/terminal/null_display.hpp"
#include "frontend/view/display.hpp"
#include "frontend/view/ui.hpp"

#include "tests/terminal/keyboard_player.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;
using view::KeyCode;

frontend::Game vornhelm() { return frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}; }

class RecordedPlayTest : public ::testing::Test {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-recorded-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        loop_.reset();
        recorder_.reset();
        if (session_ && session_->running()) session_->quit();
        session_.reset();
        std::filesystem::remove_all(dir_);
    }

    // `vornhelm play --record FILE --seed SEED` at 80 x 24 on a fresh save.
    void launch(std::uint64_t seed) {
        recording_.emplace(source_, kFrameSeconds);
        display_.emplace(80, 24);
        session_.emplace(vornhelm(), recording_->clock(), dir_ / "save.sqlite3");
        session_->setSeed(seed);
        session_->setAutomaticAds(platform::AutoAds::forPlay());
        recorder_.emplace(file(), *recording_);
        recorder_->start(*session_, {"vornhelm test", "terminal", 80, 24, seed, std::nullopt});
        view::UiOptions options;
        options.cellLayouts = true;  // as `vornhelm play` shows the game in a terminal
        ui_.emplace(std::move(options));
        loop_.emplace(*session_, *display_, *ui_);
        loop_->mission().setStatusStrip(true);
        loop_->setRecorder(&*recorder_);
        step();
    }
    // The session ends as play() ends it: the last checks, then the orderly quit.
    void quit() {
        loop_.reset();
        recorder_->end(*session_);
        ASSERT_EQ(recorder_->error(), "");
        session_->quit();
    }
    [[nodiscard]] std::filesystem::path file() const { return dir_ / "session.scn"; }
    [[nodiscard]] std::string recording() const {
        std::ifstream in(file());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // `vornhelm run` of the recording (or of another text) on a fresh save.
    int replay(const std::string& text, std::string& errors) {
        auto parsed = script::parseScript(text, "session.scn");
        if (auto* e = std::get_if<script::ParseError>(&parsed)) {
            errors = e->toString();
            return 2;
        }
        std::ostringstream out, err;
        frontend::Runner runner(vornhelm(), {dir_ / "replay.sqlite3", false}, out, err);
        const int status = runner.run(std::get<script::Script>(parsed));
        errors = err.str();
        passed_ = runner.passed();
        return status;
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

    std::int64_t passed_ = 0;

private:
    std::filesystem::path dir_;
    engine::VirtualClock source_;
    std::optional<record::RecordingClock> recording_;
    std::optional<terminal::NullDisplay> display_;
    std::optional<frontend::Session> session_;
    std::optional<record::Recorder> recorder_;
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

    const std::string text = recording();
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
    EXPECT_EQ(replay(text, errors), 0) << errors;
    EXPECT_GT(passed_, 20);

    // The same recording expecting another balance fails at that line, and says so.
    const std::string key = "\nexpect store gems = ";
    const std::size_t at = text.rfind(key);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = text.find('\n', at + 1);
    const int line =
        static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
    const std::string edited = text.substr(0, at) + key + "424242" + text.substr(end);
    EXPECT_EQ(replay(edited, errors), 1);
    EXPECT_THAT(errors,
                HasSubstr("session.scn:" + std::to_string(line) + ": expected store gems = 424242, got "));
}

}  // namespace
}  // namespace terminaltest
