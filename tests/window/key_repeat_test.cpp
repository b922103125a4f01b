// Keys held down in the window, as SDL reports them: the first press, then SDL's repeats
// (a key event marked as a repeat every frame here, faster than any keyboard), then the
// release. What repeats is what holding means to go on with: walking and the focus moving
// down a menu. A health kit, a grenade, the pause and a buy button act on the first press.
#include <gtest/gtest.h>

#include "engine/save_store.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"

#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

class HeldKeysTest : public WindowGame {
protected:
    // A player past the privacy notice and the profile, with kits, grenades and cash.
    void launchStocked() {
        {
            auto store = engine::SaveStore::open(dir / "save.sqlite3");
            store->setInt("policy", 1);
            store->setInt("once", 1);
            store->setInt("health", 3);
            store->setInt("grenade", 3);
            store->setInt("gems", 1000);
            store->flush();
        }
        launch(11);
        ASSERT_TRUE(waitFor("Play", 30));
        frames(10);
    }
    // `code` held for `seconds`: pressed, repeated by SDL every frame (with its text, for a
    // key that types), let go.
    void hold(SDL_Keycode code, double seconds) {
        keyDown(code);
        typed(code);
        step();
        for (double t = 0; t < seconds; t += kFrameSeconds) {
            keyDown(code, true);
            typed(code);
            step();
        }
        keyUp(code);
        step();
    }
    void typed(SDL_Keycode code) {
        if (code < 0x20 || code >= 0x7F) return;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.text.text[0] = static_cast<char>(code);
        push(e);
    }
    [[nodiscard]] std::int64_t stored(const char* key) { return session->store().getInt(key); }
    [[nodiscard]] kit::PlayerCharacter& player() {
        kit::PlayerCharacter* p = arena()->player();
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

// In a mission: a held H uses one health kit, a held G throws one grenade, a held P
// pauses and stays paused; a held W walks on for as long as it is held.
TEST_F(HeldKeysTest, InAMissionOnlyWalkingGoesOnWhileHeld) {
    ASSERT_NO_FATAL_FAILURE(launchStocked());
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Campaign));
    frames(10);

    player().hp = 100;  // hurt, so that a kit heals
    hold('h', 1.5);
    frames(5);
    EXPECT_EQ(stored("health"), 2) << "one kit of three used";
    EXPECT_GT(player().hp, 100.0f) << "the kit healed";

    hold('g', 1.5);
    frames(30);
    EXPECT_EQ(stored("grenade"), 2) << "one grenade of three thrown";

    // A tap walks for the moment a tap counts as held; holding walks all the while.
    engine::Vector3 from = player().position();
    hold('w', 0);
    frames(60);
    const float tapped = engine::distance(player().position(), from);
    from = player().position();
    hold('w', 2);
    frames(60);
    const float held = engine::distance(player().position(), from);
    EXPECT_GT(tapped, 0.1f) << "a tap walks";
    EXPECT_GT(held, 2.5f * tapped) << "holding walks on: " << held << " m against a tap's " << tapped << " m";

    hold('p', 1.5);
    frames(20);
    EXPECT_TRUE(shows("Paused")) << "paused once, not paused and resumed by the repeats; " << onScreen();
}

// In a menu: a held Up walks the focus on up the main screen's column of buttons; a held Enter on a buy
// button buys once.
TEST_F(HeldKeysTest, InAMenuTheFocusMovesOnButABuyButtonIsPressedOnce) {
    ASSERT_NO_FATAL_FAILURE(launchStocked());
    key(SDLK_TAB);  // the focus on the main screen's first widget, then the one right of it
    key(SDLK_RIGHT);
    std::vector<int> focused{ui().focused()};
    keyDown(SDLK_UP);
    step();
    for (int i = 0; i < 30; ++i) {
        keyDown(SDLK_UP, true);
        step();
        if (ui().focused() != focused.back()) focused.push_back(ui().focused());
    }
    keyUp(SDLK_UP);
    step();
    std::string seen;
    for (int f : focused) seen += (f >= 0 ? ui().scene()[f].caption : "-") + " ";
    EXPECT_GT(focused.size(), 2u) << "the focus moved on while Up was held: " << seen;

    ASSERT_TRUE(click("Shop"));
    frames(20);
    ASSERT_TRUE(click("Items"));
    frames(20);
    // Tab to the first Buy button (the grenades', for gems).
    for (int i = 0; i < 40 && !(ui().focused() >= 0 && ui().scene()[ui().focused()].caption == "Buy"); ++i)
        key(SDLK_TAB);
    ASSERT_GE(ui().focused(), 0);
    ASSERT_EQ(ui().scene()[ui().focused()].caption, "Buy");
    const std::int64_t gems = stored("gems"), grenades = stored("grenade");
    hold(SDLK_RETURN, 1.5);
    frames(20);
    closeAds();
    EXPECT_EQ(stored("grenade"), grenades + 10) << "bought once";
    EXPECT_EQ(stored("gems"), gems - 50) << "paid once";
}

}  // namespace
}  // namespace windowtest
