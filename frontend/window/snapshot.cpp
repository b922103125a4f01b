#include "frontend/window/snapshot.hpp"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/runner/picture.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/platform_ads.hpp"
#include "frontend/view/platform_notices.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/window_display.hpp"
#include "frontend/window/window_play.hpp"

namespace window {

namespace {

// What PlayLoop hands the window's Ui, kept from one picture to the next of a run so a
// toast is shown in the pictures after it came, as in play, and not again and again.
struct Parts {
    view::Ui ui;
    view::KitMission mission;
    view::PlatformAdScreens ads;
    view::PlatformNotices notices;
    const engine::Engine* engine = nullptr;
    std::int64_t frames = 0;

    Parts() {
        ui.setMissionView(&mission);
        ui.setAdScreens(&ads);
    }
    ~Parts() {
        ui.setMissionView(nullptr);
        ui.setAdScreens(nullptr);
    }
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
};

Parts& parts() {
    static Parts p;
    return p;
}

// Sets an environment variable while it lives, then puts back what was there.
class EnvFor {
public:
    EnvFor(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvFor() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvFor(const EnvFor&) = delete;
    EnvFor& operator=(const EnvFor&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

void snapshot(frontend::Session& session, const std::filesystem::path& file, int width, int height) {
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
        options.controllers = false;
        std::string why;
        win = openWindow(options, why);
        if (!win.host) throw std::runtime_error("the window's picture could not be drawn: " + why);
    }

    engine::Engine& engine = session.engine();
    Parts& p = parts();
    // A new run of the application: what the last picture knew of the old one goes.
    if (p.engine != &engine || engine.time().frameCount < p.frames) {
        p.engine = &engine;
        p.ads.attach(&session.platform(), &engine);
        p.notices.attach(&session.platform());
    }
    p.frames = engine.time().frameCount;
    const double now = engine.clock().realSeconds();
    std::string why;
    bool written = false;
    {
        WindowDisplay display(*win.host, *win.fonts);
        p.ui.setHitTest(display.hitTest());
        p.notices.poll(p.ui.notices());
        p.ui.resize(display.width(), display.height());
        p.ui.refresh(engine);
        p.ui.age(now);
        display.attach(session, p.ui, p.mission);
        display.draw(now);
        written = win.host->screenshot(file.string(), why);
        p.ui.setHitTest(nullptr);
    }
    win.fonts.reset();  // the font textures go before their renderer
    win.host.reset();
    if (!written) throw std::runtime_error(why);
}

void installSnapshot() { frontend::setWindowSnapshot(snapshot); }

}  // namespace window
