// Every menu screen of the game drawn in a 1280 x 720 window and compared with its
// reference picture (tests/window/pictures.hpp says how and within what tolerance).
#include <string>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"

#include "tests/window/pictures.hpp"

namespace windowtest {
namespace {

class Screens : public WindowGame {
protected:
    void expectPicture(const std::string& name) { windowtest::expectPicture(*this, name); }
};

// A first run from the privacy notice through every menu screen.
TEST_F(Screens, EveryMenuScreenMatchesItsReference) {
    launch(3);
    ASSERT_TRUE(waitFor("Accept", 20));
    frames(20);  // the splash's fade has ended
    expectPicture("privacy_notice");
    ASSERT_TRUE(click("Accept"));
    ASSERT_TRUE(waitFor("Save", 20));
    frames(10);
    expectPicture("profile");
    ASSERT_TRUE(click("Save"));
    ASSERT_TRUE(waitFor("Play", 20));
    frames(30);
    expectPicture("main_screen");
    ASSERT_TRUE(click("Settings"));
    frames(10);
    expectPicture("settings");
    ASSERT_TRUE(click("Back"));
    frames(10);
    ASSERT_TRUE(click("Wardrobe"));
    frames(40);
    for (const char* kind : {"Shirts", "Bottoms", "Shoes", "Caps", "Glasses", "Gloves"}) {
        ASSERT_TRUE(click(kind)) << kind;
        frames(45);  // the camera has eased to the part
        expectPicture(std::string("studio_") + kind);
    }
    ASSERT_TRUE(click("Back"));
    frames(40);
    ASSERT_TRUE(click("Vehicles"));
    frames(20);
    expectPicture("vehicle_store");
    ASSERT_TRUE(click("Back"));
    frames(20);
    ASSERT_TRUE(click("Shop"));
    frames(20);
    for (const char* tab : {"Items", "Cash", "Gems"}) {
        ASSERT_TRUE(click(tab)) << tab;
        frames(10);
        expectPicture(std::string("shop_") + tab);
    }
    ASSERT_TRUE(click("Back"));
    frames(20);
    ASSERT_TRUE(click("Daily Reward"));
    frames(20);
    expectPicture("daily_reward");
    // Today's reward claimed: its card turns to a claimed one.
    ASSERT_TRUE(click("Claim"));
    frames(30);
    closeAds();
    frames(10);
    expectPicture("daily_reward_claimed");
    ASSERT_TRUE(waitAndClick("Back", 10));
    frames(20);
    ASSERT_TRUE(click("Quit"));
    frames(20);
    expectPicture("exit_dialog");
    ASSERT_TRUE(click("No"));
    frames(20);
    ASSERT_TRUE(click("Play"));
    ASSERT_TRUE(waitAndClick("Campaign", 10));
    ASSERT_TRUE(waitAndClick("1", 10));
    ASSERT_TRUE(waitAndClick("Next", 10));
    ASSERT_TRUE(waitFor("Start", 20));
    frames(20);
    expectPicture("gun_store");
}

// The splash's loading screen (a returning player, the privacy notice accepted before),
// its bar on its way; and the developer's ad test screen (`play --scene AdTest`).
TEST_F(Screens, TheSplashMatchesItsReference) {
    {
        auto store = engine::SaveStore::open(dir / "save.sqlite3");
        store->setInt("policy", 1);
        store->flush();
    }
    launch(3);
    ASSERT_TRUE(waitFor("Loading...", 10)) << onScreen();
    frames(60);  // two seconds of the five: the fade is over, the bar partly filled
    ASSERT_TRUE(shows("VORNHELM")) << onScreen();
    expectPicture("splash");
}

TEST_F(Screens, TheAdTestScreenMatchesItsReference) {
    launch(3, false, "AdTest");
    frames(30);
    ASSERT_NE(find("Rewarded video"), -1) << onScreen();
    expectPicture("ad_test");
}

}  // namespace
}  // namespace windowtest
