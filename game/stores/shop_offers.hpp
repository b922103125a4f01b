// What the shop sells for gems and what a completed rewarded video grants in the main
// menu, in one place so a balance change is one line. The main menu's shop handlers
// (game/stores/main_menu_shop.cpp) and the reward routing (AdsManager) read them.
#pragma once

#include "game/progress/keys.hpp"

namespace stores {

// A purchase happens only when "gems" is at least the cost; then the cost goes and the
// grant is added to the key.
struct GemOffer {
    const char* key;
    int gems;
    int grant;
};

// In the shop's order: the item tab, then the cash tab (OnCashPurchase(0), then any
// other option).
inline constexpr GemOffer kGrenadeOffer{progress::kGrenade, 50, 10};
inline constexpr GemOffer kHealthOffer{progress::kHealth, 100, 5};
inline constexpr GemOffer kSmallCashOffer{progress::kCash, 20, 10000};
inline constexpr GemOffer kLargeCashOffer{progress::kCash, 70, 50000};

// A video's grant: the key raised, by how much, and the toast that says so.
struct VideoGrant {
    const char* key;
    int amount;
    const char* toast;
};

// The main screen's video, then the shop's by open tab: gem tab, cash tab, item tab for
// a health kit (any option but 0), item tab for grenades (option 0).
inline constexpr VideoGrant kMainScreenVideo{progress::kCash, 1000, "1000 Cash Received"};
inline constexpr VideoGrant kGemTabVideo{progress::kGems, 2, "2 Gems Received"};
inline constexpr VideoGrant kCashTabVideo{progress::kCash, 1000, "1000 Cash Received"};
inline constexpr VideoGrant kHealthVideo{progress::kHealth, 1, "1 Health Kit Received"};
inline constexpr VideoGrant kGrenadeVideo{progress::kGrenade, 2, "2 Grenades Received"};

// The item tab's option that means grenades; every other option means a health kit.
inline constexpr int kGrenadeOption = 0;

}  // namespace stores
