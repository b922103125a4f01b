#include "frontend/window/window_display.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/camera.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"
#include "kit/vehicle.hpp"
#include "frontend/play.hpp"
#include "frontend/session.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/art.hpp"
#include "frontend/window/input_map.hpp"

namespace window {

namespace {

using view::Action;
using view::InputEvent;

// How often a held key or stick is reported again: the mission view counts a key as
// held for a moment after each report.
constexpr double kRepeatSeconds = 0.08;

// Where the figure looks from when nothing moves the camera (the main screen's camera).
constexpr float kHomeDistance = 4.0f;

// Whether a HUD button that gets the player in or out of a vehicle can do so now: the
// phone shows both at all times, the window only the one that works.
bool vehicleButtonUsable(const view::Element& e, const kit::PlayerCharacter& p, kit::Arena& arena,
                         bool& vehicular) {
    vehicular = false;
    const auto* button = dynamic_cast<const engine::Button*>(e.widget);
    if (!button) return true;
    for (const engine::Event::Binding& b : button->onClick.bindings()) {
        if (b.target.get() != &p || !b.op) continue;
        if (b.op->name == "exitVehicle") {
            vehicular = true;
            return p.driving;
        }
        if (b.op->name == "enterVehicle") {
            vehicular = true;
            if (!p.alive || p.driving) return false;
            for (const kit::DrivableVehicle* v : arena.vehicles()) {
                if (!v->driver && engine::distance(v->position(), p.position()) <= v->enterRadius)
                    return true;
            }
            return false;
        }
    }
    return true;
}

}  // namespace

WindowDisplay::WindowDisplay(Host& host, Fonts& fonts)
    : host_(host), fonts_(fonts), canvas_(host.renderer(), fonts), painter_(canvas_) {
    fonts_.attach(host.renderer());
    pads_.openAll();
}

WindowDisplay::~WindowDisplay() = default;

void WindowHits::use(const view::Ui& ui) {
    ui_ = &ui;
    setLayoutVersion(ui.layoutVersion());
}

void WindowHits::setHidden(const std::vector<unsigned char>& marks, unsigned char hidden) {
    hidden_.assign(marks.size(), 0);
    for (std::size_t i = 0; i < marks.size(); ++i) hidden_[i] = marks[i] == hidden ? 1 : 0;
}

int WindowHits::at(int x, int y) const {
    for (const view::CellRect& g : ground_) {
        if (g.contains(x, y)) return kNone;
    }
    const int hit = ui_ ? ui_->hits().at(x, y) : kNone;
    if (hit >= 0 && static_cast<std::size_t>(hit) < hidden_.size() && hidden_[static_cast<std::size_t>(hit)])
        return kNone;
    return hit;
}

bool WindowHits::reachable(int element) const { return ui_ && ui_->hits().reachable(element); }

view::CellRect WindowHits::sliderTrack(const view::Element& slider) const {
    return ui_ ? ui_->hits().sliderTrack(slider) : HitTest::sliderTrack(slider);
}

void WindowDisplay::attach(frontend::Session& session, const view::Ui& ui, view::KitMission& mission) {
    session_ = &session;
    ui_ = &ui;
    mission_ = &mission;
    hits_.use(ui);
}

bool WindowDisplay::inMission() const {
    if (!session_ || !session_->running() || !mission_ || !ui_) return false;
    const engine::Engine& e = session_->engine();
    if (!mission_->shown(e) || !mission_->takesControls(e)) return false;
    for (const view::Element& el : ui_->scene()) {
        if (el.kind == view::ElementKind::Panel) return false;
    }
    return true;
}

void WindowDisplay::missionKey(Action action, std::vector<InputEvent>& out) const {
    if (!ui_) return;  // a pad's Start before the first scene is attached
    const auto& keys = ui_->options().bindings.keys(action);
    if (keys.empty()) return;
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = keys.front();
    out.push_back(e);
}

void WindowDisplay::pointerEvent(view::MouseKind kind, int x, int y, std::vector<InputEvent>& out) {
    float gx = 0, gy = 0;
    host_.toGrid(x, y, gx, gy);
    pointerX_ = gx;
    pointerY_ = gy;
    pointerInside_ = gx >= 0 && gy >= 0 && gx < 160 && gy < 90;
    const int ux = static_cast<int>(std::floor(gx)), uy = static_cast<int>(std::floor(gy));
    if (ui_ && inMission() && pointerInside_ && ui_->hits().at(ux, uy) == view::HitMap::kNone) {
        // The ground under the pointer, where the mission view's camera has it.
        const engine::Vector3 ground = world_.toGround(gx, gy);
        const view::WorldCamera& cam = mission_->camera();
        const int col = std::clamp(cam.column(ground.x), cam.area.x, cam.area.right() - 1);
        const int row = std::clamp(cam.row(ground.z), cam.area.y, cam.area.bottom() - 1);
        hits_.addGround(col, row);
        out.push_back(InputEvent::pointer(kind, col, row));
        return;
    }
    out.push_back(InputEvent::pointer(kind, ux, uy));
}

void WindowDisplay::poll(std::vector<InputEvent>& events) {
    const bool mission = inMission();
    hits_.clearGround();
    if (ui_) hits_.use(*ui_);
    std::vector<PadPress> presses;  // small, and only while a pad is pressed
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (pads_.handle(ev, presses)) continue;
        switch (ev.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                    host_.updateStage();
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    held_.clear();
                    // As a phone sent to the background: the mission waits on its pause panel.
                    if (mission) missionKey(Action::Pause, events);
                }
                break;
            case SDL_KEYDOWN: {
                repeatedDown_ = ev.key.repeat != 0;
                if (!ev.key.repeat) held_.down(ev.key.keysym.sym);
                if (ev.key.keysym.sym == SDLK_F11) {
                    if (!ev.key.repeat) host_.toggleFullscreen();
                    break;
                }
                if (auto key = keyOf(ev.key.keysym)) {
                    // Held keys in a mission are reported by the repeat below; in a menu
                    // only the focus moves and the editing keys repeat (input_map.hpp).
                    const bool passed =
                        !ev.key.repeat ||
                        (!mission && ui_ && repeatsOnScreens(ui_->options().bindings, *key, ui_->editing()));
                    if (passed) events.push_back({InputEvent::Type::Key, *key, {}, 0, 0});
                } else if (mission && !ev.key.repeat) {
                    if (auto ch = characterOf(ev.key.keysym.sym))
                        events.push_back(InputEvent::character(*ch));
                }
                break;
            }
            case SDL_KEYUP:
                held_.up(ev.key.keysym.sym);
                break;
            case SDL_TEXTINPUT:
                // The text of a held key repeats only into a name field being edited.
                if (!mission && !(repeatedDown_ && ui_ && !ui_->editing())) {
                    std::vector<char32_t> chars;
                    charactersOf(ev.text.text, chars);
                    for (char32_t c : chars) events.push_back(InputEvent::character(c));
                }
                break;
            case SDL_MOUSEMOTION:
                pointerEvent(view::MouseKind::Move, ev.motion.x, ev.motion.y, events);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    leftDown_ = true;
                    pointerEvent(view::MouseKind::Press, ev.button.x, ev.button.y, events);
                } else if (ev.button.button == SDL_BUTTON_RIGHT) {
                    rightDown_ = mission;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    leftDown_ = false;
                    pointerEvent(view::MouseKind::Release, ev.button.x, ev.button.y, events);
                } else if (ev.button.button == SDL_BUTTON_RIGHT) {
                    if (rightDown_ && mission) {
                        pointerEvent(view::MouseKind::Move, ev.button.x, ev.button.y, events);
                        missionKey(Action::Grenade, events);
                    }
                    rightDown_ = false;
                }
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                float gx = 0, gy = 0;
                host_.toGrid(mx, my, gx, gy);
                const int hit = ui_ ? ui_->hits().at(static_cast<int>(gx), static_cast<int>(gy)) : -1;
                const bool slider = hit >= 0 && ui_->scene()[hit].kind == view::ElementKind::Slider;
                const bool up = ev.wheel.y > 0;
                if (ev.wheel.y == 0) break;
                if (slider) {
                    events.push_back(
                        InputEvent::pointer(up ? view::MouseKind::WheelUp : view::MouseKind::WheelDown,
                                            static_cast<int>(gx), static_cast<int>(gy)));
                } else if (!mission) {
                    // In a list, the wheel walks the focus up and down it.
                    events.push_back(InputEvent::of(up ? view::KeyCode::Up : view::KeyCode::Down));
                }
                break;
            }
            default:
                break;
        }
    }
    // Gamepad buttons: the menus' keys, or the mission's.
    for (PadPress p : presses) {
        switch (p) {
            case PadPress::Up:
                events.push_back(InputEvent::of(view::KeyCode::Up));
                break;
            case PadPress::Down:
                events.push_back(InputEvent::of(view::KeyCode::Down));
                break;
            case PadPress::Left:
                events.push_back(InputEvent::of(view::KeyCode::Left));
                break;
            case PadPress::Right:
                events.push_back(InputEvent::of(view::KeyCode::Right));
                break;
            case PadPress::Accept:
                events.push_back(InputEvent::of(view::KeyCode::Enter));
                break;
            case PadPress::Back:
                events.push_back(InputEvent::of(view::KeyCode::Escape));
                break;
            case PadPress::Start:
                missionKey(Action::Pause, events);
                break;
            case PadPress::Select:
                events.push_back(InputEvent::of(view::KeyCode::F1));
                break;
            case PadPress::Reload:
                if (mission) missionKey(Action::Reload, events);
                break;
            case PadPress::Vehicle:
                if (mission) missionKey(Action::Vehicle, events);
                break;
            case PadPress::NextWeapon:
                break;
            case PadPress::Fire:
                if (mission) missionKey(Action::Fire, events);
                break;
            case PadPress::Grenade:
                if (mission) missionKey(Action::Grenade, events);
                break;
        }
    }
    if (!mission || !ui_) return;
    // Held keys, sticks and triggers, reported again while they are held.
    const double now = session_->engine().clock().realSeconds();
    if (now - lastRepeat_ < kRepeatSeconds && now >= lastRepeat_) return;
    lastRepeat_ = now;
    held_.repeat(ui_->options().bindings, events);
    const PadState pad = pads_.state();
    if (pad.moveY < -0.3f) missionKey(Action::MoveUp, events);
    if (pad.moveY > 0.3f) missionKey(Action::MoveDown, events);
    if (pad.moveX < -0.3f) missionKey(Action::MoveLeft, events);
    if (pad.moveX > 0.3f) missionKey(Action::MoveRight, events);
    if (pad.fire > Gamepads::kPulled) missionKey(Action::Fire, events);  // held: the trigger stays down
    if (pad.aimX == 0 && pad.aimY == 0) {
        pads_.stickAim().release();
    } else {
        // The right stick points the aim through the kit's aim assist (gamepads.hpp); the
        // point it hands back is reported as the pointer, which the mission view aims at.
        if (kit::Arena* arena = mission_->arena(session_->engine())) {
            if (kit::PlayerCharacter* p = arena->player()) {
                const engine::Vector3 at = pads_.stickAim().aim(*arena, *p, pad.aimX, pad.aimY, now);
                const Pt g = world_.toGrid(at);
                pointerX_ = g.x;
                pointerY_ = g.y;
                pointerInside_ = true;
                const view::WorldCamera& cam = mission_->camera();
                const int col = std::clamp(cam.column(at.x), cam.area.x, cam.area.right() - 1);
                const int row = std::clamp(cam.row(at.z), cam.area.y, cam.area.bottom() - 1);
                hits_.addGround(col, row);
                events.push_back(InputEvent::pointer(view::MouseKind::Move, col, row));
            }
        }
    }
}

