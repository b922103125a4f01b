// The whole game as `vornhelm play` runs it (the real scenes, a fresh save, the networks
// filling every request and showing their full-screen ads) through the play loop on the
// null display and a virtual clock, with a player at the keyboard: every helper here
// presses keys and reads the picture, as a person at the terminal would. What the game
// did is checked in the save or on the screen, never by reaching into a game class.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/clock.hpp"
#include "scenes/install.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/terminal/null_display.hpp"
#include "frontend/view/display.hpp"
#include "frontend/view/safe_text.hpp"
#include "frontend/view/ui.hpp"

#include "tests/support/recorded_session.hpp"
#include "tests/terminal/keyboard_player.hpp"

namespace terminaltest {

class GameTest : public ::testing::Test {
protected:
    // Frames of the loop are this long on the virtual clock: half the terminal's rate,
    // which halves the cost of a long mission and changes nothing a player notices.
    static constexpr double kFrameSeconds = testsupport::RecordedSession::kFrameSeconds;

    testsupport::TempFolder folder{"vornhelm-keys"};
    std::filesystem::path dir = folder.path();
    engine::VirtualClock clock;
    std::optional<terminal::NullDisplay> display;
    std::optional<frontend::Session> session;

    void TearDown() override {
        loop_.reset();
        if (session && session->running()) session->quit();
        session.reset();
    }

    // `vornhelm play --seed SEED` in a terminal of this size, on a fresh save of its own;
    // a run already going is quit first.
    void launch(std::uint64_t seed = 1, int width = 80, int height = 24) {
        loop_.reset();
        if (session && session->running()) session->quit();
        session.reset();
        ++runs_;
        display.emplace(width, height);
        screenOf_ = -1;
        testsupport::makePlaySession(session, clock, dir / ("save" + std::to_string(runs_) + ".sqlite3"),
                                     seed);
        session->start(std::nullopt);
        view::UiOptions options;
        options.cellLayouts = true;  // as `vornhelm play` shows the game in a terminal
        ui_.emplace(std::move(options));
        loop_.emplace(*session, *display, *ui_);
        loop_->mission().setStatusStrip(true);
        step();
    }

    // One frame of the loop, then the clock moves on to the next. False once the game quit.
    bool step() {
        const bool going = loop_->step();
        clock.advance(kFrameSeconds);
        return going;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    void key(view::KeyCode code) {
        display->queue(view::InputEvent::of(code));
        step();
    }
    void key(char32_t ch) {
        display->queue(view::InputEvent::character(ch));
        step();
    }
    void type(std::u32string_view text) {
        for (char32_t c : text) display->queue(view::InputEvent::character(c));
        step();
    }

    [[nodiscard]] const terminal::CellBuffer& picture() const { return display->lastFrame(); }
    // The picture as text, made once per presented frame: the helpers read it many times
    // a frame.
    [[nodiscard]] const std::string& screen() const {
        if (screenOf_ != display->presented()) {
            screen_ = picture().text();
            screenOf_ = display->presented();
        }
        return screen_;
    }
    [[nodiscard]] bool shows(std::string_view text) const { return screen().find(text) != std::string::npos; }
    [[nodiscard]] view::Ui& ui() { return *ui_; }
    // The terminal's picture of the Ui at `now`, as the play loop presents it.
    const terminal::CellBuffer& cells(double now) {
        ui().age(now);
        return cells_.paint(ui(), now);
    }
    [[nodiscard]] const frontend::PlayLoop& loop() const { return *loop_; }

    // A full-screen ad is up: its frame is titled with the kind of ad.
    [[nodiscard]] bool adShown() const { return shows("Advertisement") || shows("Rewarded video"); }
    // Closes it the way the footer says, once it may be closed: Escape, or a click on its
    // Close button for a player on the mouse.
    void closeAd() {
        for (int i = 0; adShown() && i < 600; ++i) {
            if (!shows("Close")) {
                step();
            } else if (!onMouse || !click("Close")) {
                key(view::KeyCode::Escape);
            }
        }
    }
    // The player uses the mouse where a choice is theirs (ads closed by a click).
    bool onMouse = false;

    // Frames until the screen shows `text` (closing ads on the way), for at most `seconds`
    // of game time.
    bool waitFor(std::string_view text, double seconds = 30) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            if (adShown()) closeAd();
            if (shows(text)) return true;
            step();
        }
        return shows(text);
    }

    // The focused widget shows `label`: a button's whole caption, or a text field's name
    // before its box ("Name" of "Name: [Alex___]").
    [[nodiscard]] bool focusedOn(std::string_view label) const {
        const std::string shown = focusedText(picture());
        return shown == label || shown.starts_with(std::string(label) + ": [");
    }
    // Tab until the focused widget shows `label`; false when that many Tabs did not reach it.
    bool focus(std::string_view label, int tabs = 80) {
        for (int i = 0; i < tabs; ++i) {
            if (adShown()) closeAd();
            if (focusedOn(label)) return true;
            key(view::KeyCode::Tab);
        }
        return focusedOn(label);
    }
    // Focuses the widget and presses Enter on it.
    bool press(std::string_view label) {
        if (!focus(label)) return false;
        key(view::KeyCode::Enter);
        return true;
    }

    // Where a widget showing `label` is drawn: the middle of the label, on a row where it
    // stands between a widget's marks ("[ Play ]", "> Play <").
    [[nodiscard]] std::optional<std::pair<int, int>> whereIs(std::string_view label) const {
        const std::u32string wanted = view::safeText(label, view::Glyphs::Unicode);
        const terminal::CellBuffer& f = picture();
        for (int y = 0; y < f.height(); ++y) {
            std::u32string row;
            for (int x = 0; x < f.width(); ++x) row += f.at(x, y).glyph;
            for (std::size_t at = row.find(wanted); at != std::u32string::npos;
                 at = row.find(wanted, at + 1)) {
                std::size_t left = at, right = at + wanted.size();
                while (left > 0 && row[left - 1] == U' ') --left;
                while (right < row.size() && row[right] == U' ') ++right;
                const bool opened = left > 0 && (row[left - 1] == U'[' || row[left - 1] == U'>');
                const bool closed = right < row.size() && (row[right] == U']' || row[right] == U'<');
                if (opened && closed) return std::pair{static_cast<int>(at + wanted.size() / 2), y};
            }
        }
        return std::nullopt;
    }
    // A click on the widget showing `label`; false when none shows it.
    bool click(std::string_view label) {
        const auto at = whereIs(label);
        if (!at) return false;
        display->queue(view::InputEvent::click(at->first, at->second));
        step();
        return true;
    }

private:
    int runs_ = 0;
    mutable std::string screen_;
    mutable int screenOf_ = -1;
    std::optional<view::Ui> ui_;  // holds a mutex: made in place
    terminal::CellScreen cells_;
    std::optional<frontend::PlayLoop> loop_;
};

}  // namespace terminaltest
