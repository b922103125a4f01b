// The gloves panel of the costume studio: one item, sold only at index 0. Unlike the
// other kinds its Btns and videoBtns hold the button widgets themselves, one LockImg
// covers the panel instead of a lock on each card, and its show operation is spelt
// ShowGlobes. Its keys differ in case: the owned flag is "Gloves0", the counter
// "gloves0videos".
//
// Everything it does is the shared wardrobe changer (game/wardrobe/wardrobe_changer.hpp);
// this file holds what is its own: the table of its kind and its names.
#pragma once

#include "game/wardrobe/wardrobe_changer.hpp"

namespace wardrobe {

// Gem price and first-run video count, by item index.
inline constexpr Price kGlovesPrices[] = {
    {200, 5},
};

inline constexpr ChangerKind kGlovesKind{
    .family = &progress::kGloves,
    .currentKey = progress::kCurrentGloves,
    .prices = kGlovesPrices,
    .unlockToast = "New Gloves Unlocked Successfully",
    .clickOnVideoUnlock = false,
    .singleLockImage = true,
    .firstCardOnly = true,
};
static_assert(matchesFirstRun(kGlovesKind),
              "the price table's first-run column is not what a first run writes");

}  // namespace wardrobe

class GlovesChanger : public wardrobe::WardrobeChanger<GlovesChanger, wardrobe::kGlovesKind, engine::Button> {
public:
    Items Gloves;
    engine::Ref<engine::Object> LockImg;

    void ShowGlobes(int num) { show(num); }
    void PurchaseGloves(int num) { purchase(num); }

    static void reflect(engine::TypeBuilder<GlovesChanger>& t) {
        VH_FIELD(t, Gloves);
        reflectShared(t);
        VH_OP(t, ShowGlobes);
        VH_OP(t, PurchaseGloves);
    }

private:
    friend WardrobeChanger;
    Items& itemArray() { return Gloves; }
};
