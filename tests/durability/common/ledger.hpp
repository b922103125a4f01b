// The books of a save: every gem the player earned is either still in "gems" or paid for
// something the save shows as bought. A purchase writes the balance and what it bought in
// one frame, so a save cut off at any moment still balances; a save that holds half of a
// purchase (the gems gone, the item not there, or the other way round) does not.
//
// What the player of the durability harness does with gems, and so what is counted:
//   earned  gem-tab videos (2 each), counted by the player in "durability.gemsEarned" in
//           the frame the game pays them;
//   spent   guns 1-7, the second vehicle, every wardrobe item (each owned flag at its
//           price), and the shop's packs, recovered from what they grant: 10 grenades, 5
//           health kits, 10000 cash (the small pack; the player never buys the large one,
//           whose cash would not tell the two apart).
// The daily reward is the only other source of cash: the player claims only day 1 (a day
// missed starts the week again), counting each claim in "durability.claims" and its date
// in "durability.claimDate" just before pressing the control. So the calendar's record of
// the last claim must be that date, and "MY_REWARD_KEY" the claims times day 1's amount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/durability/common/protocol.hpp"

namespace durability {

struct Books {
    std::int64_t earned = 0;
    std::int64_t gems = 0;
    std::int64_t spentOnItems = 0;
    std::int64_t spentOnPacks = 0;
    int itemsOwned = 0;  // bought with gems (gun 0 is everyone's and not counted)
    int packs = 0;
    std::int64_t claims = 0;
};

// The figures as the save holds them; unbalanced() says whether they add up.
Books readBooks(const Keys& keys);
Books& operator+=(Books& total, const Books& more);

// Nothing when the save balances; otherwise what is wrong, with the figures.
std::optional<std::string> unbalanced(const Keys& keys);

// Everything sold for gems with an owned flag, for the books and for the player to choose
// what it can afford: the family's owned-key prefix ("gun", "shirt", "Gloves", "vehicle")
// and, by item index, the price (0: not for sale).
struct PriceList {
    std::string ownedPrefix;
    std::vector<int> prices;
};
const std::vector<PriceList>& priceLists();

}  // namespace durability
