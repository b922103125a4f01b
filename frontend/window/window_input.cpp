#include "frontend/window/window_input.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kit/arena.hpp"
#include "kit/player_character.hpp"

namespace window {

namespace {

using view::Action;
using view::InputEvent;
using view::KeyCode;

// A pad's button in the menus: the key it stands for.
std::optional<KeyCode> menuKeyOf(PadPress press) {
    switch (press) {
        case PadPress::Up:
            return KeyCode::Up;
        case PadPress::Down:
            return KeyCode::Down;
        case PadPress::Left:
            return KeyCode::Left;
        case PadPress::Right:
            return KeyCode::Right;
        case PadPress::Accept:
            return KeyCode::Enter;
        case PadPress::Back:
            return KeyCode::Escape;
        case PadPress::Select:
            return KeyCode::F1;
        default:
            return std::nullopt;
    }
}

// A pad's button in a mission: the action it asks for.
std::optional<Action> missionActionOf(PadPress press) {
    switch (press) {
        case PadPress::Reload:
            return Action::Reload;
        case PadPress::Vehicle:
            return Action::Vehicle;
        case PadPress::Fire:
            return Action::Fire;
        case PadPress::Grenade:
            return Action::Grenade;
        default:
            return std::nullopt;
    }
}

// The left stick past this far is a move key held.
constexpr float kStickMoves = 0.3f;

}  // namespace

WindowInput::WindowInput(Host& host, WindowHits& hits, MissionOverlay& overlay)
    : host_(host), hits_(hits), overlay_(overlay) {
    pads_.openAll();
}

void WindowInput::poll(const Context& in, Events& events) {
    hits_.clearGround();
    if (in.ui) hits_.use(*in.ui);
    std::vector<PadPress> presses;  // small, and only while a pad is pressed
    SDL_Event ev;
    if (!in.world) away_ = false;  // the mission is over
    while (SDL_PollEvent(&ev)) {
        noteDevice(ev);
        if (comeBack(ev)) continue;
        if (!pads_.handle(ev, presses)) handle(ev, in, events);
    }
    if (away_) presses.clear();
    for (PadPress p : presses) padPress(p, in, events);
    if (in.mission && in.ui) repeatHeld(in, events);
    // A grenade aimed with the right button goes where the pointer is, not to an enemy near
    // it; once let go, to the ground it was let go over while it leaves the hand.
    const kit::PlayerCharacter* player = in.arena ? in.arena->player() : nullptr;
    const bool throwing = player && player->throwing;
    if (!in.world) {
        ground_.reset();
    } else if (ground_ && mouseGround_ && in.mission && pointer_.inside && !throwing) {
        // The camera moves under a still pointer: the aim stays on the ground the pointer
        // is over in the picture on screen.
        ground_ = overlay_.toGround(pointer_.x, pointer_.y);
    }
    overlay_.pointAt(ground_, pointer_.right || throwing);
}

void WindowInput::noteDevice(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_FINGERDOWN:
            touchUsed_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            touchUsed_ = ev.button.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            touchUsed_ = false;
            break;
        default:
            break;
    }
}

bool WindowInput::comeBack(const SDL_Event& ev) {
    if (swallowRelease_ && ev.type == SDL_MOUSEBUTTONUP) {
        swallowRelease_ = false;
        return true;
    }
    if (!away_) return false;
    const bool press = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_CONTROLLERBUTTONDOWN ||
                       (ev.type == SDL_KEYDOWN && ev.key.keysym.sym != SDLK_F11);
    if (!press) return false;
    away_ = false;
    swallowRelease_ = ev.type == SDL_MOUSEBUTTONDOWN;
    return true;
}

