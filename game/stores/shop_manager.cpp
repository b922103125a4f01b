/*
 * Switches the shop's tabs by closing everything and then opening one panel with its button's
 * mark. Both the panel's opening and a tab press take this path, and only the press adds a click.
 */
#include "game/stores/shop_manager.hpp"

#include "game/menu/main_menu.hpp"

void Shop_Manager::reflect(engine::TypeBuilder<Shop_Manager>& t) {
    VH_FIELD(t, ItemShopPanel);
    VH_FIELD(t, CashShopPanel);
    VH_FIELD(t, GemShopPanel);
    VH_FIELD(t, ItemBtn);
    VH_FIELD(t, CashBtn);
    VH_FIELD(t, GenBtn);
    VH_INSTANCE(t, instance);
    VH_OP(t, ShowPanel);
    VH_OP(t, HideAll);
}

void Shop_Manager::onStart() { instance = this; }

// Opening the shop is not a tab press: no click.
void Shop_Manager::onEnable() {
    // Clears the tab left open by the last visit. ShopNum must be set before the panel is
    // activated, because it is read here.
    HideAll();
    showTab(MainMenu::instance->ShopNum);
}

void Shop_Manager::ShowPanel(int num) {
    MainMenu::instance->ClickBtnSound();
    // Has to come before showTab, which only turns things on; otherwise the previous tab would
    // stay open beside the new one.
    HideAll();
    showTab(num);
}

// Any other number leaves every tab closed.
void Shop_Manager::showTab(int num) {
    if (num == stores::kItemTab) {
        ItemShopPanel->setActive(true);
        ItemBtn->child(0).setActive(true);
    } else if (num == stores::kCashTab) {
        CashShopPanel->setActive(true);
        CashBtn->child(0).setActive(true);
    } else if (num == stores::kGemTab) {
        GemShopPanel->setActive(true);
        GenBtn->child(0).setActive(true);
    }
}

void Shop_Manager::HideAll() {
    ItemShopPanel->setActive(false);
    CashShopPanel->setActive(false);
    GemShopPanel->setActive(false);
    ItemBtn->child(0).setActive(false);
    CashBtn->child(0).setActive(false);
    GenBtn->child(0).setActive(false);
}
