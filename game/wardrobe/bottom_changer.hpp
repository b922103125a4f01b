// The bottoms panel of the costume studio.
//
// Everything it does is the shared wardrobe changer (game/wardrobe/wardrobe_changer.hpp);
// this file holds what is its own: the table of its kind and the names of its item
// array and of its Show and Purchase operations.
#pragma once

#include "game/wardrobe/wardrobe_changer.hpp"

namespace wardrobe {

// Gem price and first-run video count, by item index.
inline constexpr Price kBottomPrices[] = {
    {5, 2}, {10, 3}, {15, 4}, {25, 5}, {40, 7}, {50, 9}, {70, 10}, {100, 10}, {200, 10}, {400, 10}, {600, 10},
};

inline constexpr ChangerKind kBottomKind{
    .family = &progress::kBottoms,
    .currentKey = progress::kCurrentBottom,
    .prices = kBottomPrices,
    .unlockToast = "New Bottom Unlocked Successfully",
    .clickOnVideoUnlock = false,
    .singleLockImage = false,
    .firstCardOnly = false,
};
static_assert(matchesFirstRun(kBottomKind),
              "the price table's first-run column is not what a first run writes");

}  // namespace wardrobe

class BottomChanger : public wardrobe::WardrobeChanger<BottomChanger, wardrobe::kBottomKind> {
public:
    Items Bottoms;

    void ShowBottom(int num) { show(num); }
    void PurchaseBottom(int num) { purchase(num); }

    static void reflect(engine::TypeBuilder<BottomChanger>& t) {
        VH_FIELD(t, Bottoms);
        reflectShared(t);
        VH_OP(t, ShowBottom);
        VH_OP(t, PurchaseBottom);
    }

private:
    friend WardrobeChanger;
    Items& itemArray() { return Bottoms; }
};
