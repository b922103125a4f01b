// The game played with a gamepad: a virtual game controller attached through SDL (as a
// pad plugged in while the game runs), its sticks, triggers and buttons set as thumbs
// would. A new player goes through the menus with the D-pad, A and B, and wins the
// battleground with the left stick walking, the right stick aiming (through the kit's aim
// assist, so a stick pointed roughly at an enemy is on it), the right trigger firing and
// the left trigger throwing a grenade. Ads are closed with A.
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"

#include "tests/window/window_fixture.hpp"
#include "tests/window/window_player.hpp"

namespace windowtest {
namespace {

// A game controller that exists only in SDL, with the standard layout (so SDL maps it as
// a game controller), plugged in while the window is open and unplugged as it goes.
class VirtualPad {
public:
    bool attach(std::string& why) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Vornhelm test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ < 0) {
            why = SDL_GetError();
            return false;
        }
        joystick_ = SDL_JoystickOpen(index_);
        if (!joystick_) {
            why = SDL_GetError();
            return false;
        }
        instance_ = SDL_JoystickInstanceID(joystick_);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        return true;
    }
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (index_ >= 0) {
            // The device index may have moved; the instance is the pad's for good.
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
            }
        }
    }
    // A stick's axis, -1..1 (y down).
    void axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(joystick_, a,
                                   static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
    }
    // A trigger, 0..1: the joystick's whole range is the trigger's travel.
    void trigger(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(
            joystick_, a, static_cast<Sint16>(std::lround(-32768 + std::clamp(v, 0.0f, 1.0f) * 65535)));
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

class Gamepad : public WindowGame {
protected:
    void TearDown() override {
        pad_.reset();
        WindowGame::TearDown();
    }

    // The game launched on a save with grenades in it, and the pad plugged in.
    void launchWithPad(std::uint64_t seed) {
        {
            auto store = engine::SaveStore::open(dir / "save.sqlite3");
            store->setInt("grenade", 2);
            store->flush();
        }
        launch(seed);
        pad_.emplace();
        std::string why;
        ASSERT_TRUE(pad_->attach(why)) << why;
        frames(5);
        ASSERT_EQ(display->gamepads().count(), 1) << "the window opened the pad it was given";
    }

    // A button pressed and let go.
    void press(SDL_GameControllerButton b) {
        pad_->button(b, true);
        step();
        pad_->button(b, false);
        step();
        frames(2);
    }
    // Full-screen ads closed with A once they can be.
    void closeAdsWithPad() {
        for (int i = 0; i < 600 && display->adShown(); ++i) press(SDL_CONTROLLER_BUTTON_A);
    }
    [[nodiscard]] std::string focusedCaption() {
        const int f = ui().focused();
        return f >= 0 ? ui().scene()[f].caption : std::string("(nothing)");
    }
    // The D-pad walks the focus to the widget showing `label`, then A presses it. From each
    // widget it tries the way towards the target first (across or down, whichever is
    // farther), then the other ways, never one way twice from the same widget.
    bool padTo(std::string_view label, double seconds = 20) {
        std::map<int, int> tried;  // focus -> the D-pad buttons pressed from it, as bits
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            closeAdsWithPad();
            const int target = find(label);
            const int f = ui().focused();
            if (target < 0) {
                step();
                continue;
            }
            if (f == target) {
                press(SDL_CONTROLLER_BUTTON_A);
                return true;
            }
            if (f < 0) {
                press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
                continue;
            }
            const view::CellRect a = ui().scene()[f].rect, b = ui().scene()[target].rect;
            const float dx = (static_cast<float>(b.x) + static_cast<float>(b.width) / 2) -
                             (static_cast<float>(a.x) + static_cast<float>(a.width) / 2);
            const float dy = (static_cast<float>(b.y) + static_cast<float>(b.height) / 2) -
                             (static_cast<float>(a.y) + static_cast<float>(a.height) / 2);
            using B = SDL_GameControllerButton;
            const B right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT, left = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            const B down = SDL_CONTROLLER_BUTTON_DPAD_DOWN, up = SDL_CONTROLLER_BUTTON_DPAD_UP;
            const B across = dx > 0 ? right : left, back = dx > 0 ? left : right;
            const B toward = dy > 0 ? down : up, away = dy > 0 ? up : down;
            const bool wide = std::abs(dx) > std::abs(dy);
            const B order[4] = {wide ? across : toward, wide ? toward : across, wide ? away : back,
                                wide ? back : away};
            int& bits = tried[f];
            B next = order[0];
            bool found = false;
            for (B o : order) {
                if (bits & (1 << o)) continue;
                next = o;
                found = true;
                break;
            }
            if (!found) bits = 0;  // every way tried from here: start over
            bits |= 1 << next;
            press(next);
        }
        return false;
    }

    // The window player's choices (window_player.hpp) made with the pad until a results
    // panel shows: the left stick towards the next step of the path, the right stick the
    // way of the target rounded to the eight ways of a thumb (the aim assist does the rest),
    // the right trigger held while a target is in sight (walking at it while the aim has
    // no one), one grenade with the left trigger.
    // True for a win; `caught` counts the frames the aim was on the enemy chosen.
    bool fightWithPad(double seconds, int& caught, int& grenades) {
        std::vector<engine::Vector3> path;
        for (double t = 0; t < seconds && !won() && !lost(); t += kFrameSeconds) {
            kit::Arena* a = arena();
            if (!a) {
                step();
                continue;
            }
            const PlayerChoice c = choose(
                *a, path, [](float, float) { return false; }, onGrid());
            if (c.aim) {
                const float angle = std::atan2(-c.aimZ, c.aimX);
                const float eighth = std::numbers::pi_v<float> / 4;
                const float rounded = std::round(angle / eighth) * eighth;
                // No one caught that way (the enemy out of the gun's reach): walk at it
                // while aiming, as a thumb on the other stick would.
                const bool onSomeone = loop().mission().target() != nullptr;
                const float length = std::max(0.001f, std::sqrt(c.aimX * c.aimX + c.aimZ * c.aimZ));
                pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, onSomeone ? 0 : c.aimX / length);
                pad_->axis(SDL_CONTROLLER_AXIS_LEFTY, onSomeone ? 0 : -c.aimZ / length);
                pad_->axis(SDL_CONTROLLER_AXIS_RIGHTX, std::cos(rounded));
                pad_->axis(SDL_CONTROLLER_AXIS_RIGHTY, std::sin(rounded));
                pad_->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
                const kit::Combatant* on = loop().mission().target();
                if (on && std::abs(on->position().x - (a->player()->position().x + c.aimX)) < 0.01f &&
                    std::abs(on->position().z - (a->player()->position().z + c.aimZ)) < 0.01f)
                    ++caught;
                if (grenades == 0 && caught > 30) {
                    pad_->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
                    step();
                    pad_->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
                    ++grenades;
                }
            } else {
                const float length = std::max(0.001f, std::sqrt(c.walkX * c.walkX + c.walkZ * c.walkZ));
                pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, c.walkX / length);
                pad_->axis(SDL_CONTROLLER_AXIS_LEFTY, -c.walkZ / length);
                pad_->axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
                pad_->axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
                pad_->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            }
            step();
        }
        for (SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                                            SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY})
            pad_->axis(axis, 0);
        pad_->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        step();
        return won();
    }

    std::optional<VirtualPad> pad_;
};

