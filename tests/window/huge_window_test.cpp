// A window of any size, on a real X server with the renderer SDL picks there (GL): it is
// drawn at most Host::kMaxDrawWidth x kMaxDrawHeight and that picture scaled to fill it,
// so a window made huge (by its player or a window manager) neither crashes the driver nor
// takes gigabytes, and a click still lands on what is drawn under it.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "frontend/host/env_for.hpp"

#include "tests/window/private_x.hpp"
#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

using host::EnvFor;

// What the process holds in memory now, in MiB.
long residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

class HugeWindow : public WindowGame {
protected:
    void SetUp() override {
        if (x_.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver this display loads keeps allocations for the life of the process,
        // in code it unloads again, so a leak report cannot even name them.
        __lsan_disable();
        lsanDisabled_ = true;
#endif
        display_.emplace("DISPLAY", x_.display().c_str());
        driver_.emplace("SDL_VIDEODRIVER", "x11");
        renderer_.emplace("SDL_RENDER_DRIVER", nullptr);  // the one SDL picks for this display
        WindowGame::SetUp();
    }
    void TearDown() override {
        WindowGame::TearDown();
        renderer_.reset();
        driver_.reset();
        display_.reset();
#if defined(__SANITIZE_ADDRESS__)
        if (lsanDisabled_) __lsan_enable();
#endif
    }

    PrivateX x_;
    std::optional<EnvFor> display_, driver_, renderer_;
    bool lsanDisabled_ = false;
};

TEST_F(HugeWindow, AnySizeIsDrawnAtMostTheCapAndScaledToFillIt) {
    launch();
    newPlayer();
    const long before = residentMiB();
    struct Size {
        int width, height;
    } sizes[] = {{32767, 32767}, {16000, 16000}, {32767, 400}, {700, 32767}, {1280, 720}};
    for (const Size& asked : sizes) {
        SCOPED_TRACE(std::to_string(asked.width) + " x " + std::to_string(asked.height));
        SDL_SetWindowSize(win.host->sdlWindow(), asked.width, asked.height);
        frames(3);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(win.host->renderer(), &w, &h);
        EXPECT_LE(win.host->drawnWidth(), window::Host::kMaxDrawWidth);
        EXPECT_LE(win.host->drawnHeight(), window::Host::kMaxDrawHeight);
        // The drawn picture keeps the window's proportions, to a drawn pixel (it is scaled, not cut).
        EXPECT_NEAR(static_cast<double>(win.host->drawnWidth()) / w,
                    static_cast<double>(win.host->drawnHeight()) / h, 1.0 / std::min(w, h));
        // The driver keeps the window's own pixels (4 bytes each); the game's part of the
        // memory stays that of a picture of the cap's size.
        const long windowMiB = static_cast<long>(static_cast<double>(w) * h * 4 / (1 << 20));
        EXPECT_LT(residentMiB() - before, windowMiB + 256) << "the picture drawn costs memory";
    }
    // A click where a button is drawn, on a window larger than the cap.
    SDL_SetWindowSize(win.host->sdlWindow(), 16000, 9000);
    frames(3);
    ASSERT_TRUE(click("Settings"));
    EXPECT_TRUE(waitFor("Sound", 5)) << "the click landed on Settings; on screen: " << onScreen();
}

}  // namespace
}  // namespace windowtest
