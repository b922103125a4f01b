// The whole game in a window on SDL's offscreen driver with the software renderer, on a
// virtual clock, driven only by SDL events the test pushes (mouse moves and clicks, keys,
// text), as a player's hands would send them. What a helper looks for is what the window
// shows: the Ui's model of the screen (the captions the window draws, where it draws
// them) and, in a mission, the kit's public state for choosing targets.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/clock.hpp"
#include "scenes/install.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/window_display.hpp"
#include "frontend/window/window_play.hpp"

namespace windowtest {

// No display: SDL draws into memory. Set before SDL starts; a caller's own choice stays.
inline void useOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class WindowGame : public ::testing::Test {
public:
    static constexpr double kFrameSeconds = 1.0 / 30;

    std::filesystem::path dir;
    engine::VirtualClock clock;
    window::OpenWindow win;
    std::optional<frontend::Session> session;
    std::optional<window::WindowDisplay> display;

    void SetUp() override {
        useOffscreen();
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        loop_.reset();
        display.reset();
        if (session && session->running()) session->quit();
        session.reset();
        ui_.reset();
        win.fonts.reset();  // the font textures go before their renderer
        win.host.reset();
        std::filesystem::remove_all(dir);
    }

    // `vornhelm play --seed SEED` in a 1280 x 720 window on a fresh save.
    void launch(std::uint64_t seed = 1, bool audio = false,
                const std::optional<std::string>& scene = std::nullopt) {
        std::string why;
        window::HostOptions options;
        options.vsync = false;
        options.audio = audio;
        win = window::openWindow(options, why);
        ASSERT_TRUE(win.host) << why;
        session.emplace(frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}, clock,
                        dir / "save.sqlite3");
        session->setSeed(seed);
        session->setAutomaticAds(platform::AutoAds::forPlay());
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
        const window::Stage& s = win.host->stage();
        const float ratio = win.host->pixelRatio();
        return {static_cast<int>((s.x + gx * s.unit()) / ratio),
                static_cast<int>((s.y + gy * s.unit()) / ratio)};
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
};

}  // namespace windowtest
