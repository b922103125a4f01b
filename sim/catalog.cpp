/*
 * Flattens the game's gun table and its six wardrobe tables into one list, built on the first call
 * and constant from then on. Callers may therefore keep pointers to items and use list positions
 * as identities. The row of a wardrobe kind in the private table is also its index in the span
 * handed out.
 */
#include "sim/catalog.hpp"

#include <array>

#include "game/progress/keys.hpp"
#include "game/stores/store_script.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"

namespace sim {

namespace {

// Joins what callers see of a kind with the price table and the label word needed only here.
struct KindRow {
    WardrobeKind kind;
    const wardrobe::ChangerKind* table;
    const char* label;
};

// Row order is the numbering of the kinds, so reordering rows renumbers them.
const std::array<KindRow, 6> kKinds{{
    {{"ShirtChanger", "ShirtsButton"}, &wardrobe::kShirtKind, "shirt"},
    {{"BottomChanger", "BottomsButton"}, &wardrobe::kBottomKind, "bottom"},
    {{"CapChanger", "CapsButton"}, &wardrobe::kCapKind, "cap"},
    {{"GlassesChanger", "GlassesButton"}, &wardrobe::kGlassesKind, "glasses"},
    {{"ShoesChanger", "ShoesButton"}, &wardrobe::kShoesKind, "shoe"},
    {{"GlovesChanger", "GlovesButton"}, &wardrobe::kGlovesKind, "gloves"},
}};

// Copied out so that a span can cover them; must stay below kKinds, from which it is initialized.
const std::array<WardrobeKind, 6> kWardrobeKinds{kKinds[0].kind, kKinds[1].kind, kKinds[2].kind,
                                                 kKinds[3].kind, kKinds[4].kind, kKinds[5].kind};

std::vector<Item> makeCatalog() {
    std::vector<Item> items;
    for (int i = 0; i < static_cast<int>(stores::kGuns.size()); ++i) {
        const auto& gun = stores::kGuns[static_cast<std::size_t>(i)];
        items.push_back({ItemKind::Gun, progress::ownedKey(progress::kGuns, i),
                         "gun " + std::to_string(i) + " " + gun.name, gun.price, "", i, -1});
    }
    for (int k = 0; k < static_cast<int>(kKinds.size()); ++k) {
        const KindRow& row = kKinds[static_cast<std::size_t>(k)];
        const auto& prices = row.table->prices;
        for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
            // Shirt 1, for example, gets index 1 and wardrobeKind 0.
            items.push_back({ItemKind::Wardrobe, progress::ownedKey(*row.table->family, i),
                             std::string(row.label) + " " + std::to_string(i),
                             prices[static_cast<std::size_t>(i)].gems,
                             progress::videosKey(*row.table->family, i), i, k});
        }
    }
    return items;
}

}  // namespace

const std::vector<Item>& catalog() {
    static const std::vector<Item> items = makeCatalog();
    return items;
}

std::span<const WardrobeKind> wardrobeKinds() { return kWardrobeKinds; }

}  // namespace sim
