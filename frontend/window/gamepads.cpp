#include "frontend/window/gamepads.hpp"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

// The larger of two readings by size, so two pads do not cancel each other.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

Gamepads::~Gamepads() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

void Gamepads::openAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    if (std::find(pads_.begin(), pads_.end(), pad) != pads_.end()) return;  // already open
    pads_.push_back(pad);
}

bool Gamepads::handle(const SDL_Event& event, std::vector<PadPress>& presses) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    break;
                }
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    presses.push_back(PadPress::Up);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    presses.push_back(PadPress::Down);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    presses.push_back(PadPress::Left);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    presses.push_back(PadPress::Right);
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    presses.push_back(PadPress::Accept);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    presses.push_back(PadPress::Back);
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    presses.push_back(PadPress::Reload);
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    presses.push_back(PadPress::Vehicle);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    presses.push_back(PadPress::Start);
                    break;
                case SDL_CONTROLLER_BUTTON_BACK:
                    presses.push_back(PadPress::Select);
                    break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                    presses.push_back(PadPress::NextWeapon);
                    break;
                default:
                    break;
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

PadState Gamepads::state() const {
    PadState s;
    for (SDL_GameController* p : pads_) {
        s.moveX = stronger(s.moveX, axis(p, SDL_CONTROLLER_AXIS_LEFTX));
        s.moveY = stronger(s.moveY, axis(p, SDL_CONTROLLER_AXIS_LEFTY));
        s.aimX = stronger(s.aimX, axis(p, SDL_CONTROLLER_AXIS_RIGHTX));
        s.aimY = stronger(s.aimY, axis(p, SDL_CONTROLLER_AXIS_RIGHTY));
        s.fire = std::max(s.fire, axis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        s.grenade = std::max(s.grenade, axis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    }
    auto dead = [](float& x, float& y) {
        if (std::sqrt(x * x + y * y) < kDeadZone) x = y = 0;
    };
    dead(s.moveX, s.moveY);
    dead(s.aimX, s.aimY);
    return s;
}

}  // namespace window
