/*
 * Rebuilds a save's gem accounts from its keys and checks that they add up. priceLists() collects
 * prices from the game's own tables, readBooks() uses them to turn owned flags and balances into
 * figures, and unbalanced() tests those figures in order and returns the first mismatch as text.
 * Pack purchases have no key of their own here: packsIn() derives them from grenades, health and
 * cash, and both readBooks() and unbalanced() call it, so the two must pass the same bases and
 * grants.
 */
#include "tests/durability/common/ledger.hpp"

#include <span>

#include "platform/calendar.hpp"
#include "game/progress/keys.hpp"
#include "game/stores/shop_offers.hpp"
#include "game/stores/store_script.hpp"
#include "game/stores/vehicle_store.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"

namespace durability {

namespace {

// What a new player's first run writes (progress::writeFirstRunDefaults).
constexpr std::int64_t kFirstRunGrenades = 2;
constexpr std::int64_t kFirstRunHealth = 3;

// A missing key and a key holding text both read as 0. The result is widened to 64 bits so that
// the sums and products of the books are not worked out in 32.
std::int64_t intOf(const Keys& keys, const std::string& key) {
    const auto it = keys.find(key);
    if (it == keys.end()) return 0;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : 0;
}

std::string textOf(const Keys& keys, const std::string& key) {
    const auto it = keys.find(key);
    if (it == keys.end()) return {};
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

// Keeps the order of the price table, because a price's position becomes the number after the
// prefix in the owned key.
PriceList wardrobe(const progress::ItemFamily& family, std::span<const wardrobe::Price> prices) {
    PriceList list{family.ownedPrefix, {}};
    for (const wardrobe::Price& p : prices) list.prices.push_back(p.gems);
    return list;
}

int dayOneCash() { return platform::Calendar().getReward(1).amount; }

// A pack's grant seen in a balance: how many packs, or nothing when the balance is not a
// whole number of grants above its base.
std::optional<std::int64_t> packsIn(std::int64_t balance, std::int64_t base, std::int64_t grant) {
    // With a base of 2 and a grant of 10, a balance of 22 is 20 above the base, so 2 packs; 25
    // leaves a remainder of 3 and 0 lies below the base, so both give nothing. A balance equal to
    // the base gives 0 packs, which is a valid answer and not the same as nothing.
    const std::int64_t extra = balance - base;
    if (extra < 0 || extra % grant != 0) return std::nullopt;
    return extra / grant;
}

}  // namespace

const std::vector<PriceList>& priceLists() {
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // reference.
    static const std::vector<PriceList> lists = [] {
        std::vector<PriceList> out;
        PriceList guns{progress::kGuns.ownedPrefix, {}};
        for (const stores::GunRow& gun : stores::kGuns) guns.prices.push_back(gun.price);
        out.push_back(guns);
        // The first vehicle is priced 0, which keeps it out of the books even when its flag is
        // set; the second is found under "vehicle1".
        out.push_back({"vehicle", {0, stores::kVehiclePrice}});
        out.push_back(wardrobe(progress::kShirts, wardrobe::kShirtPrices));
        out.push_back(wardrobe(progress::kBottoms, wardrobe::kBottomPrices));
        out.push_back(wardrobe(progress::kCaps, wardrobe::kCapPrices));
        out.push_back(wardrobe(progress::kGlasses, wardrobe::kGlassesPrices));
        out.push_back(wardrobe(progress::kShoes, wardrobe::kShoesPrices));
        out.push_back(wardrobe(progress::kGloves, wardrobe::kGlovesPrices));
        return out;
    }();
    return lists;
}

Books readBooks(const Keys& keys) {
    Books b;
    b.earned = intOf(keys, kGemsEarnedKey);
    b.gems = intOf(keys, progress::kGems);
    b.claims = intOf(keys, kClaimsKey);
    for (const PriceList& list : priceLists()) {
        for (std::size_t i = 0; i < list.prices.size(); ++i) {
            // An item counts only when it has a price and its flag is exactly 1.
            if (list.prices[i] > 0 && intOf(keys, list.ownedPrefix + std::to_string(i)) == 1) {
                b.spentOnItems += list.prices[i];
                ++b.itemsOwned;
            }
        }
    }
    const auto grenades =
        packsIn(intOf(keys, progress::kGrenade), kFirstRunGrenades, stores::kGrenadeOffer.grant);
    const auto health = packsIn(intOf(keys, progress::kHealth), kFirstRunHealth, stores::kHealthOffer.grant);
    // Claimed rewards raise the base from which cash packs are counted, so b.claims must already
    // be read by this point.
    const auto cash =
        packsIn(intOf(keys, progress::kCash), b.claims * dayOneCash(), stores::kSmallCashOffer.grant);
    for (const auto& [packs, price] :
         {std::pair{grenades, stores::kGrenadeOffer.gems}, std::pair{health, stores::kHealthOffer.gems},
          std::pair{cash, stores::kSmallCashOffer.gems}}) {
        // A balance that is no whole number of packs adds nothing to the totals and raises no
        // error here; unbalanced() makes the same test again and reports it.
        if (!packs) continue;
        b.packs += static_cast<int>(*packs);
        b.spentOnPacks += *packs * price;
    }
    return b;
}

// Adds field by field, so a new figure in Books needs its own line here or it is lost from totals.
Books& operator+=(Books& total, const Books& more) {
    total.earned += more.earned;
    total.gems += more.gems;
    total.spentOnItems += more.spentOnItems;
    total.spentOnPacks += more.spentOnPacks;
    total.itemsOwned += more.itemsOwned;
    total.packs += more.packs;
    total.claims += more.claims;
    return total;
}

// The balances are tested before the gem equation because readBooks() leaves out packs it cannot
// count; the equation alone would then blame the gems for what is really an odd grenade, health or
// cash balance.
std::optional<std::string> unbalanced(const Keys& keys) {
    const Books b = readBooks(keys);
    const auto figures = [&] {
        return " (gems " + std::to_string(b.gems) + ", earned " + std::to_string(b.earned) + ", items " +
               std::to_string(b.spentOnItems) + " for " + std::to_string(b.itemsOwned) + ", packs " +
               std::to_string(b.spentOnPacks) + " for " + std::to_string(b.packs) + ", claims " +
               std::to_string(b.claims) + ")";
    };
    // Before the first run's defaults there is nothing to buy with and nothing to count.
    if (intOf(keys, progress::kOnce) != 1) {
        if (b.earned != 0 || b.gems != 0 || b.itemsOwned != 0 || b.claims != 0)
            return "gems or purchases in a save whose first run has not finished" + figures();
        return std::nullopt;
    }

    const std::int64_t grenade = intOf(keys, progress::kGrenade);
    const std::int64_t health = intOf(keys, progress::kHealth);
    const std::int64_t cash = intOf(keys, progress::kCash);
    if (!packsIn(grenade, kFirstRunGrenades, stores::kGrenadeOffer.grant))
        return "grenade = " + std::to_string(grenade) + " is not the first run's " +
               std::to_string(kFirstRunGrenades) + " plus whole packs of " +
               std::to_string(stores::kGrenadeOffer.grant) + figures();
    if (!packsIn(health, kFirstRunHealth, stores::kHealthOffer.grant))
        return "health = " + std::to_string(health) + " is not the first run's " +
               std::to_string(kFirstRunHealth) + " plus whole packs of " +
               std::to_string(stores::kHealthOffer.grant) + figures();
    if (!packsIn(cash, b.claims * dayOneCash(), stores::kSmallCashOffer.grant))
        return "cash = " + std::to_string(cash) + " is not " + std::to_string(b.claims) +
               " daily claims of " + std::to_string(dayOneCash()) + " plus whole packs of " +
               std::to_string(stores::kSmallCashOffer.grant) + figures();

    const std::int64_t rewardTotal = intOf(keys, progress::kMyRewardKey);
    // Packs do not enter this total, so it has to match the claims exactly, whereas cash may lie
    // above them by whole packs.
    if (rewardTotal != b.claims * dayOneCash())
        return "MY_REWARD_KEY = " + std::to_string(rewardTotal) + " is not " + std::to_string(b.claims) +
               " daily claims of " + std::to_string(dayOneCash()) + figures();
    if (b.claims > 0) {
        const std::string date = textOf(keys, kClaimDateKey);
        const std::string recorded = textOf(keys, platform::Calendar::kLastRewardTimeKey);
        const std::int64_t day = intOf(keys, platform::Calendar::kLastRewardKey);
        // The record has to begin with the claim's date and may go on after it, for instance with
        // a time. A record shorter than the date simply fails to match. The empty date needs its
        // own test, since an empty prefix would match every record.
        if (day != 1 || recorded.substr(0, date.size()) != date || date.empty())
            return "the reward of the daily claim of " + date +
                   " is in the save but the calendar's record of it is not (LastReward = " +
                   std::to_string(day) + ", LastRewardTime = \"" + recorded +
                   "\"): the next start offers that claim again" + figures();
    }

    if (b.gems < 0) return "a negative gem balance" + figures();
    // Say 10 gems were earned and 6 paid for an item: 4 + 6 + 0 gives 10 and the save balances. If
    // the balance dropped to 4 but the owned flag is not there, the sum is 4 and the save is
    // reported; if the flag is there but the balance is still 10, the sum is 16 and it is reported
    // too.
    if (b.earned != b.gems + b.spentOnItems + b.spentOnPacks)
        return "gems + what they bought = " + std::to_string(b.gems + b.spentOnItems + b.spentOnPacks) +
               ", not the " + std::to_string(b.earned) + " earned" + figures();
    return std::nullopt;
}

}  // namespace durability
