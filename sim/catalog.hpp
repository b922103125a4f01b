// What a simulated player can own, as the game sells it: the guns of the gun store and
// the items of the six wardrobe kinds, each with its owned key in the save, its gem price
// and where its buttons are. The tables are the game's own (the gun store's and the
// changers'); this file only lists them in one order for the simulation and its report.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace sim {

enum class ItemKind { Gun, Wardrobe };

struct Item {
    ItemKind kind;
    std::string key;        // the owned flag: "gun4", "shirt1", "Gloves0"
    std::string label;      // for tables and charts: "gun 4 AK 47", "shirt 1"
    int price;              // gems; 0 for what is never sold
    std::string videosKey;  // the wardrobe item's video counter; empty for guns
    int index;              // within its gun store or changer
    int wardrobeKind;       // index into wardrobeKinds(); -1 for guns
};

// A wardrobe kind as the costume studio shows it.
struct WardrobeKind {
    const char* changer;     // the changer class, as scripts name it
    const char* kindButton;  // its button in the studio
};

// Guns first (gun store order), then the wardrobe kinds in the studio's order.
const std::vector<Item>& catalog();
std::span<const WardrobeKind> wardrobeKinds();

}  // namespace sim
