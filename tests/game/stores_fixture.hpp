// The main menu of a fresh install for the store and reward-routing tests: the real game
// run through the splash (so the ad services exist) into the menu's first frame, with
// the first run's counters written, and helpers to reach the stores' panels.
#pragma once

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "game/menu/main_menu.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/store_script.hpp"

#include "tests/game/menu_fixture.hpp"

namespace storestest {

class StoresTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        store->setInt("policy", 1);
        start("Splash");
        ASSERT_TRUE(runUntilScene("MainMenu", 10));
        frames(1);
        ASSERT_EQ(engine::PrefsStore::getInt("once"), 1);
    }

    MainMenu& menu() { return *MainMenu::instance; }
    Store_Script& gunStore() { return *menu().storePanel->getComponent<Store_Script>(); }

    // Opens the shop once so its manager publishes itself, then goes back to the main
    // screen; the tab that was open keeps its own flag.
    void visitShop(int tab) {
        menu().OnShopBtnClick(tab);
        frames(1);
        ASSERT_TRUE(Shop_Manager::instance);
        menu().BackFromShop();
    }
};

}  // namespace storestest
