#include "frontend/window/host.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace window {

namespace {

// SDL is started once per process and handed back when the last window goes, so a test
// may open and close windows as it likes.
int gOpen = 0;

bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL_RENDER_DRIVER, when set, names one of the renderers this SDL has; else `why` says
// which it has.
bool renderDriverKnown(std::string& why) {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    if (!asked || !*asked) return true;
    std::string known;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
        if (SDL_strcasecmp(info.name, asked) == 0) return true;
        known += (known.empty() ? "" : ", ") + std::string(info.name);
    }
    why = std::string("no renderer could draw in the window (SDL_RENDER_DRIVER asks for '") + asked +
          "', which this SDL does not have" + (known.empty() ? std::string() : "; it has " + known) +
          "; unset SDL_RENDER_DRIVER to let SDL choose)";
    return false;
}

// SDL's drivers that draw in memory: a window nobody sees. Taken only when a test (or a
// snapshot) asks for one by name.
bool refusesDriver(bool asked, bool inMemory, std::string& why) {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "offscreen" && driver != "dummy") return false;
    if (!asked) {
        // SDL falls back to drawing in memory when no display answers.
        why = "no display could be opened (only SDL's " + driver + " driver answered)";
        return true;
    }
    if (inMemory) return false;
    why = "SDL's " + driver +
          " video driver cannot show a window (SDL_VIDEODRIVER=" + std::getenv("SDL_VIDEODRIVER") +
          " draws in memory; unset it to play in a window)";
    return true;
}

std::atomic<bool> gDisplayLost{false};

// Xlib's handlers for a lost connection: noting the loss and returning makes Xlib mark the
// connection broken, and every later call on it returns at once.
int noteLoss(void* /*display*/) {
    gDisplayLost = true;
    return 0;
}
void noteLossAndStay(void* /*display*/, void* /*data*/) { gDisplayLost = true; }

}  // namespace

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
}

