// The shirts panel of the costume studio. The one kind whose video unlock plays the
// click twice (once for the unlock, once in ShowShirt).
//
// Everything it does is the shared wardrobe changer (game/wardrobe/wardrobe_changer.hpp);
// this file holds what is its own: the table of its kind and the names of its item
// array and of its Show and Purchase operations.
#pragma once

#include "game/wardrobe/wardrobe_changer.hpp"

namespace wardrobe {

// Gem price and first-run video count, by item index.
inline constexpr Price kShirtPrices[] = {
    {5, 3},    {10, 5},   {15, 6},   {25, 7},   {40, 10},  {50, 10},   {70, 10},
    {100, 10}, {200, 10}, {400, 10}, {600, 10}, {800, 10}, {1000, 10},
};

inline constexpr ChangerKind kShirtKind{
    .family = &progress::kShirts,
    .currentKey = progress::kCurrentShirt,
    .prices = kShirtPrices,
    .unlockToast = "New Shirt Unlocked Successfully",
    .clickOnVideoUnlock = true,
    .singleLockImage = false,
    .firstCardOnly = false,
};
static_assert(matchesFirstRun(kShirtKind),
              "the price table's first-run column is not what a first run writes");

}  // namespace wardrobe

class ShirtChanger : public wardrobe::WardrobeChanger<ShirtChanger, wardrobe::kShirtKind> {
public:
    Items Shirts;

    void ShowShirt(int num) { show(num); }
    void PurchaseShirt(int num) { purchase(num); }

    static void reflect(engine::TypeBuilder<ShirtChanger>& t) {
        VH_FIELD(t, Shirts);
        reflectShared(t);
        VH_OP(t, ShowShirt);
        VH_OP(t, PurchaseShirt);
    }

private:
    friend WardrobeChanger;
    Items& itemArray() { return Shirts; }
};
