// Every menu screen of the game drawn in a 1280 x 720 window and compared with its
// reference picture (tests/window/pictures.hpp says how and within what tolerance).
#include <string>
#include <utility>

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
    frames(75);  // the splash's loading bar, part way
    expectPicture("splash_loading");
    ASSERT_TRUE(waitFor("Save", 20));
    frames(10);
    expectPicture("profile");
    ASSERT_TRUE(click("Save"));
    ASSERT_TRUE(waitFor("Play", 20));
    frames(30);
    expectPicture("main_screen");
    ASSERT_TRUE(click("Settings"));
    frames(10);
    closeAds();  // opening the settings shows a full-screen ad first
    frames(10);
    expectPicture("settings");
    ASSERT_TRUE(click("Back"));
    frames(10);
    ASSERT_TRUE(click("Wardrobe"));
    frames(40);
    // Each kind with one of its items previewed: the model wears it, seen close up.
    const std::pair<const char*, const char*> kinds[] = {{"Shirts", "Shirt 6"},    {"Bottoms", "Bottom 3"},
                                                         {"Shoes", "Shoes 2"},     {"Caps", "Cap 2"},
                                                         {"Glasses", "Glasses 2"}, {"Gloves", "Gloves 1"}};
    for (const auto& [kind, item] : kinds) {
        ASSERT_TRUE(click(kind)) << kind;
        frames(5);
        ASSERT_TRUE(click(item)) << item;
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
    frames(20);
    expectPicture("levels");  // the locked levels' numbers as large as the open one's
    ASSERT_TRUE(waitAndClick("1", 10));
    ASSERT_TRUE(waitAndClick("Next", 10));
    ASSERT_TRUE(waitFor("Start", 20));
    frames(20);
    expectPicture("gun_store");
}

// The developers' ad test screen, and a rewarded video shown from it with its countdown.
TEST_F(Screens, TheAdTestScreenMatchesItsReference) {
    launch(3, false, std::string("AdTest"));
    ASSERT_TRUE(waitFor("Rewarded video", 20));
    frames(10);
    expectPicture("ad_test_screen");
    // The network has its video ready some seconds after the screen opens.
    for (int i = 0; i < 60 && !display->adShown(); ++i) {
        ASSERT_TRUE(click("Rewarded video"));
        frames(30);
    }
    ASSERT_TRUE(display->adShown());
    frames(30);
    expectPicture("rewarded_video");
}

// The studio's camera easing to the caps is seen as the view moving and growing, and the
// view keeps still once it has arrived.
TEST_F(Screens, TheStudioViewEasesToThePartAndSettles) {
    launch(3);
    ASSERT_TRUE(waitFor("Accept", 20));
    ASSERT_TRUE(click("Accept"));
    ASSERT_TRUE(waitAndClick("Save", 20));
    ASSERT_TRUE(waitAndClick("Wardrobe", 20));
    frames(40);
    ASSERT_TRUE(click("Caps"));
    auto shot = [&](const char* name) {
        std::filesystem::path path = kOutput / (std::string("studio_easing_") + name + ".png");
        shootTo(path);
        return path;
    };
    frames(2);
    const auto early = shot("early");
    frames(6);
    const auto moving = shot("moving");
    frames(60);
    const auto arrived = shot("arrived");
    frames(15);
    const auto later = shot("later");
    EXPECT_GT(compare(moving, early, kOutput / "studio_easing_moving.diff.png").differing, 2000)
        << "the view moves while the camera eases";
    EXPECT_GT(compare(arrived, early, kOutput / "studio_easing_arrived.diff.png").differing, 20000)
        << "and comes near the head";
    EXPECT_LT(compare(later, arrived, kOutput / "studio_easing_later.diff.png").differing, 200)
        << "then keeps still";
}

// A save with something of every kind worn: the main screen's character wears it all.
TEST_F(Screens, TheMainScreensCharacterWearsWhatTheSaveSays) {
    launch(3);
    ASSERT_TRUE(waitFor("Accept", 20));
    ASSERT_TRUE(click("Accept"));
    ASSERT_TRUE(waitAndClick("Save", 20));
    ASSERT_TRUE(waitFor("Play", 20));
    frames(30);
    const std::filesystem::path plain = kOutput / "main_screen_plain.png";
    shootTo(plain);
    const std::pair<const char*, int> worn[] = {{"currentShirt", 5},   {"currentBottom", 2},
                                                {"currentShoe", 1},    {"currentCap", 0},
                                                {"currentGlasses", 1}, {"currentGloves", 0}};
    for (const auto& [key, item] : worn) session->store().setInt(key, item);
    frames(30);  // the character is dressed again twice a second
    expectPicture("main_screen_dressed");
    // The same screen before and after: what changed is the character, dressed anew.
    const Comparison c =
        compare(kOutput / "main_screen_dressed.png", plain, kOutput / "main_screen_dressed.diff.png");
    EXPECT_GT(c.differing, 20000) << "the figure did not change";
    // The help over the main screen: mouse, keys and gamepad.
    key(SDLK_F1);
    frames(5);
    expectPicture("help");
    // It names every action a line of keys.conf may set.
    const std::string help = display->helpText();
    for (const view::ActionInfo& info : view::actionTable())
        EXPECT_NE(help.find(" " + std::string(info.name)), std::string::npos) << info.name;
}

}  // namespace
}  // namespace windowtest
