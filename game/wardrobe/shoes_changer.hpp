// The shoes panel of the costume studio. Its keys use the singular: "shoe3",
// "shoe3videos", "currentShoe".
//
// Everything it does is the shared wardrobe changer (game/wardrobe/wardrobe_changer.hpp);
// this file holds what is its own: the table of its kind and the names of its item
// array and of its Show and Purchase operations.
#pragma once

#include "game/wardrobe/wardrobe_changer.hpp"

namespace wardrobe {

// Gem price and first-run video count, by item index.
inline constexpr Price kShoesPrices[] = {
    {5, 3}, {10, 5}, {15, 7}, {25, 10}, {40, 10}, {50, 10}, {70, 10},
};

inline constexpr ChangerKind kShoesKind{
    .family = &progress::kShoes,
    .currentKey = progress::kCurrentShoe,
    .prices = kShoesPrices,
    .unlockToast = "New Shoes Unlocked Successfully",
    .clickOnVideoUnlock = false,
    .singleLockImage = false,
    .firstCardOnly = false,
};
static_assert(matchesFirstRun(kShoesKind),
              "the price table's first-run column is not what a first run writes");

}  // namespace wardrobe

class ShoesChanger : public wardrobe::WardrobeChanger<ShoesChanger, wardrobe::kShoesKind> {
public:
    Items shoes;

    void ShowShoes(int num) { show(num); }
    void PurchaseShoes(int num) { purchase(num); }

    static void reflect(engine::TypeBuilder<ShoesChanger>& t) {
        VH_FIELD(t, shoes);
        reflectShared(t);
        VH_OP(t, ShowShoes);
        VH_OP(t, PurchaseShoes);
    }

private:
    friend WardrobeChanger;
    Items& itemArray() { return shoes; }
};
