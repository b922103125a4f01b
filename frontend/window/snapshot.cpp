/*
 * Renders one frame of a session in a window held in memory and hands back the PNG bytes. Each
 * call opens its own window and tears it down again, while the picture parts live on between calls
 * and are brought up to date with the session first. A window that won't open or pixels that can't
 * be read back end in an exception.
 */
#include "frontend/window/snapshot.hpp"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/host/env_for.hpp"
#include "frontend/runner/picture.hpp"
#include "frontend/window/window_display.hpp"
#include "frontend/window/window_play.hpp"

namespace window {

namespace {

using host::EnvFor;

// Built on the first call and shared by every later snapshot, whichever session it is for, so
// follow() must run before the parts are used.
frontend::PictureParts& parts() {
    static frontend::PictureParts p;
    return p;
}

}  // namespace

std::string snapshot(frontend::Session& session, int width, int height) {
    OpenWindow win;
    {
        // In memory whatever display the machine has: the picture is the same everywhere.
        EnvFor driver("SDL_VIDEODRIVER", "offscreen");
        EnvFor renderer("SDL_RENDER_DRIVER", "software");
        HostOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        options.audio = false;
        options.inMemory = true;
        options.controllers = false;
        std::string why;
        win = openWindow(options, why);
        if (!win.host) throw std::runtime_error("the window's picture could not be drawn: " + why);
    }

    engine::Engine& engine = session.engine();
    frontend::PictureParts& p = parts();
    p.follow(session);
    const double now = engine.clock().realSeconds();
    std::string why, png;
    bool drawn = false;
    {
        // Scoped so that the display is gone before the fonts and host it refers to are reset
        // below.
        WindowDisplay display(*win.host, *win.fonts);
        p.ui.setHitTest(display.hitTest());
        p.ui.resize(display.width(), display.height());
        p.ui.refresh(engine);
        p.ui.age(now);
        display.attach(session, p.ui, p.mission);
        display.draw(now);
        drawn = win.host->screenshotPng(png, why);
        // The Ui is static and outlives this display, so it must not keep the display's hit test.
        p.ui.setHitTest(nullptr);
    }
    win.fonts.reset();  // the font textures go before their renderer
    win.host.reset();
    if (!drawn) throw std::runtime_error(why);
    return png;
}

void installSnapshot() { frontend::setWindowSnapshot(snapshot); }

}  // namespace window
