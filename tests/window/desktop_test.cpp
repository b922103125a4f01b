// The window as a desktop player keeps it: a window that loses its focus holds the mission
// without the game's pause (so no ad), and the system pointer is hidden only while the
// crosshair is the pointer.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "kit/arena.hpp"
#include "kit/presentation.hpp"
#include "platform/platform.hpp"

#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

class Desktop : public WindowGame {
protected:
    void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(win.host->sdlWindow());
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
        step();
    }
    // Full-screen ads shown so far, from the stand-in networks' call log.
    [[nodiscard]] long interstitialsShown() {
        const auto lines = session->platform().calls.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("primary interstitial show", 0) == 0 || l.rfind("secondary show ", 0) == 0;
        });
    }
    // Steps one frame; the rounds the player fired in it.
    int shotsStepping() {
        step();
        const auto& facts = ui().facts();
        return static_cast<int>(std::count_if(facts.begin(), facts.end(), [](const kit::Fact& f) {
            return f.kind == kit::FactKind::PlayerShot;
        }));
    }
    [[nodiscard]] static bool pointerShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
};

TEST_F(Desktop, LosingFocusHoldsTheMissionWithoutThePauseAndItsAd) {
    launch(5);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    EXPECT_TRUE(pointerShown()) << "the menus use the system pointer";
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Campaign));
    frames(30);
    EXPECT_FALSE(pointerShown()) << "in a mission the crosshair is the pointer";
    EXPECT_TRUE(display->pointerHidden());

    const long adsBefore = interstitialsShown();
    focus(false);
    frames(2);
    const double heldAt = engine().time().time;
    frames(90);
    EXPECT_EQ(engine().time().time, heldAt) << "the mission's time is held";
    EXPECT_TRUE(ui().away());
    EXPECT_FALSE(shows("Resume")) << "the game's pause panel is not opened; " << onScreen();
    EXPECT_TRUE(pointerShown()) << "the pointer is given back while away";
    shootTo(std::filesystem::path(VORNHELM_WINDOW_OUTPUT) / "away.png");
    EXPECT_EQ(interstitialsShown(), adsBefore) << "no full-screen ad for looking away";

    // Focus back alone does not go on: the player's click does, and fires nothing.
    focus(true);
    frames(5);
    EXPECT_EQ(engine().time().time, heldAt);
    moveTo(80, 45);
    int shots = shotsStepping();
    button(SDL_BUTTON_LEFT, true, 80, 45);
    shots += shotsStepping();
    button(SDL_BUTTON_LEFT, false, 80, 45);
    for (int i = 0; i < 10; ++i) shots += shotsStepping();
    EXPECT_FALSE(ui().away());
    EXPECT_GT(engine().time().time, heldAt) << "a click goes on";
    EXPECT_EQ(shots, 0) << "the click that goes on fires no shot";
    EXPECT_FALSE(pointerShown());

    // The same with a key; then the game's own pause gives the pointer back.
    focus(false);
    frames(5);
    const double heldAgain = engine().time().time;
    frames(30);
    EXPECT_EQ(engine().time().time, heldAgain);
    key(SDLK_SPACE);
    frames(5);
    EXPECT_GT(engine().time().time, heldAgain) << "a key goes on";
    EXPECT_FALSE(pointerShown());
    key(SDLK_p);
    ASSERT_TRUE(waitFor("Resume", 5)) << onScreen();
    frames(5);
    EXPECT_TRUE(pointerShown()) << "the pause panel uses the system pointer";
}

}  // namespace
}  // namespace windowtest
