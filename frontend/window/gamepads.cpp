/*
 * Merges the open controllers into one set of inputs and turns a stick's direction into a point to
 * aim at. Input comes two ways: handle() takes SDL events and appends single presses to the
 * caller's list, while state() asks SDL for the sticks and triggers as they stand at the call. The
 * aim side remembers the direction of its last catch, which decides between following the held
 * target and looking for another.
 */
#include "frontend/window/gamepads.hpp"

#include <algorithm>
#include <cmath>

#include "kit/arena.hpp"
#include "kit/player_character.hpp"
#include "frontend/view/kit_mission.hpp"

namespace window {

namespace {

float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    // SDL's axis values run from -32768 to 32767, so the lowest lands just under -1 and needs the
    // clamp.
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

// The larger of two readings by size, so two pads do not cancel each other.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

StickAim::StickAim() {
    // The same cone and lead as the mission's aim keys, so a stick and a key aim alike.
    assist_.coneDegrees = view::KitMission::kCatchDegrees;
    assist_.loseSeconds = static_cast<float>(view::KitMission::kLoseSeconds);
    assist_.wayMetres = view::KitMission::kAimMetres;
}

engine::Vector3 StickAim::aim(kit::Arena& arena, const kit::PlayerCharacter& player, float x, float y,
                              double now) {
    const float length = std::sqrt(x * x + y * y);
    // Only the direction counts, not how far the stick is pushed. Screen y runs down and z runs
    // north, so a push up (0, -1) becomes (0, 0, 1). A centred stick keeps the last way, which
    // also avoids dividing by zero.
    const engine::Vector3 way = length > 0 ? engine::Vector3{x / length, 0, -y / length} : caughtWay_;
    const float along = way.x * caughtWay_.x + way.z * caughtWay_.z;
    // Both ways have length 1, so along is the cosine of the angle between them: 30 degrees gives
    // 0.87, below the 0.94 of 20 degrees, and the target is dropped. The angle is taken from the
    // last catch, not the last call, so a slow turn adds up too.
    const bool turned = !caught_ || along < kit::cosDegrees(kRecatchDegrees);
    const kit::Combatant* held = turned ? nullptr : assist_.follow(arena, player, now);
    if (!held) {
        assist_.catchAlong(arena, player, way, now);
        caughtWay_ = way;
        caught_ = true;
    }
    return assist_.aimPoint(player, way);
}

void StickAim::release() {
    assist_.release();
    // The next push then looks for a target afresh, even if it points the same way as before.
    caught_ = false;
}

Gamepads::~Gamepads() {
    // This has to run while SDL is still up, so before the last Host goes and calls SDL_Quit.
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
                // On removal SDL gives the joystick's instance id in which, but on adding it gives
                // a device index, so the two cannot be compared with each other.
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
        case SDL_CONTROLLERAXISMOTION: {
            const bool left = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
            if (!left && event.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return true;
            // Past half way is a pull; back under a third lets go (no chatter in between).
            const float v = static_cast<float>(event.caxis.value) / 32767.0f;
            // There is one flag for each trigger side, shared by the pads. Readings of 0.6, 0.45,
            // 0.55, 0.3 and 0.6 give two presses: the dip to 0.45 keeps the flag up, and only 0.3
            // clears it for the next pull.
            bool& pulled = pulled_[left ? 0 : 1];
            if (!pulled && v > kPulled) {
                pulled = true;
                presses.push_back(left ? PadPress::Grenade : PadPress::Fire);
            } else if (pulled && v < kLetGo) {
                pulled = false;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

PadState Gamepads::state() const {
    PadState s;
    for (SDL_GameController* p : pads_) {
        // Each axis is merged on its own by size: -0.8 and 0.5 give -0.8. With no pad open
        // everything stays 0.
        s.moveX = stronger(s.moveX, axis(p, SDL_CONTROLLER_AXIS_LEFTX));
        s.moveY = stronger(s.moveY, axis(p, SDL_CONTROLLER_AXIS_LEFTY));
        s.aimX = stronger(s.aimX, axis(p, SDL_CONTROLLER_AXIS_RIGHTX));
        s.aimY = stronger(s.aimY, axis(p, SDL_CONTROLLER_AXIS_RIGHTY));
        s.fire = std::max(s.fire, axis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        s.grenade = std::max(s.grenade, axis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    }
    auto dead = [](float& x, float& y) {
        // The dead zone goes by the stick's length, not by each axis: (0.2, 0.2) is 0.28 long and
        // passes whole, though either part alone is under 0.25.
        if (std::sqrt(x * x + y * y) < kDeadZone) x = y = 0;
    };
    dead(s.moveX, s.moveY);
    dead(s.aimX, s.aimY);
    return s;
}

}  // namespace window
