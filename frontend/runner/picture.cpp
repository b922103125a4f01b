#include "frontend/runner/picture.hpp"

#include "frontend/view/cell_screen.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/platform_ads.hpp"
#include "frontend/view/platform_notices.hpp"
#include "frontend/view/ui.hpp"

namespace frontend {

// The same parts PlayLoop hands its Ui, without a display.
struct TerminalPicture::Parts {
    view::Ui ui{[] {
        view::UiOptions options;
        options.colors = false;
        options.cellLayouts = true;  // the terminal's own layouts, as `vornhelm play` has them
        return options;
    }()};
    view::KitMission mission;
    view::PlatformAdScreens ads;
    view::PlatformNotices notices;
    view::CellScreen screen;
    const engine::Engine* engine = nullptr;
    std::int64_t frames = 0;

    Parts() {
        mission.setStatusStrip(true);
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

TerminalPicture::TerminalPicture() : parts_(std::make_unique<Parts>()) {}
TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

std::string TerminalPicture::text(Session& session) {
    engine::Engine& engine = session.engine();
    Parts& p = *parts_;
    // A new run of the application: what the last picture knew of the old one goes.
    if (p.engine != &engine || engine.time().frameCount < p.frames) {
        p.engine = &engine;
        p.ads.attach(&session.platform(), &engine);
        p.notices.attach(&session.platform());
    }
    p.frames = engine.time().frameCount;
    p.notices.poll(p.ui.notices());
    p.ui.resize(width_, height_);
    p.ui.refresh(engine);
    const double now = engine.clock().realSeconds();
    p.ui.age(now);
    return p.screen.paint(p.ui, now).text();
}

namespace {
WindowSnapshot& snapshotHook() {
    static WindowSnapshot hook;
    return hook;
}
}  // namespace

void setWindowSnapshot(WindowSnapshot snapshot) { snapshotHook() = std::move(snapshot); }
const WindowSnapshot& windowSnapshot() { return snapshotHook(); }

}  // namespace frontend
