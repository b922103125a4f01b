// The main menu's shop handlers and its rewarded-video entry: opening and leaving the
// shop, the three gem purchases, the watch-video buttons of the main screen and the
// shop, and the shop's share of the reward routing. They are MainMenu's (declared in
// game/menu/main_menu.hpp) and live here, beside the shop they serve.
#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/show_toast.hpp"
#include "game/menu/main_menu.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/shop_offers.hpp"
#include "game/util/clamped_add.hpp"

using engine::PrefsStore;

namespace {

// A balance stops at the top of the store's 32-bit range instead of wrapping negative.
void add(const char* key, int amount) {
    PrefsStore::setInt(key, util::clampedAdd(PrefsStore::getInt(key), amount));
}

// A video's grant, told to the displays as a reward.
void grant(engine::Engine& engine, const stores::VideoGrant& grant) {
    add(grant.key, grant.amount);
    kit::raiseFact(engine, kit::FactKind::RewardCredited, static_cast<float>(grant.amount), grant.key);
}

// Silent either way: the counters on screen follow the store by themselves.
void buy(engine::Engine& engine, const stores::GemOffer& offer) {
    const int gems = PrefsStore::getInt(progress::kGems);
    if (gems < offer.gems) return;
    PrefsStore::setInt(progress::kGems, gems - offer.gems);
    kit::raiseFact(engine, kit::FactKind::PurchaseMade, static_cast<float>(offer.gems), progress::kGems);
    add(offer.key, offer.grant);
}

}  // namespace

// [SECTION] Opening and leaving the shop

// Activating the panel enables Shop_Manager, which opens the tab in ShopNum.
void MainMenu::OnShopBtnClick(int num) {
    FadeOut();
    Player->setActive(false);
    ClickBtnSound();
    ShopNum = num;
    HidePanels();
    ShopPanel->setActive(true);
    CostumePlayer->setActive(false);
}

void MainMenu::BackFromShop() {
    ClickBtnSound();
    HidePanels();
    mainPanel->setActive(true);
    Player->setActive(true);
}

// [SECTION] Spending gems

void MainMenu::OnGrenadePurchase() { buy(engine(), stores::kGrenadeOffer); }

void MainMenu::OnHealthPurchase() { buy(engine(), stores::kHealthOffer); }

// Option 0 is the small pack; every other option the large one.
void MainMenu::OnCashPurchase(int num) {
    buy(engine(), num == 0 ? stores::kSmallCashOffer : stores::kLargeCashOffer);
}

// [SECTION] Rewarded videos

// The video carries no reward: the routing decides on the screen open when it completes.
void MainMenu::WatchVideoReward(int num) {
    ClickBtnSound();
    indexNum = num;
    AdsManager::Instance->ShowRewardedVideoAd();
}

// The shop's grant, by the tab open now. Before the shop has first opened there is no
// published Shop_Manager and no tab to grant for: the reward is dropped.
void MainMenu::RewardForMobile() {
    const Shop_Manager* shop = Shop_Manager::instance.get();
    if (!shop) return;
    if (shop->GemShopPanel->activeSelf()) {
        grant(engine(), stores::kGemTabVideo);
        ShowToast::showToastMessage(stores::kGemTabVideo.toast);
    } else if (shop->CashShopPanel->activeSelf()) {
        grant(engine(), stores::kCashTabVideo);
        ShowToast::showToastMessage(stores::kCashTabVideo.toast);
    } else if (shop->ItemShopPanel->activeSelf() && indexNum != stores::kGrenadeOption) {
        ShowToast::showToastMessage(stores::kHealthVideo.toast);
        grant(engine(), stores::kHealthVideo);
    } else if (shop->ItemShopPanel->activeSelf()) {
        ShowToast::showToastMessage(stores::kGrenadeVideo.toast);
        grant(engine(), stores::kGrenadeVideo);
    }
}