TEST_F(Gamepad, ANewPlayerWinsTheBattlegroundWithAPad) {
    ASSERT_NO_FATAL_FAILURE(launchWithPad(7));
    ASSERT_TRUE(padTo("Accept")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(waitFor("Save", 20));
    ASSERT_TRUE(padTo("Save")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(waitFor("Play", 20));
    frames(10);
    // Into the settings and back out with B.
    ASSERT_TRUE(padTo("Settings")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(waitFor("Back", 10));
    frames(10);
    press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(waitFor("Play", 10));
    frames(10);
    const auto before = balances();
    ASSERT_TRUE(padTo("Play")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(padTo("Battleground")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(padTo("Start")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(waitFor("Skip", 30));
    ASSERT_TRUE(padTo("Skip")) << focusedCaption() << "; " << onScreen();
    frames(5);
    ASSERT_NE(arena(), nullptr) << "the battlefield is on screen";
    const int total = enemyTotal();
    ASSERT_GT(total, 0) << onScreen();

    int caught = 0, grenades = 0;
    ASSERT_TRUE(fightWithPad(600, caught, grenades))
        << "the battleground was not won with the pad in ten minutes; " << whereTheFightStands();
    EXPECT_GT(caught, 0) << "the right stick's rough way put the aim on the enemy chosen";
    EXPECT_EQ(grenades, 1);
    EXPECT_EQ(session->store().getInt("grenade"), 1) << "the left trigger threw one grenade";

    frames(20);
    closeAdsWithPad();
    frames(10);
    EXPECT_TRUE(showsRow("Kills", std::to_string(total))) << onScreen();
    const auto paid = balances();
    EXPECT_GT(paid.first, before.first);
    EXPECT_TRUE(showsRow("Reward", std::to_string(paid.first - before.first))) << onScreen();
    ASSERT_TRUE(padTo("Home")) << focusedCaption() << "; " << onScreen();
    ASSERT_TRUE(waitFor("Play", 30));
    EXPECT_EQ(session->store().getInt("cash"), paid.first) << "the pay is in the save";
    EXPECT_EQ(session->store().getInt("gems"), paid.second);
    // Unplugged: the window lets it go.
    pad_.reset();
    frames(3);
    EXPECT_EQ(display->gamepads().count(), 0);
}

// The right stick is a way, not a point: pointed 25 degrees off an enemy in sight, the aim
// assist puts the aim on that enemy (a point out along the stick would miss it by metres);
// pointed well away from it, the aim leaves it.
TEST_F(Gamepad, TheRightStickAimsThroughTheAimAssist) {
    {
        auto store = engine::SaveStore::open(dir / "save.sqlite3");
        store->setInt("policy", 1);
        store->setInt("once", 1);
        store->flush();
    }
    ASSERT_NO_FATAL_FAILURE(launchWithPad(7));
    ASSERT_TRUE(waitFor("Play", 30));
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Battleground));
    // Walk (with the left stick) until an enemy stands in sight and near.
    std::vector<engine::Vector3> path;
    PlayerChoice c;
    for (int i = 0; i < 30 * 60; ++i) {
        c = choose(
            *arena(), path, [](float, float) { return false; }, onGrid());
        if (c.aim && std::sqrt(c.aimX * c.aimX + c.aimZ * c.aimZ) < 12) break;
        // Seen but far (the window's camera steps back to show it): straight at it.
        const float wx = c.aim ? c.aimX : c.walkX, wz = c.aim ? c.aimZ : c.walkZ;
        const float length = std::max(0.001f, std::sqrt(wx * wx + wz * wz));
        pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, wx / length);
        pad_->axis(SDL_CONTROLLER_AXIS_LEFTY, -wz / length);
        step();
    }
    pad_->axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad_->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    ASSERT_TRUE(c.aim) << "no enemy came near; " << whereTheFightStands();
    const engine::Vector3 at = arena()->player()->position();
    const kit::Combatant* enemy = nullptr;
    for (const kit::Combatant* e : arena()->combatants()) {
        if (e->side() == kit::Side::Enemy && e->isAlive() &&
            std::abs(e->position().x - at.x - c.aimX) < 0.01f &&
            std::abs(e->position().z - at.z - c.aimZ) < 0.01f)
            enemy = e;
    }
    ASSERT_NE(enemy, nullptr);
    // The stick's y is down the screen, north is up.
    const float way = std::atan2(-c.aimZ, c.aimX);
    auto stick = [&](float degrees) {
        const float a = way + degrees * std::numbers::pi_v<float> / 180;
        pad_->axis(SDL_CONTROLLER_AXIS_RIGHTX, std::cos(a));
        pad_->axis(SDL_CONTROLLER_AXIS_RIGHTY, std::sin(a));
        frames(6);
    };
    stick(25);
    EXPECT_EQ(loop().mission().target(), enemy) << "25 degrees off, the aim is on the enemy";
    stick(150);
    EXPECT_NE(loop().mission().target(), enemy) << "pointed away, the aim left it";
}

}  // namespace
}  // namespace windowtest
