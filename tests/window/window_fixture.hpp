// The whole game in a window on SDL's offscreen driver with the software renderer, on a
// virtual clock, driven only by SDL events the test pushes (mouse moves and clicks, keys,
// text), as a player's hands would send them. What a helper looks for is what the window
// shows: the Ui's model of the screen (the captions the window draws, where it draws
// them) and, in a mission, the kit's public state for choosing targets. The way from a
// new player into a mission and the fight with mouse and keys are here, for every test
// that plays one.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/clock.hpp"
#include "scenes/install.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/window_display.hpp"
#include "frontend/window/window_play.hpp"

#include "tests/support/recorded_session.hpp"
#include "tests/window/window_player.hpp"

namespace windowtest {

// No display: SDL draws into memory. Set before SDL starts; a caller's own choice stays.
inline void useOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class WindowGame : public ::testing::Test {
public:
    static constexpr double kFrameSeconds = testsupport::RecordedSession::kFrameSeconds;

    testsupport::TempFolder folder{"vornhelm-window"};
    std::filesystem::path dir = folder.path();
    engine::VirtualClock clock;
    window::OpenWindow win;
    std::optional<frontend::Session> session;
    std::optional<window::WindowDisplay> display;

    void SetUp() override { useOffscreen(); }
    void TearDown() override {
        loop_.reset();
        display.reset();
        if (session && session->running()) session->quit();
        session.reset();
        ui_.reset();
        win.fonts.reset();  // the font textures go before their renderer
        win.host.reset();
    }

    // `vornhelm play --seed SEED` in a 1280 x 720 window on a fresh save.
    void launch(std::uint64_t seed = 1, bool audio = false,
                const std::optional<std::string>& scene = std::nullopt) {
        std::string why;
        window::HostOptions options;
        options.vsync = false;
        options.audio = audio;
        options.inMemory = true;
        win = window::openWindow(options, why);
        ASSERT_TRUE(win.host) << why;
        testsupport::makePlaySession(session, clock, dir / "save.sqlite3", seed);
        session->start(scene);
        ui_.emplace();
        display.emplace(*win.host, *win.fonts);
        loop_.emplace(*session, *display, *ui_);
        display->attach(*session, *ui_, loop_->mission());
        step();
    }

    bool step() {
        const bool going = loop_->step();
        clock.advance(kFrameSeconds);
        return going;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    [[nodiscard]] view::Ui& ui() { return *ui_; }
    [[nodiscard]] frontend::PlayLoop& loop() { return *loop_; }
    [[nodiscard]] engine::Engine& engine() { return session->engine(); }

    // [SECTION] Hands

    void push(SDL_Event e) { SDL_PushEvent(&e); }
    // A grid point as a window point (1280 x 720: 8 points a unit).
    [[nodiscard]] std::pair<int, int> toWindow(float gx, float gy) const {
        int x = 0, y = 0;
        win.host->toWindow(gx, gy, x, y);
        return {x, y};
    }
    void moveTo(float gx, float gy) {
        const auto [x, y] = toWindow(gx, gy);
        SDL_WarpMouseInWindow(win.host->sdlWindow(), x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void button(Uint8 which, bool down, float gx, float gy) {
        const auto [x, y] = toWindow(gx, gy);
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void clickAt(float gx, float gy) {
        moveTo(gx, gy);
        step();
        button(SDL_BUTTON_LEFT, true, gx, gy);
        step();
        button(SDL_BUTTON_LEFT, false, gx, gy);
        step();
    }
    void key(SDL_Keycode code, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        e.key.keysym.mod = mod;
        push(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        push(e);
        step();
    }
    void text(std::string_view typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(win.host->sdlWindow());
        const std::size_t n = std::min(typed.size(), sizeof e.text.text - 1);
        typed.copy(e.text.text, n);
        e.text.text[n] = 0;
        push(e);
        step();
    }

    // [SECTION] Eyes

    // The element showing `label`, usable and not covered, or -1.
    [[nodiscard]] int find(std::string_view label, bool interactive = true) {
        const view::SceneView& s = ui_->scene();
        for (int i = 0; i < s.size(); ++i) {
            const view::Element& e = s[i];
            if (e.caption != label || (interactive && (!e.interactive() || !ui_->hits().reachable(i))))
                continue;
            return i;
        }
        return -1;
    }
    [[nodiscard]] bool shows(std::string_view text) {
        for (const view::Element& e : ui_->scene()) {
            if (e.caption.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // A results row: the caption `label`, its value the next caption that says anything.
    [[nodiscard]] bool showsRow(std::string_view label, const std::string& value) {
        const view::SceneView& s = ui_->scene();
        for (int i = 0; i < s.size(); ++i) {
            if (s[i].caption != label) continue;
            for (int j = i + 1; j < s.size(); ++j) {
                if (s[j].caption.empty()) continue;
                if (s[j].caption == value) return true;
                break;
            }
        }
        return false;
    }
    // Closes a full-screen ad with a click on its Close button.
    void closeAds() {
        for (int i = 0; i < 600 && display->adShown(); ++i) clickAt(80, 81.5f);
    }
    bool waitFor(std::string_view text, double seconds = 30) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            closeAds();
            if (shows(text)) return true;
            step();
        }
        return shows(text);
    }
    // A click on the middle of the widget showing `label`.
    bool click(std::string_view label) {
        closeAds();
        const int i = find(label);
        if (i < 0) return false;
        const view::Element& e = ui_->scene()[i];
        clickAt(static_cast<float>(e.rect.x) + static_cast<float>(e.rect.width) / 2,
                static_cast<float>(e.rect.y) + static_cast<float>(e.rect.height) / 2);
        return true;
    }
    bool waitAndClick(std::string_view label, double seconds = 30) {
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            closeAds();
            if (find(label) >= 0) return click(label);
            step();
        }
        return false;
    }

    // [SECTION] A player's way into a mission

    // The privacy notice accepted, the name typed (when given), the profile saved: the
    // main screen.
    void newPlayer(const char* name = nullptr) {
        ASSERT_TRUE(waitAndClick("Accept", 20));
        ASSERT_TRUE(waitFor("Save", 20));
        if (name) {
            ASSERT_TRUE(waitAndClick("Name", 10));
            text(name);
            key(SDLK_RETURN);
            frames(2);
        }
        ASSERT_TRUE(waitAndClick("Save", 20));
        ASSERT_TRUE(waitFor("Play", 20));
        frames(10);
    }
    enum class Mode { Campaign, Battleground };
    // From the main screen to the mission's cut scene: Play, the mode (campaign level 1,
    // or the battleground), the gun store's Start.
    void toCutScene(Mode mode) {
        ASSERT_TRUE(waitAndClick("Play", 20));
        if (mode == Mode::Battleground) {
            ASSERT_TRUE(waitAndClick("Battleground", 10));
        } else {
            ASSERT_TRUE(waitAndClick("Campaign", 10));
            ASSERT_TRUE(waitAndClick("1", 10));
            ASSERT_TRUE(waitAndClick("Next", 10));
        }
        ASSERT_TRUE(waitAndClick("Start", 20));
        ASSERT_TRUE(waitFor("Skip", 30));
    }
    // The cut scene skipped: the mission's first frames, its battlefield on screen.
    void skipCutScene() {
        ASSERT_TRUE(waitAndClick("Skip", 10));
        frames(5);
        ASSERT_NE(arena(), nullptr) << "the mission's battlefield is on screen";
    }
    void intoMission(Mode mode) {
        ASSERT_NO_FATAL_FAILURE(toCutScene(mode));
        ASSERT_NO_FATAL_FAILURE(skipCutScene());
    }

    [[nodiscard]] kit::Arena* arena() { return loop_->mission().arena(engine()); }
    [[nodiscard]] bool won() { return shows("Mission Complete") || shows("Mission complete"); }
    [[nodiscard]] bool lost() { return shows("Mission Failed") || shows("Mission failed"); }
    [[nodiscard]] std::pair<std::int64_t, std::int64_t> balances() {
        return {session->store().getInt("cash"), session->store().getInt("gems")};
    }
    // The enemies to kill, from the HUD's counter ("0/18"), or 0.
    [[nodiscard]] int enemyTotal() {
        const std::regex counter("([0-9]+)/([0-9]+)");
        std::smatch m;
        for (const view::Element& e : ui().scene()) {
            if (std::regex_match(e.caption, m, counter)) return std::stoi(m[2]);
        }
        return 0;
    }
    [[nodiscard]] std::string onScreen() {
        std::string all;
        for (const view::Element& e : ui_->scene()) all += e.caption + " | ";
        return all;
    }

    // [SECTION] A fight with mouse and keys

    // Where the window draws a ground point now.
    [[nodiscard]] std::function<window::Pt(engine::Vector3)> onGrid() {
        return [this](engine::Vector3 at) { return display->missionOverlay().toGrid(at); };
    }

    // A key pressed and held (its first press; SDL's repeats are the display's to make up).
    void keyDown(SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        push(e);
    }
    void keyUp(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.key.state = SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        push(e);
    }
    // The walking keys held now: those of `walk` go down, the others up.
    void walkWith(const char (&walk)[3]) {
        std::string wanted;
        for (char k : walk) {
            if (k) wanted += k;
        }
        for (char k : walking_) {
            if (wanted.find(k) == std::string::npos) keyUp(k);
        }
        for (char k : wanted) {
            if (walking_.find(k) == std::string::npos) keyDown(k);
        }
        walking_ = wanted;
    }

    // The window player (window_player.hpp) with the mouse and W A S D until a results
    // panel shows or `seconds` pass; with `fire` false it only walks at the enemies, and
    // is shot down. `each(arena, triggerDown)` runs after every frame. True for a win.
    bool fight(double seconds, bool fire = true, const std::function<void(kit::Arena&, bool)>& each = {}) {
        std::vector<engine::Vector3> path;
        bool held = false;
        for (double t = 0; t < seconds && !won() && !lost(); t += kFrameSeconds) {
            kit::Arena* a = arena();
            if (!a) {
                step();
                continue;
            }
            PlayerChoice c = choose(
                *a, path, [this](float x, float y) { return covered(x, y); }, onGrid());
            if (c.aim && !fire) {
                // Straight at the enemy it sees (north is up the screen).
                const PlayerChoice at = c;
                c = {};
                int n = 0;
                if (at.gy < 44) c.walk[n++] = 'w';
                if (at.gy > 46) c.walk[n++] = 's';
                if (at.gx > 81) c.walk[n++] = 'd';
                if (at.gx < 79 && n < 2) c.walk[n++] = 'a';
            }
            walkWith(c.walk);
            if (c.aim) {
                moveTo(c.gx, c.gy);
                // A press and a release every other frame: each pulls the trigger once.
                button(SDL_BUTTON_LEFT, !held, c.gx, c.gy);
                held = !held;
            } else if (held) {
                button(SDL_BUTTON_LEFT, false, c.gx, c.gy);
                held = false;
            }
            step();
            if (each && arena()) each(*arena(), held);
        }
        walkWith({0, 0, 0});
        if (held) button(SDL_BUTTON_LEFT, false, 80, 45);
        step();
        return won();
    }
    // A widget of the HUD is drawn there: the mouse cannot point at the ground under it.
    [[nodiscard]] bool covered(float gx, float gy) {
        return ui_->hits().at(static_cast<int>(gx), static_cast<int>(gy)) != view::HitMap::kNone;
    }
    // For a failure's message: the screen, the enemies left, the player.
    [[nodiscard]] std::string whereTheFightStands() {
        std::ostringstream out;
        out << "on screen: " << onScreen();
        if (kit::Arena* a = arena()) {
            int alive = 0;
            for (const kit::Combatant* c : a->combatants())
                alive += c->side() == kit::Side::Enemy && c->isAlive();
            const kit::PlayerCharacter* p = a->player();
            out << "\n"
                << alive << " enemies alive, the player at " << (p ? p->position().x : 0) << ","
                << (p ? p->position().z : 0) << " with " << (p ? p->hp : 0) << " HP";
        }
        return out.str();
    }

    // [SECTION] Pictures

    // The window's picture now, as a PNG at `path`.
    void shootTo(const std::filesystem::path& path) {
        display->draw(clock.realSeconds());
        std::string why;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(win.host->screenshot(path.string(), why)) << why;
    }

protected:
    std::optional<view::Ui> ui_;
    std::optional<frontend::PlayLoop> loop_;
    std::string walking_;  // the walking keys held down
};

}  // namespace windowtest
