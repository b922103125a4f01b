// The window as a desktop player keeps it: a window that loses its focus holds the mission
// without the game's pause (so no ad), and the system pointer is hidden only while the
// crosshair is the pointer.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/arena.hpp"
#include "kit/grenade.hpp"
#include "kit/player_character.hpp"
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

// A grenade thrown with the right button comes to rest under the cursor, or as near as the
// kit's throw allows (no nearer than its blast and margin, no farther than its reach); the
// preview drawn while the button is held is that same point.
TEST_F(Desktop, AGrenadeLandsWhereTheCursorIs) {
    launch(5);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    session->store().setInt("grenade", 5);
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Campaign));
    frames(10);
    kit::Arena* a = arena();
    ASSERT_NE(a, nullptr);
    kit::PlayerCharacter* p = a->player();
    ASSERT_NE(p, nullptr);
    const engine::Vector3 from{p->position().x, 0, p->position().z};
    // A way with open ground 14 m long, away from the first walls.
    engine::Vector3 way{};
    for (int i = 0; i < 8 && way.x == 0 && way.z == 0; ++i) {
        const float turn = 0.3f + static_cast<float>(i) * 0.785398f;  // off the cells' lines
        const engine::Vector3 w{std::cos(turn), 0, std::sin(turn)};
        const engine::Vector3 far{from.x + w.x * 15, 0, from.z + w.z * 15};
        const engine::Vector3 rest = kit::Grenade::landing(*a, from, far);
        if (std::hypot(rest.x - far.x, rest.z - far.z) < 0.01f) way = w;
    }
    ASSERT_TRUE(way.x != 0 || way.z != 0) << "no open way from the player's start";
    const float nearest =
        std::min(p->grenadeBlastRadius + kit::PlayerCharacter::kBlastMargin, p->throwDistance);

    for (const float metres : {3.0f, 8.0f, 14.0f}) {
        SCOPED_TRACE(metres);
        const engine::Vector3 cursor{from.x + way.x * metres, 0, from.z + way.z * metres};
        const window::Pt g = display->missionOverlay().toGrid(cursor);
        ASSERT_FALSE(covered(g.x, g.y)) << "the HUD covers the ground " << metres << " m away";
        moveTo(g.x, g.y);
        step();
        button(SDL_BUTTON_RIGHT, true, g.x, g.y);
        frames(5);
        // The camera may have moved meanwhile: the ground under the cursor in the picture
        // now, brought into the kit's range.
        const engine::Vector3 under = display->missionOverlay().toGround(g.x, g.y);
        const float dx = under.x - from.x, dz = under.z - from.z, d = std::hypot(dx, dz);
        const float expected = std::clamp(d, nearest, p->throwDistance);
        const engine::Vector3 want{from.x + dx / d * expected, 0, from.z + dz / d * expected};
        const engine::Vector3 shown = p->planThrow().landing;
        EXPECT_LT(std::hypot(shown.x - want.x, shown.z - want.z), 0.5f)
            << "the preview at " << shown.x << "," << shown.z << ", wanted " << want.x << "," << want.z;
        button(SDL_BUTTON_RIGHT, false, g.x, g.y);
        step();
        // The grenade on its way, then at rest until it goes off.
        kit::Grenade* thrown = nullptr;
        for (int i = 0; i < 120 && !thrown; ++i) {
            step();
            if (!a->grenades().empty()) thrown = a->grenades().back();
        }
        ASSERT_NE(thrown, nullptr) << "no grenade was thrown; " << onScreen();
        engine::Vector3 rest = thrown->position();
        auto live = [&] {
            return std::find(a->grenades().begin(), a->grenades().end(), thrown) != a->grenades().end() &&
                   !thrown->exploded;
        };
        for (int i = 0; i < 240 && live(); ++i) {
            rest = thrown->position();
            step();
        }
        EXPECT_LT(std::hypot(rest.x - want.x, rest.z - want.z), 0.5f)
            << "came to rest at " << rest.x << "," << rest.z << ", wanted " << want.x << "," << want.z;
        frames(30);
    }
}

