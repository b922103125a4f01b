// The window itself: SDL's video (and, when asked, audio and game controllers) started,
// one resizable, high-DPI aware window with a renderer, and the 16:9 stage inside it
// where the 160 x 90 layout grid is drawn, letterboxed (8 px a unit at 1280 x 720).
//
// Opening never throws and never exits: when there is no display, no renderer or SDL
// refuses, open() returns nothing and says why in one line, and `vornhelm play` goes on
// in the terminal. Tests open it on SDL's offscreen driver with the software renderer
// (SDL_VIDEODRIVER=offscreen, SDL_RENDER_DRIVER=software), which needs no display; a
// player asking for a driver that draws in memory (offscreen, dummy) is told it shows no
// window.
//
// A window of any size is drawn at most kMaxDrawWidth x kMaxDrawHeight pixels and that
// picture scaled to fill it, as the terminal draws at most its largest grid: a window
// made huge costs no more than a 4K screen, and no texture the driver cannot hold is asked for.
//
// When the X server goes away, Xlib would end the process on the spot; here the loss is
// noted (displayLost()), nothing more is sent to the server, and the game quits in order.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace window {

struct HostOptions {
    int width = 1280, height = 720;  // in the desktop's points
    bool vsync = true;
    bool audio = true;
    bool controllers = true;
    // A window drawn in memory will do (tests, snapshots, benchmarks): SDL's offscreen and
    // dummy drivers are taken when SDL_VIDEODRIVER names them.
    bool inMemory = false;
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
    static constexpr int kMaxDrawWidth = 3840, kMaxDrawHeight = 2160;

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
    // Around the drawing of a frame, before it is presented: a window larger than the
    // drawn size gets the drawn picture scaled to fill it.
    void beginFrame();
    void endFrame();
    // The drawn picture's size in pixels: the renderer's output, capped.
    [[nodiscard]] int drawnWidth() const { return drawnW_; }
    [[nodiscard]] int drawnHeight() const { return drawnH_; }
    // The connection to the X server was lost: nothing can be shown any more.
    [[nodiscard]] static bool displayLost();
    void toggleFullscreen();
    [[nodiscard]] bool fullscreen() const { return fullscreen_; }
    // The renderer's picture as it stands (before present), saved as PNG.
    bool screenshot(const std::string& path, std::string& why) const;
    // The same picture as the bytes of a PNG, for a caller that writes the file itself.
    bool screenshotPng(std::string& png, std::string& why) const;
    // A window point as a position on the 160 x 90 grid (may lie outside it), and back.
    void toGrid(int x, int y, float& gx, float& gy) const;
    void toWindow(float gx, float gy, int& x, int& y) const;

private:
    Host() = default;
    void watchTheServer();
    void capDrawnSize(int outW, int outH);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Stage stage_;
    float pixelRatio_ = 1;
    // Drawn pixels per output pixel (1 unless the output is larger than the cap), and the
    // picture drawn at that scale.
    float drawScale_ = 1;
    int drawnW_ = 0, drawnH_ = 0;
    SDL_Texture* frame_ = nullptr;
    bool fullscreen_ = false;
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before full screen
    bool audio_ = false;
    std::string rendererName_;
};

}  // namespace window
