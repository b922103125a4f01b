// The keys on the real game's screens, through the play loop: the first Enter on the main
// screen opens Play, Escape leaves every panel it is shown on (pressing that panel's own
// Back, No or Close) and the status line says what it does there, and a mission starts
// with no button focused, so Enter does not pause it while Escape does.
#include <string>

#include "tests/terminal/game_fixture.hpp"

namespace terminaltest {
namespace {

using view::KeyCode;

class PanelKeysTest : public GameTest {
protected:
    void toMainScreen() {
        launch(1, 80, 24);
        ASSERT_TRUE(waitFor("Accept")) << screen();
        key(KeyCode::Enter);  // the consent's first focus is Accept
        ASSERT_TRUE(waitFor("Name:", 20)) << screen();
        ASSERT_TRUE(focusedOn("Save")) << "the profile's first focus is its main action\n" << screen();
        ASSERT_TRUE(press("Name"));
        key(KeyCode::Enter);
        type(U"Tester");
        key(KeyCode::Enter);
        ASSERT_TRUE(press("Save")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
        frames(2);
    }
    [[nodiscard]] std::string statusLine() const { return picture().row(picture().height() - 1); }
    // The main screen's pop-up holds the keys while it is up; Escape is its OK.
    void dismissPopUp() {
        if (!shows("\xe2\x94\x80 Pop-up \xe2\x94\x80")) return;
        EXPECT_THAT(statusLine(), ::testing::HasSubstr("Escape OK"));
        key(KeyCode::Escape);
        EXPECT_FALSE(shows("\xe2\x94\x80 Pop-up \xe2\x94\x80")) << screen();
    }
};

TEST_F(PanelKeysTest, TheFirstEnterOnTheMainScreenOpensPlay) {
    ASSERT_NO_FATAL_FAILURE(toMainScreen());
    EXPECT_EQ(focusedText(picture()), "Play") << screen();
    key(KeyCode::Enter);
    EXPECT_TRUE(waitFor("Choose a mode", 5)) << screen();
    EXPECT_EQ(focusedText(picture()), "Campaign") << "the mode choice's main action";
}

// Each panel, how it is opened from the main screen, and what the status line says
// Escape does there.
struct Panel {
    const char* entry;
    const char* shows;
    const char* escape;
};

constexpr Panel kPanels[] = {
    {"Play", "Choose a mode", "Escape back"},
    {"Settings", "Graphics quality", "Escape back"},
    {"Quit", "Quit the game?", "Escape no"},
    {"Wardrobe", "Costume studio", "Escape back"},
    {"Vehicles", "Vehicle store", "Escape back"},
    {"Daily Reward", "Daily Rewards", "Escape back"},
    {"Shop", "Watch a video: 2 Grenades", "Escape back"},
    {"Profile Tester", "Your name", "Escape back"},
};

TEST_F(PanelKeysTest, EscapeLeavesEveryPanelItIsShownOn) {
    ASSERT_NO_FATAL_FAILURE(toMainScreen());
    // On the main screen Escape is the game's own back key: the exit dialog.
    EXPECT_THAT(statusLine(), ::testing::HasSubstr("Escape back"));
    key(KeyCode::Escape);
    ASSERT_TRUE(waitFor("Quit the game?", 5)) << screen();
    EXPECT_EQ(focusedText(picture()), "No") << "Enter alone never quits";
    key(KeyCode::Escape);
    frames(2);
    ASSERT_FALSE(shows("Quit the game?")) << screen();

    for (const Panel& p : kPanels) {
        SCOPED_TRACE(p.entry);
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
        dismissPopUp();
        ASSERT_TRUE(press(p.entry)) << screen();
        ASSERT_TRUE(waitFor(p.shows, 20)) << screen();
        closeAd();
        EXPECT_THAT(statusLine(), ::testing::HasSubstr(p.escape)) << screen();
        key(KeyCode::Escape);
        for (int i = 0; i < 60 && shows(p.shows); ++i) step();
        EXPECT_FALSE(shows(p.shows)) << screen();
        EXPECT_TRUE(waitFor("Free 1000 cash", 20)) << "back on the main screen\n" << screen();
    }

    // The road to a mission, a step back at a time.
    dismissPopUp();
    ASSERT_TRUE(press("Play"));
    ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
    ASSERT_TRUE(press("Campaign"));
    ASSERT_TRUE(waitFor("Select a level", 20)) << screen();
    EXPECT_THAT(statusLine(), ::testing::HasSubstr("Escape back"));
    key(KeyCode::Escape);
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    dismissPopUp();
    ASSERT_TRUE(press("Play"));
    ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
    ASSERT_TRUE(press("Battleground"));
    ASSERT_TRUE(waitFor("Gun store", 20)) << screen();
    closeAd();
    EXPECT_EQ(focusedText(picture()), "Start") << "the gun store's main action\n" << screen();
    key(KeyCode::Escape);
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
}

TEST_F(PanelKeysTest, AMissionStartsUnfocusedAndEscapePausesAndResumesIt) {
    ASSERT_NO_FATAL_FAILURE(toMainScreen());
    ASSERT_TRUE(press("Play"));
    ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
    ASSERT_TRUE(press("Battleground"));
    ASSERT_TRUE(waitFor("Gun store", 20)) << screen();
    ASSERT_TRUE(press("Start"));
    ASSERT_TRUE(waitFor("Skip", 30)) << screen();
    EXPECT_EQ(focusedText(picture()), "Skip") << "the cut scene's one action";
    // Escape is the way past it, as Enter on Skip is.
    EXPECT_THAT(statusLine(), ::testing::HasSubstr("Escape skip"));
    key(KeyCode::Escape);
    ASSERT_TRUE(waitFor("MiniGun", 10)) << screen();
    frames(10);
    EXPECT_EQ(focusedText(picture()), "") << "no button has the focus in the world\n" << screen();
    EXPECT_THAT(statusLine(), ::testing::HasSubstr("p/Escape pause"));

    key(KeyCode::Enter);
    frames(5);
    EXPECT_FALSE(shows("Paused")) << "Enter does not pause\n" << screen();

    key(KeyCode::Escape);
    ASSERT_TRUE(waitFor("Paused", 5)) << screen();
    EXPECT_EQ(focusedText(picture()), "Resume") << screen();
    EXPECT_THAT(statusLine(), ::testing::HasSubstr("Escape resume"));
    key(KeyCode::Escape);
    for (int i = 0; i < 90 && (shows("Paused") || !whereIs("Pause")); ++i) step();  // and its fade
    EXPECT_FALSE(shows("Paused")) << screen();
    ASSERT_TRUE(whereIs("Pause")) << screen();
    EXPECT_EQ(focusedText(picture()), "") << "back in the world, with no focus\n" << screen();

    // Paused and resumed with the mouse, the pause button keeps no focus either.
    for (int i = 0; i < 90 && !whereIs("Pause"); ++i) step();  // the resume's fade
    ASSERT_TRUE(click("Pause")) << screen();
    ASSERT_TRUE(waitFor("Paused", 5)) << screen();
    closeAd();
    ASSERT_TRUE(click("Resume")) << screen();
    for (int i = 0; i < 90 && (shows("Paused") || !whereIs("Pause")); ++i) step();  // and its fade
    ASSERT_TRUE(whereIs("Pause")) << screen();
    EXPECT_EQ(focusedText(picture()), "") << screen();
    key(KeyCode::Enter);
    frames(5);
    EXPECT_FALSE(shows("Paused")) << "Enter does not pause\n" << screen();
}

}  // namespace
}  // namespace terminaltest