// [SECTION] The picture

void WindowDisplay::drawFigures(const engine::Engine& engine, double) {
    // The camera's place says how near the figure is seen, which height of it is in the
    // middle and from which side: the studio eases it to the part being dressed.
    StageView view;
    if (const engine::Camera* cam = mainCamera(engine)) {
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
    // The figures are found again when the scene changes (a figure of the old one gone).
    bool stale = figuresOf_ != &engine || figuresScene_ != engine.activeSceneName();
    for (const auto& f : figures_) stale = stale || !f;
    if (stale) {
        figures_.clear();
        figuresOf_ = &engine;
        figuresScene_ = engine.activeSceneName();
        for (engine::Object* root : engine.roots()) {
            const auto* layout = root->getComponent<engine::Layout>();
            if (layout && layout->roles.has(engine::Role::Character)) figures_.emplace_back(root);
        }
    }
    for (const auto& figure : figures_) {
        const engine::Object* root = figure.get();
        if (!root || !root->activeInHierarchy()) continue;
        const auto* layout = root->getComponent<engine::Layout>();
        Outfit outfit;
        dressOutfit(*root, outfit);
        drawFigureOnStage(canvas_, layout->x, layout->y, layout->width, layout->height, outfit, view);
    }
}

void WindowDisplay::draw(double now) {
    drawScene(now);
    canvas_.finish();
}

void WindowDisplay::drawScene(double now) {
    canvas_.setStage(host_.stage());
    canvas_.clear(pal::kLetterbox);
    const Stage& s = host_.stage();
    canvas_.rectPx(s.x, s.y, s.width, s.height, pal::kBackdrop);
    if (!ui_ || !session_ || !session_->running()) return;
    const engine::Engine& engine = session_->engine();
    const view::SceneView& scene = ui_->scene();
    kit::Arena* arena = mission_ ? mission_->arena(engine) : nullptr;
    const bool world = arena && mission_->shown(engine);
    skip_.assign(static_cast<std::size_t>(scene.size()), 0);
    if (world) {
        // The mission view's own picture is not shown; drawing it places its camera where
        // the player is, which is what its pointer aim reads.
        if (cameraCells_.width() != 160) cameraCells_.resize(160, 90);
        mission_->draw(engine, cameraCells_, {0, 0, 160, 90}, view::Glyphs::Ascii, false);
        GrenadeAim aim{rightDown_ && pointerInside_, world_.toGround(pointerX_, pointerY_)};
        world_.draw(canvas_, *arena, *mission_, engine, aim, now);
        for (int i = 0; i < scene.size(); ++i) {
            const auto* layout = scene[i].object ? scene[i].object->getComponent<engine::Layout>() : nullptr;
            const bool mine = mission_->claims(engine, scene[i]) ||
                              (layout && (layout->roles.has(engine::Role::Minimap) ||
                                          layout->roles.has(engine::Role::Crosshair)));
            // The enemy counter ("3/10") is written here with what it counts.
            const bool kills = scene[i].kind == view::ElementKind::Text && layout &&
                               layout->roles.has(engine::Role::Counter) &&
                               scene[i].caption.find('/') != std::string::npos;
            bool vehicular = false;
            const kit::PlayerCharacter* p = arena->player();
            const bool unusable = p && !vehicleButtonUsable(scene[i], *p, *arena, vehicular);
            skip_[static_cast<std::size_t>(i)] = mine || kills ? 1 : unusable ? 2 : 0;
        }
        hits_.setHidden(skip_, 2);
    } else {
        drawFigures(engine, now);
        hits_.setHidden(skip_, 2);
    }
    PaintInput in;
    // While the mission has the controls, no widget holds the keys: no focus is drawn.
    in.focused = world && inMission() ? -1 : ui_->focused();
    const int hit =
        pointerInside_ ? ui_->hits().at(static_cast<int>(pointerX_), static_cast<int>(pointerY_)) : -1;
    in.hovered = hit >= 0 ? hit : -1;
    in.pressed = leftDown_ ? in.hovered : -1;
    in.now = now;
    if (ui_->editing() && in.focused >= 0) {
        in.editing = in.focused;
        const auto* f = dynamic_cast<const engine::InputField*>(scene[in.focused].widget);
        const std::string& text = f ? f->text() : editSeen_;
        if (editElement_ != in.editing) {
            editElement_ = in.editing;
            editSeen_ = text;
        }
        in.editUnchanged = text == editSeen_;
    } else {
        editElement_ = -1;
    }
    painter_.paint(scene, in, skip_.data());
    if (world) {
        for (int i = 0; i < scene.size(); ++i) {
            if (skip_[static_cast<std::size_t>(i)] != 1) continue;
            const auto* layout = scene[i].object ? scene[i].object->getComponent<engine::Layout>() : nullptr;
            const bool map = (layout && layout->roles.has(engine::Role::Minimap)) ||
                             scene[i].caption.find("map") != std::string::npos;
            if (map) {
                world_.drawMap(canvas_, *arena, boxOf(scene[i]));
            } else if (scene[i].kind == view::ElementKind::Text && !mission_->claims(engine, scene[i])) {
                const GridBox b = boxOf(scene[i]);
                canvas_.text("Kills " + scene[i].caption, b.x - 10, b.y, b.w + 20, b.h, 4.0f, pal::kInk,
                             true);
            }
        }
        for (const view::Element& el : scene) {
            const auto* layout = el.object ? el.object->getComponent<engine::Layout>() : nullptr;
            if (layout && layout->roles.has(engine::Role::HealthBar))
                world_.drawHealthNumber(canvas_, *arena, boxOf(el));
        }
        world_.drawWeaponPanel(canvas_, *arena);
        world_.drawCues(canvas_, *arena, engine);
        // Over a panel (pause, results) the pointer is a plain pointer: no aim mark.
        if (inMission())
            world_.drawCrosshair(canvas_, *mission_, engine, pointerX_, pointerY_, pointerInside_);
    }
    // Over the scene, in the Ui's order: the toast, the message waiting, the help, an ad.
    drawStatus();
    drawToast();
    drawMessage();
    if (ui_->helpShown()) drawHelp();
    if (const auto& ad = ui_->overlays().ad()) drawAd(*ad);
    fonts_.endFrame();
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
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(host_.renderer(), &outW, &outH);
    const float below = static_cast<float>(outH) - (s.y + s.height);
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

void WindowDisplay::drawHelp() {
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
    text += "Any key or click closes this help.";
    drawOverlayText("Help", text);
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

// The scene's main camera, kept between frames (looking it up makes a list).
const engine::Camera* WindowDisplay::mainCamera(const engine::Engine& engine) const {
    const engine::Camera* cam = camera_.get();
    if (cameraOf_ != &engine || cameraScene_ != engine.activeSceneName() || !cam || !cam->enabled()) {
        cam = engine::Camera::main(engine);
        camera_ = engine::Ref<engine::Camera>(const_cast<engine::Camera*>(cam));
        cameraOf_ = &engine;
        cameraScene_ = engine.activeSceneName();
    }
    return cam;
}

// What the picture is made from, apart from the scene's own changes (its versions): equal
// keys in a row mean the picture on screen is still right and is not drawn again.
WindowDisplay::StillKey WindowDisplay::stillKey(double now) const {
    StillKey k;
    const view::Ui& ui = *ui_;
    k.scene = ui.sceneVersion();
    k.status = ui.statusVersion();
    k.focus = ui.focused();
    k.hover = pointerInside_ ? ui.hits().at(static_cast<int>(pointerX_), static_cast<int>(pointerY_)) : -2;
    k.down = (leftDown_ ? 1 : 0) | (rightDown_ ? 2 : 0);
    k.editing = ui.editing() ? static_cast<std::int64_t>(ui.typed().size() * 4096 + ui.caret()) : -1;
    k.blink = ui.editing() ? static_cast<std::int64_t>(std::floor(now * 2)) : 0;
    const auto* toast = ui.overlays().toast();
    k.overlay = reinterpret_cast<std::uintptr_t>(toast) ^
                (reinterpret_cast<std::uintptr_t>(ui.overlays().message()) << 1) ^ (ui.helpShown() ? 1u : 0u);
    if (const auto& ad = ui.overlays().ad()) k.ad = 1 + static_cast<std::int64_t>(std::ceil(ad->secondsLeft));
    const Stage& st = host_.stage();
    k.stage = static_cast<std::int64_t>(st.width) * 100000 + static_cast<std::int64_t>(st.height);
    if (session_ && session_->running()) {
        if (const engine::Camera* cam = mainCamera(session_->engine())) {
            const engine::Vector3 at = cam->object().transform().position();
            k.camera[0] = at.x;
            k.camera[1] = at.y;
            k.camera[2] = at.z;
        }
    }
    return k;
}

void WindowDisplay::present(const view::Ui& ui, double now) {
    ui_ = &ui;
    // `now` is the game's real clock, so a test on a virtual clock draws the same every time.
    // A still menu is not drawn again (the battlefield always is; a stat bar on its way,
    // and the frames just after a change, are too).
    const bool world = ui.missionShown();
    const StillKey key = stillKey(now);
    const bool still = !world && haveKey_ && key == lastKey_ && !painter_.animating();
    lastKey_ = key;
    haveKey_ = true;
    if (still && ++stillFrames_ > 2) {
        if (sound_ && session_ && session_->running()) {
            engine::Engine& engine = session_->engine();
            const auto& ad = ui.overlays().ad();
            cues_.update(*sound_, engine, nullptr, ad ? &*ad : nullptr);
        }
        ++skipped_;
        return;
    }
    if (!still) stillFrames_ = 0;
    draw(now);
    if (sound_ && session_ && session_->running()) {
        engine::Engine& engine = session_->engine();
        const auto& ad = ui.overlays().ad();
        cues_.update(*sound_, engine, mission_ ? mission_->arena(engine) : nullptr, ad ? &*ad : nullptr);
    }
    SDL_RenderPresent(host_.renderer());
    ++presented_;
}

}  // namespace window
