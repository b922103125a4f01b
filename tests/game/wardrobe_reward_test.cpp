// The wardrobe's share of the rewarded-video routing, in the real menu scene: the first
// open wardrobe panel in the routing's order gets the credit, judged by the panel's own
// active flag; with none open, or no live menu, the reward is left to the rest of the
// routing.
#include "game/wardrobe/wardrobe_reward.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"

#include "tests/game/wardrobe_fixture.hpp"

namespace {

using engine::PrefsStore;

struct Route {
    const char* name;
    std::vector<std::string> open;  // MainMenu fields of the panels switched on
    std::string credited;           // the counter that goes down, "" for none
};

class WardrobeRewardTest : public wardrobetest::WardrobeTest, public ::testing::WithParamInterface<Route> {};

// Every changer's video request points at item 0; each credit is told by its counter.
const char* const kCounters[] = {"shirt0videos", "bottom0videos",  "gloves0videos",
                                 "cap0videos",   "glasses0videos", "shoe0videos"};

TEST_P(WardrobeRewardTest, TheFirstOpenPanelInOrderTakesTheReward) {
    startOnMainScreen();
    std::vector<int> before;
    for (const char* counter : kCounters) before.push_back(PrefsStore::getInt(counter));
    for (const std::string& panel : GetParam().open) objectAt("MainMenu", panel).setActive(true);

    const bool taken = wardrobe::routeWardrobeReward();

    EXPECT_EQ(taken, !GetParam().credited.empty());
    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
        const int expected = kCounters[i] == GetParam().credited ? before[i] - 1 : before[i];
        EXPECT_EQ(PrefsStore::getInt(kCounters[i]), expected) << kCounters[i];
    }
    EXPECT_EQ(game->log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, WardrobeRewardTest,
    // The studio panel itself is closed in every case: each kind panel's own flag decides.
    ::testing::Values(
        Route{"Shirts", {"ShirtsPanel"}, "shirt0videos"}, Route{"Bottoms", {"BottomsPanel"}, "bottom0videos"},
        Route{"Gloves", {"GlovesPanel"}, "gloves0videos"}, Route{"Caps", {"HatsPanel"}, "cap0videos"},
        Route{"Glasses", {"GlassesPanel"}, "glasses0videos"}, Route{"Shoes", {"ShoesPanel"}, "shoe0videos"},
        // the order decides between open panels
        Route{"ShirtsBeforeBottomsAndShoes", {"ShoesPanel", "BottomsPanel", "ShirtsPanel"}, "shirt0videos"},
        Route{"GlovesBeforeCaps", {"HatsPanel", "GlovesPanel"}, "gloves0videos"},
        Route{"GlassesBeforeShoes", {"ShoesPanel", "GlassesPanel"}, "glasses0videos"},
        // the main screen is not a wardrobe panel
        Route{"MainScreenOnly", {"mainPanel"}, ""}, Route{"NothingOpen", {}, ""}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

using WardrobeRewardNoMenuTest = wardrobetest::WardrobeTest;

TEST_F(WardrobeRewardNoMenuTest, NoLiveMenuTakesNoReward) {
    store->setInt("policy", 1);
    start("Splash");
    EXPECT_FALSE(wardrobe::routeWardrobeReward());
}

}  // namespace