// The phone's controls in the play field are left out with mouse and keys (not drawn, not
// hit) and come back once a finger touches the window; a key puts the compact HUD back.
TEST_F(Desktop, TouchBringsThePhonesControlsBack) {
    launch(5);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Campaign));
    frames(10);
    auto shown = [this](std::string_view label) {
        const int i = find(label, false);
        if (i < 0) return false;
        const view::CellRect r = ui().scene()[i].rect;
        return display->hitTest()->at(r.x + r.width / 2, r.y + r.height / 2) == i;
    };
    const char* controls[] = {"Reload", "Aim", "Run", "Weapons", "Grenade", "Health kit"};
    for (const char* c : controls) EXPECT_FALSE(shown(c)) << c << " is shown with mouse and keys";
    EXPECT_TRUE(shown("Pause")) << "the pause button stays";
    shootTo(std::filesystem::path(VORNHELM_WINDOW_OUTPUT) / "desk_hud.png");

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    push(e);
    frames(3);
    for (const char* c : controls) EXPECT_TRUE(shown(c)) << c << " is back for touch";
    shootTo(std::filesystem::path(VORNHELM_WINDOW_OUTPUT) / "touch_hud.png");
    key(SDLK_LSHIFT);
    frames(3);
    EXPECT_FALSE(shown("Reload")) << "a key puts the compact HUD back";
}

// The studio's Back answers after a while (the game's own delay): it is drawn pressed from
// the click on, until the screen it leads to comes, and with Escape the same.
TEST_F(Desktop, TheStudiosBackShowsAtOnceThatItWasHeard) {
    launch(3);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "a click");
        ASSERT_TRUE(waitAndClick("Wardrobe", 20));
        frames(40);
        const int back = find("Back");
        ASSERT_GE(back, 0) << onScreen();
        if (escape) {
            key(SDLK_ESCAPE);
        } else {
            ASSERT_TRUE(click("Back"));
        }
        ASSERT_TRUE(shows("Shirts")) << "the studio is still up while its Back takes its time";
        EXPECT_EQ(display->heldPressed(clock.realSeconds()), back) << "the Back is drawn pressed";
        if (!escape) shootTo(std::filesystem::path(VORNHELM_WINDOW_OUTPUT) / "studio_back_heard.png");
        ASSERT_TRUE(waitFor("Play", 10));
        frames(2);
        EXPECT_EQ(display->heldPressed(clock.realSeconds()), -1) << "gone with the studio";
    }
}

// With mouse and keys nothing hides the fight: at every shot fired at the player, the
// shooter stands inside the picture and outside every box of the HUD.
TEST_F(Desktop, EveryEnemyFiringAtThePlayerIsInSight) {
    launch(5);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Campaign));
    std::vector<engine::Vector3> seen;  // the origins of the enemy rounds already checked
    int shots = 0;
    const bool won = fight(240, true, [&](kit::Arena& a, bool) {
        const auto& facts = ui().facts();
        if (std::none_of(facts.begin(), facts.end(),
                         [](const kit::Fact& f) { return f.kind == kit::FactKind::EnemyShot; }))
            return;
        std::vector<engine::Vector3> now;
        for (const kit::Arena::Bullet& b : a.bullets()) {
            if (b.side != kit::Side::Enemy) continue;
            now.push_back(b.origin);
            if (std::find(seen.begin(), seen.end(), b.origin) != seen.end()) continue;
            ++shots;
            const window::Pt g = display->missionOverlay().toGrid(b.origin);
            EXPECT_TRUE(g.x >= 0 && g.x <= 160 && g.y >= 0 && g.y <= 90)
                << "a shooter off the picture at " << g.x << "," << g.y;
            for (const window::GridBox& box : display->hudBoxes()) {
                EXPECT_FALSE(g.x >= box.x && g.x <= box.x + box.w && g.y >= box.y && g.y <= box.y + box.h)
                    << "a shooter at " << g.x << "," << g.y << " under the HUD's box " << box.x << ","
                    << box.y << " " << box.w << "x" << box.h;
            }
        }
        seen = now;
    });
    EXPECT_TRUE(won) << whereTheFightStands();
    EXPECT_GT(shots, 0) << "the enemies fired at the player";
    EXPECT_FALSE(display->hudBoxes().empty());
}

}  // namespace
}  // namespace windowtest
