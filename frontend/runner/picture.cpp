/*
 * Keeps one Ui together with the views that feed it, brings them up to the session's current frame
 * and paints the result as plain text. TerminalPicture::text has follow run first, then sizes,
 * refreshes and ages the Ui before the paint. A separate process-wide hook holds the function for
 * window pictures.
 */
#include "frontend/runner/picture.hpp"

#include <utility>

namespace frontend {

PictureParts::PictureParts(view::UiOptions options) : ui(std::move(options)) {
    ui.setMissionView(&mission);
    ui.setAdScreens(&ads);
}

// Members are destroyed in reverse order, so ads and mission go before ui. Clearing the pointers
// here keeps ui from holding views that no longer exist.
PictureParts::~PictureParts() {
    ui.setMissionView(nullptr);
    ui.setAdScreens(nullptr);
}

void PictureParts::follow(Session& session) {
    engine::Engine& engine = session.engine();
    const BeginWatch::Began began = begun_.look(session);
    if (began.run) {
        ads.attach(&session.platform(), &engine);
        notices.attach(&session.platform());
        mission.runBegan(engine);
        // Assigning a new feed discards the state built up over the run before, ahead of the take
        // below.
        facts_ = kit::FactFeed();
    }
    if (began.scene) mission.sceneBegan(engine);
    ui.setFacts(facts_.take(engine));
    notices.poll(ui.notices());
}

TerminalPicture::TerminalPicture()
    : parts_(std::make_unique<PictureParts>([] {
          view::UiOptions options;
          options.colors = false;
          options.cellLayouts = true;  // the terminal's own layouts, as `vornhelm play` has them
          return options;
      }())) {
    parts_->mission.setStatusStrip(true);
}

TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

std::string TerminalPicture::text(Session& session) {
    engine::Engine& engine = session.engine();
    PictureParts& p = *parts_;
    p.follow(session);
    p.ui.resize(width_, height_);
    p.ui.refresh(engine);
    const double now = engine.clock().realSeconds();
    p.ui.age(now);
    return screen_.paint(p.ui, now).text();
}

namespace {
WindowSnapshot& snapshotHook() {
    // A function-local static is built on first use, so a setter called during another file's
    // static initialisation still finds a constructed hook.
    static WindowSnapshot hook;
    return hook;
}
}  // namespace

void setWindowSnapshot(WindowSnapshot snapshot) { snapshotHook() = std::move(snapshot); }
const WindowSnapshot& windowSnapshot() { return snapshotHook(); }

}  // namespace frontend
