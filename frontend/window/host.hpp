// The window itself: SDL's video (and, when asked, audio and game controllers) started,
// one resizable, high-DPI aware window with a renderer, and the 16:9 stage inside it
// where the 160 x 90 layout grid is drawn, letterboxed (8 px a unit at 1280 x 720).
//
// Opening never throws and never exits: when there is no display, no renderer or SDL
// refuses, open() returns nothing and says why in one line, and `vornhelm play` goes on
// in the terminal. Tests open it on SDL's offscreen driver with the software renderer
// (SDL_VIDEODRIVER=offscreen, SDL_RENDER_DRIVER=software), which needs no display.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace window {

struct HostOptions {
    int width = 1280, height = 720;  // in the desktop's points
    bool vsync = true;
    bool audio = true;
    bool controllers = true;
    std::string title = "Vornhelm";
};

// Where the stage lands in the renderer's output, in output pixels.
struct Stage {
    float x = 0, y = 0, width = 1280, height = 720;
    [[nodiscard]] float unit() const { return width / 160.0f; }
};

// While it lives, what libraries write to stderr goes nowhere: the sound library of a
// machine without a sound card prints its complaints there, over the player's terminal.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class Host {
public:
    static constexpr int kMinWidth = 640, kMinHeight = 360;

    // The window, or nullptr with `why` set to one line saying what is missing.
    static std::unique_ptr<Host> open(const HostOptions& options, std::string& why);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] const Stage& stage() const { return stage_; }
    // Output pixels per window point (2 on a high-DPI screen).
    [[nodiscard]] float pixelRatio() const { return pixelRatio_; }
    [[nodiscard]] bool audioStarted() const { return audio_; }
    [[nodiscard]] const std::string& rendererName() const { return rendererName_; }

    // After the window changed size: the stage anew.
    void updateStage();
    void toggleFullscreen();
    [[nodiscard]] bool fullscreen() const { return fullscreen_; }
    // The renderer's picture as it stands (before present), saved as PNG.
    bool screenshot(const std::string& path, std::string& why) const;
    // The same picture as the bytes of a PNG, for a caller that writes the file itself.
    bool screenshotPng(std::string& png, std::string& why) const;
    // A window point as a position on the 160 x 90 grid (may lie outside it).
    void toGrid(int x, int y, float& gx, float& gy) const;

private:
    Host() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Stage stage_;
    float pixelRatio_ = 1;
    bool fullscreen_ = false;
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before full screen
    bool audio_ = false;
    std::string rendererName_;
};

}  // namespace window
