// The shop panel's tabs: the item tab (grenades and health kits), the cash tab and the
// gem tab. Each tab button's child 0 is its selection mark. The panel opens on the tab
// the main menu asked for (MainMenu.ShopNum) without a click; the tab buttons switch
// with one. The offers themselves are the main menu's handlers (game/stores/
// main_menu_shop.cpp), and the reward routing asks the published instance which tab is
// open when a video completes, so the instance exists only once the shop has opened.
#pragma once

#include "engine/engine.hpp"

namespace stores {

// Tab numbers, as the menu's shop controls and the tab buttons pass them.
inline constexpr int kItemTab = 0;
inline constexpr int kCashTab = 1;
inline constexpr int kGemTab = 2;

}  // namespace stores

class Shop_Manager : public engine::Behaviour {
public:
    engine::Ref<engine::Object> ItemShopPanel;
    engine::Ref<engine::Object> CashShopPanel;
    engine::Ref<engine::Object> GemShopPanel;
    engine::Ref<engine::Object> ItemBtn;
    engine::Ref<engine::Object> CashBtn;
    engine::Ref<engine::Object> GenBtn;
    static inline engine::Ref<Shop_Manager> instance;

    void ShowPanel(int num);
    void HideAll();

    static void reflect(engine::TypeBuilder<Shop_Manager>& t);

protected:
    void onStart() override;
    void onEnable() override;

private:
    void showTab(int num);
};
