// The reward routing where a script cannot reach: the order of its rows (a player never
// has two of its screens open at once, but the routing must still pick the first open
// one, whatever else is left open behind it), and a reward that lands between two menus.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs_store.hpp"
#include "game/ads/ads_manager.hpp"

#include "tests/game/stores_fixture.hpp"

namespace storestest {
namespace {

using engine::PrefsStore;

// One row of the routing: the object whose own flag opens it, and the one key a
// completed video changes there, with the change (from a first run's values).
struct Row {
    const char* name;
    engine::Ref<engine::Object> (*open)(MainMenu&);
    const char* key;
    int change;
};

// The routing's order: the six wardrobe panels, the main screen, the gun store with a
// locked gun on show, then the shop by its open tab.
const std::array<Row, 9> kRows{{
    {"shirts", [](MainMenu& m) { return m.ShirtsPanel; }, "shirt0videos", -1},
    {"bottoms", [](MainMenu& m) { return m.BottomsPanel; }, "bottom0videos", -1},
    {"gloves", [](MainMenu& m) { return m.GlovesPanel; }, "gloves0videos", -1},
    {"caps", [](MainMenu& m) { return m.HatsPanel; }, "cap0videos", -1},
    {"glasses", [](MainMenu& m) { return m.GlassesPanel; }, "glasses0videos", -1},
    {"shoes", [](MainMenu& m) { return m.ShoesPanel; }, "shoe0videos", -1},
    {"main screen", [](MainMenu& m) { return m.mainPanel; }, "cash", 1000},
    {"gun store", [](MainMenu& m) { return m.storePanel; }, "gun1videos", -1},
    {"shop gem tab", [](MainMenu&) { return Shop_Manager::instance->GemShopPanel; }, "gems", 2},
}};

std::map<std::string, int> watchedKeys() {
    std::map<std::string, int> values;
    for (const Row& row : kRows) values[row.key] = PrefsStore::getInt(row.key);
    return values;
}

using RoutingOrderTest = StoresTest;

// Row r open together with every row after it: only row r's key moves.
TEST_F(RoutingOrderTest, TheFirstOpenRowTakesTheReward) {
    visitShop(stores::kGemTab);
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        SCOPED_TRACE(kRows[r].name);
        for (const Row& row : kRows) row.open(menu())->setActive(false);
        for (std::size_t later = r; later < kRows.size(); ++later) kRows[later].open(menu())->setActive(true);
        // The gun store opens on the current gun, which has no counter; show a locked one.
        gunStore().num = 1;

        const auto before = watchedKeys();
        AdsManager::Instance->OnRewardedVideoComplete();
        const auto after = watchedKeys();
        for (const Row& row : kRows) {
            const int expected =
                before.at(row.key) + (row.key == std::string(kRows[r].key) ? kRows[r].change : 0);
            EXPECT_EQ(after.at(row.key), expected) << row.key;
        }
    }
    EXPECT_EQ(game->log().errorCount(), 0);
}

// The shop's own order: gem tab, cash tab, then the item tab by the last option asked.
TEST_F(RoutingOrderTest, TheShopGrantsByItsFirstOpenTab) {
    visitShop(stores::kItemTab);
    struct Case {
        const char* name;
        bool gem, cash, item;
        int option;
        const char* key;
        int change;
    };
    const Case cases[] = {
        {"every tab", true, true, true, 0, "gems", 2},
        {"cash and items", false, true, true, 0, "cash", 1000},
        {"items, option 0", false, false, true, 0, "grenade", 2},
        {"items, option 1", false, false, true, 1, "health", 1},
        {"items, option -3", false, false, true, -3, "health", 1},
        {"no tab", false, false, false, 0, nullptr, 0},
    };
    const std::vector<std::string> keys{"gems", "cash", "grenade", "health"};
    Shop_Manager& shop = *Shop_Manager::instance;
    menu().mainPanel->setActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shop.GemShopPanel->setActive(c.gem);
        shop.CashShopPanel->setActive(c.cash);
        shop.ItemShopPanel->setActive(c.item);
        menu().indexNum = c.option;
        std::map<std::string, int> before;
        for (const auto& key : keys) before[key] = PrefsStore::getInt(key);
        AdsManager::Instance->OnRewardedVideoComplete();
        for (const auto& key : keys) {
            const int expected = before[key] + (c.key && key == c.key ? c.change : 0);
            EXPECT_EQ(PrefsStore::getInt(key), expected) << key;
        }
    }
    EXPECT_EQ(game->log().errorCount(), 0);
}

// The network's callback is handled in the frame that switches to a new menu scene, after
// the new menu has started and published itself: the reward reaches the new menu.
TEST_F(RoutingOrderTest, ARewardInTheFrameOfANewMenuReachesIt) {
    game->loadScene("MainMenu");
    ASSERT_EQ(platform->primary.earn("rewarded-unit", {"coins", 1}),
              platform::PrimaryNetwork::Outcome::Delivered);
    frames(1);
    ASSERT_TRUE(MainMenu::instance);
    ASSERT_TRUE(menu().mainPanel->activeSelf());
    EXPECT_EQ(PrefsStore::getInt("cash"), 1000);
    EXPECT_EQ(game->log().errorCount(), 0);
}

}  // namespace
}  // namespace storestest
