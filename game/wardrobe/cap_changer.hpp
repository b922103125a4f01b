// The caps panel of the costume studio (the menu calls it HatsPanel, and the unlock
// toast says "Hat"). Cap 0 needs a single video.
//
// Everything it does is the shared wardrobe changer (game/wardrobe/wardrobe_changer.hpp);
// this file holds what is its own: the table of its kind and the names of its item
// array and of its Show and Purchase operations.
#pragma once

#include "game/wardrobe/wardrobe_changer.hpp"

namespace wardrobe {

// Gem price and first-run video count, by item index.
inline constexpr Price kCapPrices[] = {
    {5, 1},   {10, 2},   {15, 3},   {25, 5},   {40, 7},   {50, 9},
    {70, 10}, {100, 10}, {200, 10}, {400, 10}, {600, 10}, {800, 10},
};

inline constexpr ChangerKind kCapKind{
    .family = &progress::kCaps,
    .currentKey = progress::kCurrentCap,
    .prices = kCapPrices,
    .unlockToast = "New Hat Unlocked Successfully",
    .clickOnVideoUnlock = false,
    .singleLockImage = false,
    .firstCardOnly = false,
};
static_assert(matchesFirstRun(kCapKind), "the price table's first-run column is not what a first run writes");

}  // namespace wardrobe

class CapChanger : public wardrobe::WardrobeChanger<CapChanger, wardrobe::kCapKind> {
public:
    Items caps;

    void ShowCap(int num) { show(num); }
    void PurchaseCap(int num) { purchase(num); }

    static void reflect(engine::TypeBuilder<CapChanger>& t) {
        VH_FIELD(t, caps);
        reflectShared(t);
        VH_OP(t, ShowCap);
        VH_OP(t, PurchaseCap);
    }

private:
    friend WardrobeChanger;
    Items& itemArray() { return caps; }
};