std::unique_ptr<Host> Host::open(const HostOptions& options, std::string& why) {
    const bool driverAsked = isSet("SDL_VIDEODRIVER");
    if (!driverAsked && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (gOpen == 0) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // quit signals stay ours
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = std::string("no display could be opened (") + SDL_GetError() + ")";
            return nullptr;
        }
        if (refusesDriver(driverAsked, options.inMemory, why)) {
            SDL_Quit();
            return nullptr;
        }
        // A picture in memory has nothing to accelerate: without this SDL loads the
        // system's whole GL stack for it, and unloads it at the end with its leaks.
        if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (TTF_Init() != 0) {
            why = std::string("the font library did not start (") + TTF_GetError() + ")";
            SDL_Quit();
            return nullptr;
        }
    } else if (refusesDriver(driverAsked, options.inMemory, why)) {
        return nullptr;
    }
    ++gOpen;
    std::unique_ptr<Host> host(new Host());
    if (options.controllers) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (options.audio) {
        QuietStderr quiet;
        host->audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }

    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    host->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!host->window_) {
        why = std::string("no window could be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(host->window_, kMinWidth, kMinHeight);
    host->watchTheServer();
    // The renderer SDL_RENDER_DRIVER names, else the best one; the software one when that
    // fails, since a picture drawn slowly beats none. SDL itself would quietly take
    // another renderer for a name it does not know, and the player who asked for one
    // would never learn why the window looks or runs as it does.
    if (!renderDriverKnown(why)) return nullptr;
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    host->renderer_ = SDL_CreateRenderer(host->window_, -1, vsync);
    if (!host->renderer_) host->renderer_ = SDL_CreateRenderer(host->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!host->renderer_) {
        why = std::string("no renderer could draw in the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(host->renderer_, &info) == 0 && info.name) host->rendererName_ = info.name;
    SDL_SetRenderDrawBlendMode(host->renderer_, SDL_BLENDMODE_BLEND);
    host->updateStage();
    return host;
}

Host::~Host() {
    // With the server gone nothing is sent to it: the process is about to end anyway.
    if (displayLost()) return;
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (--gOpen == 0) {
        TTF_Quit();
        SDL_Quit();
    }
}

bool Host::displayLost() { return gDisplayLost; }

// Xlib ends the process when the server goes (its default handlers); libX11 1.7 and later
// let the loss be noted instead. Found in the libX11 SDL loaded, so nothing links to it.
void Host::watchTheServer() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using Handler = int (*)(void*);
    using ExitHandler = void (*)(void*, void*);
    auto* setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetIOErrorHandler"));
    auto* setExitHandler =
        reinterpret_cast<void (*)(void*, ExitHandler, void*)>(dlsym(x11, "XSetIOErrorExitHandler"));
    // Without the exit handler a handler that returns ends the process all the same.
    if (setHandler && setExitHandler) {
        setHandler(noteLoss);
        setExitHandler(info.info.x11.display, noteLossAndStay, nullptr);
    }
    dlclose(x11);  // the library stays: SDL holds it
#endif
}

void Host::updateStage() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelRatio_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    capDrawnSize(std::max(1, pw), std::max(1, ph));
    // The largest 16:9 rectangle that fits, centred; whole pixels so edges stay sharp.
    const auto dw = static_cast<float>(drawnW_), dh = static_cast<float>(drawnH_);
    const float w = std::min(dw, dh * 16.0f / 9.0f);
    const float h = w * 9.0f / 16.0f;
    stage_.width = std::floor(w);
    stage_.height = std::floor(h);
    stage_.x = std::floor((dw - stage_.width) / 2);
    stage_.y = std::floor((dh - stage_.height) / 2);
}

// An output larger than the cap is drawn into a picture of the cap's size at most, in
// the output's proportions, and that picture scaled to the output.
void Host::capDrawnSize(int outW, int outH) {
    drawScale_ = std::min({1.0f, static_cast<float>(kMaxDrawWidth) / static_cast<float>(outW),
                           static_cast<float>(kMaxDrawHeight) / static_cast<float>(outH)});
    drawnW_ = std::max(1, static_cast<int>(std::floor(static_cast<float>(outW) * drawScale_)));
    drawnH_ = std::max(1, static_cast<int>(std::floor(static_cast<float>(outH) * drawScale_)));
    int w = 0, h = 0;
    if (frame_ && (drawScale_ >= 1 || SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h) != 0 ||
                   w != drawnW_ || h != drawnH_)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (drawScale_ >= 1 || frame_) return;
    frame_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, drawnW_, drawnH_);
    if (frame_) {
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        return;
    }
    // No picture to scale: nothing larger than the cap is drawn, in the output's corner.
    drawScale_ = 1;
    drawnW_ = std::min(outW, kMaxDrawWidth);
    drawnH_ = std::min(outH, kMaxDrawHeight);
}

void Host::beginFrame() {
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
}

void Host::endFrame() {
    if (!frame_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
}

void Host::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    }
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nobody gives the window its old size back.
    if (!fullscreen_ && windowed_.w > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    updateStage();
}

void Host::toGrid(int x, int y, float& gx, float& gy) const {
    const float px = static_cast<float>(x) * pixelRatio_ * drawScale_;
    const float py = static_cast<float>(y) * pixelRatio_ * drawScale_;
    gx = (px - stage_.x) / stage_.unit();
    gy = (py - stage_.y) / stage_.unit();
}

void Host::toWindow(float gx, float gy, int& x, int& y) const {
    const float scale = pixelRatio_ * drawScale_;
    x = static_cast<int>((stage_.x + gx * stage_.unit()) / scale);
    y = static_cast<int>((stage_.y + gy * stage_.unit()) / scale);
}

namespace {

// An SDL stream that appends what is written to a std::string.
SDL_RWops* intoString(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool Host::screenshotPng(std::string& png, std::string& why) const {
    // The picture as drawn (before it is scaled to a window larger than the cap).
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, drawnW_, drawnH_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) {
        why = SDL_GetError();
        return false;
    }
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0;
    if (!ok) why = SDL_GetError();
    png.clear();
    SDL_RWops* out = ok ? intoString(png) : nullptr;
    if (ok && (!out || IMG_SavePNG_RW(shot, out, 1) != 0)) {
        ok = false;
        why = SDL_GetError();  // IMG_GetError is the same
    }
    SDL_FreeSurface(shot);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    return ok;
}

bool Host::screenshot(const std::string& path, std::string& why) const {
    std::string png;
    if (!screenshotPng(png, why)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << png;
    file.close();
    if (!file) why = "cannot write " + path + ": " + std::strerror(errno);
    return static_cast<bool>(file);
}

}  // namespace window
