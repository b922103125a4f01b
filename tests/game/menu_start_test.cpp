// The main menu's start and its road to the mission, where a script cannot reach: a first
// run cut short in the middle, a time scale left by a paused mission, and the loading
// wait with time stopped.
#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "game/menu/main_menu.hpp"

#include "tests/game/menu_fixture.hpp"

namespace {

using engine::PrefsStore;

class MenuStartTest : public gametest::GameTest {
protected:
    MainMenu& menu() { return *game->findObjectOfType<MainMenu>(); }
};

// "once" is the last write, so a first run that fails half-way leaves it 0 and the next
// start runs the whole initialisation again over what the broken one left.
TEST_F(MenuStartTest, FirstRunCutShortIsRepeatedWhole) {
    start("MainMenu");
    menu().QuallityLabels.clear();  // the quality step of the first run now fails
    frames(1);
    EXPECT_EQ(game->log().errorCount(), 1);
    EXPECT_FALSE(PrefsStore::hasKey("once"));
    EXPECT_EQ(PrefsStore::getInt("grenade"), 2) << "the store writes before the failing step were made";
    EXPECT_FALSE(menu().ProfilePanel->activeSelf()) << "the steps after the failure did not run";

    PrefsStore::setInt("grenade", 0);
    PrefsStore::setInt("shirt0videos", 1);
    start("MainMenu");
    frames(1);
    EXPECT_EQ(PrefsStore::getInt("once"), 1);
    EXPECT_EQ(PrefsStore::getInt("grenade"), 2);
    EXPECT_EQ(PrefsStore::getInt("shirt0videos"), 3);
    EXPECT_TRUE(menu().ProfilePanel->activeSelf());
    EXPECT_FALSE(menu().Player->activeSelf());
}

TEST_F(MenuStartTest, StartUndoesAPausedMission) {
    store->setInt("once", 1);
    start("MainMenu");
    game->time().timeScale = 0.00001f;
    frames(1);
    EXPECT_EQ(game->time().timeScale, 1.0f);
}

TEST_F(MenuStartTest, LoadingWaitCountsRealTimeWithTimeStopped) {
    store->setInt("policy", 1);
    store->setInt("once", 1);
    start("Splash");  // which brings the ad services the play button asks for an interstitial
    ASSERT_TRUE(runUntilScene("MainMenu", 10));
    frames(1);
    MainMenu::Mode2 = true;
    menu().OnStorePlayBtnClick();
    game->time().timeScale = 0;

    frames(2, 1.0);
    EXPECT_FALSE(menu().asyncLoad);
    frames(1, 1.0);
    ASSERT_TRUE(menu().asyncLoad) << "the mission scene begins loading 3 s of real time after the press";
    EXPECT_TRUE(menu().loadingPanel->activeSelf());
    EXPECT_TRUE(runUntilScene("GamePlay", 1.0));
    EXPECT_TRUE(MainMenu::Mode2) << "the choice outlives the menu scene";
}

}  // namespace