void WindowInput::handle(const SDL_Event& ev, const Context& in, Events& out) {
    switch (ev.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            windowEvent(ev.window, in, out);
            break;
        case SDL_KEYDOWN:
            keyDown(ev.key, in, out);
            break;
        case SDL_KEYUP:
            held_.up(ev.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            textInput(ev.text, in, out);
            break;
        case SDL_MOUSEMOTION:
            pointerEvent(view::MouseKind::Move, ev.motion.x, ev.motion.y, in, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
            buttonDown(ev.button, in, out);
            break;
        case SDL_MOUSEBUTTONUP:
            buttonUp(ev.button, in, out);
            break;
        case SDL_MOUSEWHEEL:
            wheel(ev.wheel, in, out);
            break;
        default:
            break;
    }
}

void WindowInput::windowEvent(const SDL_WindowEvent& ev, const Context& in, Events& out) {
    if (ev.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.event == SDL_WINDOWEVENT_RESIZED) {
        host_.updateStage();
    } else if (ev.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        held_.clear();
        // A button held as the focus went is let go.
        if (pointer_.left) {
            out.push_back(InputEvent::pointer(view::MouseKind::Release, static_cast<int>(pointer_.x),
                                              static_cast<int>(pointer_.y)));
        }
        pointer_.left = pointer_.right = false;
        // The player looked away: the mission waits for them, without the game's pause
        // (which an ad follows).
        if (in.mission) away_ = true;
    }
}

void WindowInput::keyDown(const SDL_KeyboardEvent& ev, const Context& in, Events& out) {
    const bool repeat = ev.repeat != 0;
    repeatedDown_ = repeat;
    if (!repeat) held_.down(ev.keysym.sym);
    if (ev.keysym.sym == SDLK_F11) {
        if (!repeat) host_.toggleFullscreen();
        return;
    }
    if (auto key = keyOf(ev.keysym)) {
        // Held keys in a mission are reported by the repeat of held controls; in a menu
        // only the focus moves and the editing keys repeat (input_map.hpp).
        const bool passed = !repeat || (!in.mission && in.ui &&
                                        repeatsOnScreens(in.ui->options().bindings, *key, in.ui->editing()));
        if (passed) out.push_back({InputEvent::Type::Key, *key, {}, 0, 0});
    } else if (in.mission && !repeat) {
        if (auto ch = characterOf(ev.keysym.sym)) out.push_back(InputEvent::character(*ch));
    }
}

void WindowInput::textInput(const SDL_TextInputEvent& ev, const Context& in, Events& out) const {
    // The text of a held key repeats only into a name field being edited.
    if (in.mission || (repeatedDown_ && in.ui && !in.ui->editing())) return;
    std::vector<char32_t> chars;
    charactersOf(ev.text, chars);
    for (char32_t c : chars) out.push_back(InputEvent::character(c));
}

void WindowInput::buttonDown(const SDL_MouseButtonEvent& ev, const Context& in, Events& out) {
    if (ev.button == SDL_BUTTON_LEFT) {
        pointer_.left = true;
        pointerEvent(view::MouseKind::Press, ev.x, ev.y, in, out);
    } else if (ev.button == SDL_BUTTON_RIGHT) {
        pointer_.right = in.mission;
    }
}

void WindowInput::buttonUp(const SDL_MouseButtonEvent& ev, const Context& in, Events& out) {
    if (ev.button == SDL_BUTTON_LEFT) {
        pointer_.left = false;
        pointerEvent(view::MouseKind::Release, ev.x, ev.y, in, out);
    } else if (ev.button == SDL_BUTTON_RIGHT) {
        // The grenade goes where the button is let go.
        if (pointer_.right && in.mission) {
            pointerEvent(view::MouseKind::Move, ev.x, ev.y, in, out);
            missionKey(Action::Grenade, in, out);
        }
        pointer_.right = false;
    }
}

void WindowInput::wheel(const SDL_MouseWheelEvent& ev, const Context& in, Events& out) const {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    float gx = 0, gy = 0;
    host_.toGrid(mx, my, gx, gy);
    const int hit = in.ui ? in.ui->hits().at(static_cast<int>(gx), static_cast<int>(gy)) : -1;
    const bool slider = hit >= 0 && in.ui->scene()[hit].kind == view::ElementKind::Slider;
    const bool up = ev.y > 0;
    if (ev.y == 0) return;
    if (slider) {
        out.push_back(InputEvent::pointer(up ? view::MouseKind::WheelUp : view::MouseKind::WheelDown,
                                          static_cast<int>(gx), static_cast<int>(gy)));
    } else if (!in.mission) {
        // In a list, the wheel walks the focus up and down it.
        out.push_back(InputEvent::of(up ? KeyCode::Up : KeyCode::Down));
    }
}

void WindowInput::pointerEvent(view::MouseKind kind, int x, int y, const Context& in, Events& out) {
    float gx = 0, gy = 0;
    host_.toGrid(x, y, gx, gy);
    pointer_.x = gx;
    pointer_.y = gy;
    pointer_.inside = gx >= 0 && gy >= 0 && gx < 160 && gy < 90;
    const int ux = static_cast<int>(std::floor(gx)), uy = static_cast<int>(std::floor(gy));
    if (in.ui && in.mission && pointer_.inside && in.ui->hits().at(ux, uy) == view::HitMap::kNone) {
        // The ground under the pointer, where the mission view's camera has it.
        ground_ = overlay_.toGround(gx, gy);
        mouseGround_ = true;
        const GroundCell cell = overlay_.cellOf(*ground_);
        hits_.addGround(cell.x, cell.y);
        out.push_back(InputEvent::pointer(kind, cell.x, cell.y));
        return;
    }
    out.push_back(InputEvent::pointer(kind, ux, uy));
}

// Gamepad buttons: the menus' keys, or the mission's; Start pauses wherever it is pressed.
void WindowInput::padPress(PadPress press, const Context& in, Events& out) const {
    if (press == PadPress::Start) {
        missionKey(Action::Pause, in, out);
    } else if (const auto key = menuKeyOf(press)) {
        out.push_back(InputEvent::of(*key));
    } else if (const auto action = missionActionOf(press); action && in.mission) {
        missionKey(*action, in, out);
    }
}

void WindowInput::missionKey(Action action, const Context& in, Events& out) {
    if (!in.ui) return;  // a pad's Start before the first scene is attached
    const auto& keys = in.ui->options().bindings.keys(action);
    if (keys.empty()) return;
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = keys.front();
    out.push_back(e);
}

// Held keys, sticks and triggers, reported again while they are held.
void WindowInput::repeatHeld(const Context& in, Events& out) {
    if (in.now - lastRepeat_ < kRepeatSeconds && in.now >= lastRepeat_) return;
    lastRepeat_ = in.now;
    held_.repeat(in.ui->options().bindings, out);
    const PadState pad = pads_.state();
    if (pad.moveY < -kStickMoves) missionKey(Action::MoveUp, in, out);
    if (pad.moveY > kStickMoves) missionKey(Action::MoveDown, in, out);
    if (pad.moveX < -kStickMoves) missionKey(Action::MoveLeft, in, out);
    if (pad.moveX > kStickMoves) missionKey(Action::MoveRight, in, out);
    if (pad.fire > Gamepads::kPulled) missionKey(Action::Fire, in, out);  // held: the trigger stays down
    stickAim(pad, in, out);
}

// The right stick points the aim through the kit's aim assist (gamepads.hpp); the point
// it hands back is reported as the pointer, which the mission view aims at.
void WindowInput::stickAim(const PadState& pad, const Context& in, Events& out) {
    if (pad.aimX == 0 && pad.aimY == 0) {
        pads_.stickAim().release();
        return;
    }
    kit::PlayerCharacter* p = in.arena ? in.arena->player() : nullptr;
    if (!p) return;
    const engine::Vector3 at = pads_.stickAim().aim(*in.arena, *p, pad.aimX, pad.aimY, in.now);
    const Pt g = overlay_.toGrid(at);
    pointer_.x = g.x;
    pointer_.y = g.y;
    pointer_.inside = true;
    ground_ = at;
    mouseGround_ = false;
    const GroundCell cell = overlay_.cellOf(at);
    hits_.addGround(cell.x, cell.y);
    out.push_back(InputEvent::pointer(view::MouseKind::Move, cell.x, cell.y));
}

}  // namespace window
