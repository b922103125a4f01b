// The glasses panel of the costume studio: four items on their own price list.
//
// Everything it does is the shared wardrobe changer (game/wardrobe/wardrobe_changer.hpp);
// this file holds what is its own: the table of its kind and the names of its item
// array and of its Show and Purchase operations.
#pragma once

#include "game/wardrobe/wardrobe_changer.hpp"

namespace wardrobe {

// Gem price and first-run video count, by item index.
inline constexpr Price kGlassesPrices[] = {
    {30, 3},
    {70, 5},
    {150, 7},
    {300, 10},
};

inline constexpr ChangerKind kGlassesKind{
    .family = &progress::kGlasses,
    .currentKey = progress::kCurrentGlasses,
    .prices = kGlassesPrices,
    .unlockToast = "New Glasses Unlocked Successfully",
    .clickOnVideoUnlock = false,
    .singleLockImage = false,
    .firstCardOnly = false,
};
static_assert(matchesFirstRun(kGlassesKind),
              "the price table's first-run column is not what a first run writes");

}  // namespace wardrobe

class GlassesChanger : public wardrobe::WardrobeChanger<GlassesChanger, wardrobe::kGlassesKind> {
public:
    Items glasses;

    void ShowGlasses(int num) { show(num); }
    void PurchaseGlasses(int num) { purchase(num); }

    static void reflect(engine::TypeBuilder<GlassesChanger>& t) {
        VH_FIELD(t, glasses);
        reflectShared(t);
        VH_OP(t, ShowGlasses);
        VH_OP(t, PurchaseGlasses);
    }

private:
    friend WardrobeChanger;
    Items& itemArray() { return glasses; }
};
