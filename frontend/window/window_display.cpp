#include "frontend/window/window_display.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/widgets.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/art.hpp"

namespace window {

namespace {

using view::Action;
using view::InputEvent;

// Where the figure looks from when nothing moves the camera (the main screen's camera).
constexpr float kHomeDistance = 4.0f;

}  // namespace

WindowDisplay::WindowDisplay(Host& host, Fonts& fonts)
    : host_(host),
      fonts_(fonts),
      canvas_(host.renderer(), fonts),
      painter_(canvas_),
      input_(host, hits_, overlay_) {
    fonts_.attach(host.renderer());
}

WindowDisplay::~WindowDisplay() {
    if (pointerHidden_) SDL_ShowCursor(SDL_ENABLE);
}

void WindowDisplay::attach(frontend::Session& session, view::Ui& ui, view::KitMission& mission) {
    session_ = &session;
    ui_ = &ui;
    holder_ = &ui;
    overlay_.attach(mission);
    hits_.use(ui);
}

void WindowDisplay::runBegan(engine::Engine&) {
    scene_.sceneBegan();
    cues_.runBegan();
}

void WindowDisplay::sceneBegan(engine::Engine&) { scene_.sceneBegan(); }

bool WindowDisplay::inMission() const {
    if (!session_ || !session_->running() || !ui_) return false;
    if (!overlay_.takesControls(session_->engine())) return false;
    return std::none_of(ui_->scene().begin(), ui_->scene().end(),
                        [](const view::Element& el) { return el.kind == view::ElementKind::Panel; });
}

void WindowDisplay::poll(std::vector<InputEvent>& events) {
    if (Host::displayLost()) return;  // nothing more comes from a server that is gone
    WindowInput::Context in;
    in.ui = ui_;
    in.mission = inMission();
    in.world = ui_ && ui_->missionShown();
    if (in.mission) {
        engine::Engine& engine = session_->engine();
        in.now = engine.clock().realSeconds();
        in.arena = overlay_.arena(engine);
    }
    input_.poll(in, events);
    noteBackPressed(events);
    if (holder_) holder_->setAway(input_.away());
    showPointer();
}

// A Back-role button pressed (a click let go over it, or Escape, which presses it): seen
// and heard at once, though the game may answer it a while later.
void WindowDisplay::noteBackPressed(const std::vector<InputEvent>& events) {
    if (!ui_ || !session_ || !session_->running()) return;
    const view::SceneView& scene = ui_->scene();
    for (const InputEvent& e : events) {
        int element = -1;
        if (e.type == InputEvent::Type::Mouse && e.mouse.kind == view::MouseKind::Release) {
            element = hits_.at(e.mouse.x, e.mouse.y);
        } else if (e.type == InputEvent::Type::Key && e.key.code == view::KeyCode::Escape &&
                   !ui_->editing()) {
            element = ui_->escapeTarget();
        }
        if (element < 0 || element >= scene.size()) continue;
        const view::Element& el = scene[element];
        if (el.kind != view::ElementKind::Button || !el.enabled || !el.roles.has(engine::Role::Back))
            continue;
        heard_ = {el.object, element, session_->engine().clock().realSeconds()};
        cues_.pressHeard();
    }
}

int WindowDisplay::heldPressed(double now) const {
    if (heard_.element < 0 || !ui_ || now - heard_.at > kHeardSeconds) return -1;
    const view::SceneView& scene = ui_->scene();
    if (heard_.element >= scene.size() || scene[heard_.element].object != heard_.object) return -1;
    return heard_.element;
}

// In a mission the crosshair is the pointer: the system's is hidden, and in full screen
// kept inside the window. Menus, panels and a player who looked away have it back.
void WindowDisplay::showPointer() {
    const bool hide = !input_.away() && inMission();
    if (hide == pointerHidden_) return;
    pointerHidden_ = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    SDL_SetWindowGrab(host_.sdlWindow(), hide && host_.fullscreen() ? SDL_TRUE : SDL_FALSE);
}

// [SECTION] The picture

void WindowDisplay::drawFigures(const engine::Engine& engine) {
    // The camera's place says how near the figure is seen, which height of it is in the
    // middle and from which side: the studio eases it to the part being dressed.
    StageView view;
    if (const engine::Camera* cam = scene_.camera(engine)) {
        const engine::Transform& t = cam->object().transform();
        const engine::Vector3 at = t.position();
        view.zoom = std::clamp(kHomeDistance / std::max(0.5f, std::abs(at.z)), 0.5f, 4.0f);
        // At home the whole figure shows; the nearer the camera, the more the view
        // centres on the camera's own height.
        const float near = std::clamp((view.zoom - 1.0f) / 0.6f, 0.0f, 1.0f);
        view.lookHeight = 0.9f + (std::clamp(at.y, 0.45f, 1.72f) - 0.9f) * near;
        // Turned toward the figure, the camera keeps it near the middle of the view.
        const float yaw = t.eulerAngles().y * 3.14159265f / 180.0f;
        view.side = std::clamp(at.x + std::abs(at.z) * std::sin(yaw), -0.05f, 0.05f);
        view.turn = t.eulerAngles().y;
    }
    for (const auto& figure : scene_.figures(engine)) {
        const engine::Object* root = figure.get();
        if (!root || !root->activeInHierarchy()) continue;
        const auto* layout = root->getComponent<engine::Layout>();
        Outfit outfit;
        dressOutfit(*root, outfit);
        drawFigureOnStage(canvas_, layout->x, layout->y, layout->width, layout->height, outfit, view);
    }
}

void WindowDisplay::draw(double now) {
    host_.beginFrame();
    drawScene(now);
    canvas_.finish();
    host_.endFrame();
}

// Under the widgets the world of a mission, or the figures of a screen; the widgets; over
// them what the mission overlay draws itself; over everything the Ui's overlays.
void WindowDisplay::drawScene(double now) {
    drawBackdrop();
    if (!ui_ || !session_ || !session_->running()) return;
    const engine::Engine& engine = session_->engine();
    const view::SceneView& scene = ui_->scene();
    kit::Arena* arena = overlay_.shownArena(engine);
    marks_.assign(static_cast<std::size_t>(scene.size()), MissionOverlay::kPainted);
    if (arena) {
        overlay_.setTouch(input_.touchUsed());
        overlay_.setBindings(&ui_->options().bindings);
        overlay_.drawUnder(canvas_, engine, *arena, scene, input_.pointer(), blastSeen(now), now, marks_);
    } else {
        drawFigures(engine);
    }
    hits_.setHidden(marks_, MissionOverlay::kNotShown);
    painter_.paint(scene, paintInput(arena != nullptr, now), marks_.data());
    if (arena) overlay_.drawOver(canvas_, engine, *arena, scene, marks_, input_.pointer(), inMission(), now);
    drawOverlays();
    fonts_.endFrame();
}

// A grenade went off in the frame just run: seen in its first picture only. A refusal
// is handed to the HUD to say.
bool WindowDisplay::blastSeen(double now) {
    if (ui_->factsVersion() == factsDrawn_) return false;
    factsDrawn_ = ui_->factsVersion();
    bool blast = false;
    for (const kit::Fact& f : ui_->facts()) {
        blast = blast || f.kind == kit::FactKind::Explosion;
        // "Too close" is among the kit's cues already (WorldView::drawCues).
        if (f.kind == kit::FactKind::Refusal && f.word != kit::kTooClose) overlay_.noteRefusal(f.word, now);
    }
    return blast;
}

void WindowDisplay::drawBackdrop() {
    canvas_.setStage(host_.stage());
    canvas_.clear(pal::kLetterbox);
    const Stage& s = host_.stage();
    canvas_.rectPx(s.x, s.y, s.width, s.height, pal::kBackdrop);
}

// What the pointer and the keyboard add to the model: the focus, hover, press and the
// field being typed into.
PaintInput WindowDisplay::paintInput(bool world, double now) {
    const Pointer& pointer = input_.pointer();
    PaintInput in;
    // While the mission has the controls, no widget holds the keys: no focus is drawn.
    in.focused = world && inMission() ? -1 : ui_->focused();
    const int hit =
        pointer.inside ? ui_->hits().at(static_cast<int>(pointer.x), static_cast<int>(pointer.y)) : -1;
    in.hovered = hit >= 0 ? hit : -1;
    in.pressed = pointer.left ? in.hovered : heldPressed(now);
    in.now = now;
    if (!ui_->editing() || in.focused < 0) {
        editing_.element = -1;
        return in;
    }
    in.editing = in.focused;
    const auto* f = dynamic_cast<const engine::InputField*>(ui_->scene()[in.focused].widget);
    const std::string& text = f ? f->text() : editing_.seen;
    if (editing_.element != in.editing) {
        editing_.element = in.editing;
        editing_.seen = text;
    }
    in.editUnchanged = text == editing_.seen;
    return in;
}

// Over the scene, in the Ui's order: the status, the toast, the message waiting, the help, an ad.
void WindowDisplay::drawOverlays() {
    drawStatus();
    drawToast();
    drawMessage();
    if (ui_->away() && ui_->missionShown()) drawAway();
    if (ui_->helpShown()) drawHelp();
    if (const auto& ad = ui_->overlays().ad()) drawAd(*ad);
}

void WindowDisplay::drawOverlayText(const char* title, const std::string& text) {
    canvas_.rect(0, 0, 160, 90, Rgba{0, 0, 0, 170});
    canvas_.chamfer(20, 10, 120, 70, 2, pal::kPanelEdge);
    canvas_.chamfer(20.4f, 10.4f, 119.2f, 69.2f, 1.8f, pal::kPanel);
    canvas_.text(title, 24, 12, 112, 8, 5, pal::kInk, true);
    canvas_.text(text, 26, 21, 108, 56, 3, pal::kInk, false, Align::Left);
}

bool WindowDisplay::adShown() const { return ui_ && ui_->overlays().ad().has_value(); }

// The status line has no row of its own on the grid: it goes under the stage when the
// window is taller than 16:9, and at the top of the help always.
void WindowDisplay::drawStatus() {
    const Stage& s = host_.stage();
    if (ui_->statusText().empty()) return;
    const float below = static_cast<float>(host_.drawnHeight()) - (s.y + s.height);
    if (below < 3.0f * s.unit()) return;
    canvas_.text(ui_->statusText(), 2, 90.3f, 156, std::min(4.0f, below / s.unit() - 0.6f), 2.4f,
                 pal::kInkDim, false, Align::Centre, false);
}

// A toast: a dark pill as wide as its text, low in the middle of the screen, as a phone's
// toast is (below a screen's main row of buttons, beside the Back in its corner).
void WindowDisplay::drawToast() {
    const view::OverlayStack::Toast* toast = ui_->overlays().toast();
    if (!toast || toast->text.empty()) return;
    constexpr float kSize = 3.2f;
    const float textW = static_cast<float>(canvas_.fonts().measure(
                            toast->text, static_cast<int>(std::lround(canvas_.px(kSize))), false)) /
                        std::max(0.01f, canvas_.stage().unit());
    const float w = std::clamp(textW + 8.0f, 30.0f, 110.0f), x = 80 - w / 2;
    canvas_.chamfer(x, 78, w, 8, 2, Rgba{20, 22, 26, 235});
    canvas_.frame(x, 78, w, 8, 0.25f, pal::kPanelEdge);
    canvas_.text(toast->text, x + 2, 78, w - 4, 8, kSize, pal::kInk, false);
}

// The message waiting (a shared text, an opened link, the game's own): its title, its
// text and the OK that closes it (Enter, Escape, Space or a click).
void WindowDisplay::drawMessage() {
    const view::Notice* n = ui_->overlays().message();
    if (!n) return;
    std::string title = n->title, body = n->text;
    if (n->kind == view::Notice::Kind::Share) {
        title = "Share";
    } else if (n->kind == view::Notice::Kind::Link) {
        title = "Link";
        body = "The game opened this link; open it in your browser to see it:\n" + n->text;
    }
    canvas_.rect(0, 0, 160, 90, Rgba{0, 0, 0, 150});
    canvas_.chamfer(30, 20, 100, 50, 2, pal::kPanelEdge);
    canvas_.chamfer(30.4f, 20.4f, 99.2f, 49.2f, 1.8f, pal::kPanel);
    canvas_.text(title, 34, 22, 92, 7, 4.5f, pal::kInk, true);
    canvas_.text(body, 36, 30, 88, 27, 3, pal::kInk, false, Align::Left);
    canvas_.chamfer(66, 59, 28, 8, 1, pal::kMain.shade(-0.15f));
    canvas_.text("OK", 66, 59, 28, 8, 4, pal::kInkDark, true);
    canvas_.frame(65.5f, 58.5f, 29, 9, 0.5f, pal::kFocus);
}

std::string WindowDisplay::helpText() const {
    // The help lists every way to play in the window; the keys come from keys.conf.
    const view::Bindings& b = ui_->options().bindings;
    auto first = [&](Action a) {
        const auto& k = b.keys(a);
        return k.empty() ? std::string("(none)") : view::keyName(k.front());
    };
    std::string text;
    // A blank line between the ways to play, so each reads as its own paragraph.
    if (!ui_->statusText().empty()) text += "Here: " + ui_->statusText() + "\n\n";
    text +=
        "Mouse: point and click buttons; the wheel moves through lists and sliders. In a mission: "
        "aim with the mouse, hold the left button to fire, right button (hold to see where it lands) "
        "for a grenade.\n\n";
    text += "Keys: " + first(Action::FocusNext) + " and the arrows move between buttons, " +
            first(Action::Press) + " presses, " + first(Action::Back) +
            " goes back, F11 full screen. In a mission: " + first(Action::MoveUp) + "/" +
            first(Action::MoveLeft) + "/" + first(Action::MoveDown) + "/" + first(Action::MoveRight) +
            " move, arrows aim, " + first(Action::Fire) + " fires, " + first(Action::Reload) + " reloads, " +
            first(Action::Grenade) + " grenade, " + first(Action::HealthKit) +
            " health kit, 1 to 8 weapons, " + first(Action::Vehicle) + " vehicle, " + first(Action::Pause) +
            " pause.\n\n";
    text +=
        "Gamepad: left stick moves, right stick aims, right trigger fires, left trigger throws a grenade, "
        "X reloads, Y vehicle, Start pauses; D-pad, A and B in menus, Back shows this help.\n\n";
    if (!ui_->options().keysFile.empty()) text += "Change the keys in " + ui_->options().keysFile + ".\n";
    // The names a line of keys.conf starts with ("reload = r").
    text += "Its actions:";
    for (const view::ActionInfo& info : view::actionTable()) {
        text += ' ';
        text += info.name;
    }
    text += ".\n";
    text += "Any key or click closes this help.";
    return text;
}

void WindowDisplay::drawHelp() { drawOverlayText("Help", helpText()); }

// The mission held while the window had no focus.
void WindowDisplay::drawAway() {
    canvas_.rect(0, 0, 160, 90, Rgba{0, 0, 0, 120});
    canvas_.chamfer(45, 33, 70, 24, 2, pal::kPanelEdge);
    canvas_.chamfer(45.4f, 33.4f, 69.2f, 23.2f, 1.8f, pal::kPanel);
    canvas_.text("Paused", 45, 35, 70, 10, 6, pal::kInk, true);
    canvas_.text("Click or press a key to go on", 47, 46, 66, 8, 3, pal::kInkDim, false);
}

void WindowDisplay::drawAd(const view::AdScreen& ad) {
    canvas_.rect(0, 0, 160, 90, Rgba{8, 10, 14, 255});
    canvas_.text(ad.title, 10, 6, 140, 10, 6, pal::kInk, true);
    // The ad itself: a poster of its kind and its network.
    drawAdPoster(canvas_, 30, 18, 100, 44, ad.title.find("Rewarded") != std::string::npos,
                 ad.text.find("secondary") != std::string::npos);
    canvas_.text(ad.text, 20, 63, 120, 12, 3, pal::kInk);
    char line[64];
    if (ad.secondsLeft > 0) {
        std::snprintf(line, sizeof line, "%d", static_cast<int>(std::ceil(ad.secondsLeft)));
        canvas_.ring(148, 10, 5, 0.6f, pal::kYellow);
        canvas_.text(line, 143, 5, 10, 10, 5, pal::kYellow, true);
    }
    if (ad.closable) {
        canvas_.chamfer(62, 77, 36, 9, 1, pal::kButton);
        canvas_.text("Close", 62, 77, 36, 9, 4, pal::kInk, true);
    }
}

WindowDisplay::StillKey WindowDisplay::stillKey(double now) {
    StillKey k;
    const view::Ui& ui = *ui_;
    const Pointer& pointer = input_.pointer();
    k.scene = ui.sceneVersion();
    k.status = ui.statusVersion();
    k.focus = ui.focused();
    k.hover = pointer.inside ? ui.hits().at(static_cast<int>(pointer.x), static_cast<int>(pointer.y)) : -2;
    k.down = (pointer.left ? 1 : 0) | (pointer.right ? 2 : 0) | (heldPressed(now) >= 0 ? 4 : 0);
    k.editing = ui.editing() ? static_cast<std::int64_t>(ui.typed().size() * 4096 + ui.caret()) : -1;
    k.blink = ui.editing() ? static_cast<std::int64_t>(std::floor(now * 2)) : 0;
    const auto* toast = ui.overlays().toast();
    k.overlay = reinterpret_cast<std::uintptr_t>(toast) ^
                (reinterpret_cast<std::uintptr_t>(ui.overlays().message()) << 1) ^ (ui.helpShown() ? 1u : 0u);
    if (const auto& ad = ui.overlays().ad()) k.ad = 1 + static_cast<std::int64_t>(std::ceil(ad->secondsLeft));
    const Stage& st = host_.stage();
    k.stage = static_cast<std::int64_t>(st.width) * 100000 + static_cast<std::int64_t>(st.height);
    if (session_ && session_->running()) {
        const engine::Engine& engine = session_->engine();
        if (const engine::Camera* cam = scene_.camera(engine)) {
            const engine::Vector3 at = cam->object().transform().position();
            k.camera[0] = at.x;
            k.camera[1] = at.y;
            k.camera[2] = at.z;
        }
    }
    return k;
}

// A still menu is not drawn again (the battlefield always is; a stat bar on its way, and
// the frames just after a change, are too).
bool WindowDisplay::stillPicture(double now) {
    const StillKey key = stillKey(now);
    const bool still = !ui_->missionShown() && still_.known && key == still_.last && !painter_.animating();
    still_.last = key;
    still_.known = true;
    if (!still) {
        still_.frames = 0;
        return false;
    }
    return ++still_.frames > 2;
}

// The sounds of what happened this frame.
void WindowDisplay::playCues() {
    if (!sound_ || !session_ || !session_->running()) return;
    engine::Engine& engine = session_->engine();
    const auto& ad = ui_->overlays().ad();
    // The frame's facts are heard once, however often its picture is presented.
    const std::vector<kit::Fact> none;
    const bool fresh = ui_->factsVersion() != factsHeard_;
    factsHeard_ = ui_->factsVersion();
    const Tune tune = overlay_.arena(engine) ? Tune::Mission : Tune::Menu;
    cues_.update(*sound_, engine, tune, ad ? &*ad : nullptr, fresh ? ui_->facts() : none);
}

void WindowDisplay::present(const view::Ui& ui, double now) {
    ui_ = &ui;
    if (Host::displayLost()) return;
    // `now` is the game's real clock, so a test on a virtual clock draws the same every time.
    if (stillPicture(now)) {
        playCues();
        ++still_.skipped;
        return;
    }
    draw(now);
    playCues();
    SDL_RenderPresent(host_.renderer());
    ++still_.presented;
}

}  // namespace window
