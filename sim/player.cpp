/*
 * Plays the game a day at a time as a player with given habits would, and reports what each day
 * leaves in the save. playDay sets the calendar, starts the session and hands it to a Day, which
 * goes through menus, studio and missions by way of a Hand; then it reads the save and quits. The
 * save and the campaign flag carry over between days, while a Day lasts for one session. Habits
 * and session seeds draw on one generator, so an added draw changes the rest of the run.
 */
#include "sim/player.hpp"

#include <algorithm>
#include <string>

#include "engine/ref.hpp"
#include "kit/arena.hpp"
#include "kit/player_bot.hpp"
#include "kit/player_character.hpp"

#include "sim/catalog.hpp"
#include "sim/hand.hpp"

namespace sim {

namespace {

// Headless frames, in the menus as in missions.
constexpr double kFrameSeconds = 0.1;
// Where the calendar starts, and the hour each day's session begins.
constexpr engine::LocalDateTime kFirstDay{2030, 1, 1, 18, 0, 0};
// Ads as a phone sees them: requests are filled within a second, every video is watched
// to its end (half a minute) and the ad then closes.
constexpr platform::AutoAds kAds{0.5, 30.0, true};
// A mission the bot has not finished in this long is left from the pause panel.
constexpr double kLongestMission = 600;
// The campaign's levels; past the last one the player turns to the battleground.
constexpr int kLevelCount = 50;
// Each round draws afresh which offers are taken, so a day has at most ten menu videos.
constexpr int kVideoRounds = 2;

// The five rewarded videos of the menus, in the order a player meets them.
enum class Offer { MainScreen, ShopGems, ShopCash, ShopGrenades, ShopHealth };
// MainScreen has to stay first: watchMenuVideos leaves the shop only at its end, so the main
// screen's button is pressed before the shop opens.
constexpr Offer kOffers[] = {Offer::MainScreen, Offer::ShopGems, Offer::ShopCash, Offer::ShopGrenades,
                             Offer::ShopHealth};

// Both are references in Hand's notation: the tab to press first, then the video button on the
// panel it opens.
struct ShopOffer {
    const char* tab;
    const char* button;
};

// Health takes the final return. MainScreen would end there too, but it has no place in the shop,
// and watchMenuVideos deals with it before asking.
ShopOffer shopOffer(Offer offer) {
    switch (offer) {
        case Offer::ShopGems:
            return {"Shop_Manager.GenBtn", "Shop_Manager.GemShopPanel/VideoOffer/WatchVideoButton"};
        case Offer::ShopCash:
            return {"Shop_Manager.CashBtn", "Shop_Manager.CashShopPanel/VideoOffer/WatchVideoButton"};
        case Offer::ShopGrenades:
            return {"Shop_Manager.ItemBtn", "Shop_Manager.ItemShopPanel/GrenadeOffer/WatchVideoButton"};
        case Offer::ShopHealth:
        case Offer::MainScreen:
            break;
    }
    return {"Shop_Manager.ItemBtn", "Shop_Manager.ItemShopPanel/HealthOffer/WatchVideoButton"};
}

// With "Level_Selection.levels" and 3 this gives "Level_Selection.levels[3]", one element of a
// list field.
std::string indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

}  // namespace

// One day's session, from the start of the game to its quit.
class Player::Day {
public:
    Day(Player& player, DayRow& row)
        : p_(player), row_(row), hand_(player.session_, player.clock_, kFrameSeconds) {}

    void play() {
        const Profile& habit = p_.profile_;
        // Varies the day's length by a quarter either way, with uniform() between 0 and 1: a habit
        // of 20 minutes gives 900 to 1500 seconds.
        const double budget = p_.minutesPerDay_ * 60 * (0.75 + 0.5 * p_.random_.uniform());
        const double start = hand_.now();
        // Leaves the row's minutes unset; playDay still reads the balances afterwards.
        if (!enterMenu()) return;
        if (habit.claimsDaily) claimDailyReward();
        for (int round = 0; round < kVideoRounds && habit.videoShare > 0; ++round) watchMenuVideos();
        if (buysNow(ItemKind::Wardrobe) || habit.wardrobeVideos > 0) visitStudio();
        // The budget also covers the time spent in the menus. It is checked only between missions,
        // so one begun just in time is played out and the day may run over.
        while (habit.playsMissions && hand_.now() - start < budget) {
            if (!playMission()) break;
        }
        row_.minutes = (hand_.now() - start) / 60;
    }

private:
    // Both panels are answered only if they show, since a save that already holds the answers may
    // skip them. The frame before each check lets the new scene settle what it displays.
    bool enterMenu() {
        hand_.frames(1);
        if (hand_.shown("splash.privacyPanel")) hand_.click("splash.privacyPanel/AcceptButton");
        if (!hand_.untilScene("MainMenu", 60)) return false;
        hand_.frames(1);
        if (hand_.shown("MainMenu.ProfilePanel")) hand_.click("MainMenu.ProfilePanel/SaveButton");
        hand_.frames(1);
        return true;
    }

    void claimDailyReward() {
        if (!hand_.click("MainMenu.mainPanel/DailyRewardButton")) return;
        hand_.frames(1);
        hand_.click("DailyRewardsView.claimBtn");
        hand_.frames(1);
        hand_.click("MainMenu.DailyRewardPanel/BackButton");
        hand_.frames(1);
    }

    // Presses a watch-video button until a video plays (the first press of a day may only
    // ask the network for one), and watches it to its end.
    bool watchVideo(const std::string& button) {
        // A press that brings up no rewarded ad is followed by a second's wait, long enough for a
        // request to be filled before the next press. After three presses it gives up, and the
        // video is not counted.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!hand_.click(button)) return false;
            hand_.frames(1);
            const auto ad = hand_.session().platform().overlay();
            if (ad && ad->rewarded) {
                hand_.untilNoAd();
                // Gives the game time to act on the finished video before a caller reads the save.
                hand_.frames(2);
                ++row_.videos;
                return true;
            }
            hand_.wait(1.0);
        }
        return false;
    }

    void watchMenuVideos() {
        std::vector<Offer> taken;
        // All choices are drawn before the first press, so a video that fails to play does not
        // alter which offers were picked.
        for (const Offer offer : kOffers) {
            if (p_.random_.chance(p_.profile_.videoShare)) taken.push_back(offer);
        }
        bool inShop = false;
        for (const Offer offer : taken) {
            if (offer == Offer::MainScreen) {
                watchVideo("MainMenu.mainPanel/WatchVideoButton");
                continue;
            }
            // The shop is opened once, for the first offer that needs it. If it does not open, the
            // remaining offers of the round are dropped.
            if (!inShop && !hand_.click("MainMenu.mainPanel/ShopButton")) return;
            inShop = true;
            hand_.frames(1);
            const ShopOffer where = shopOffer(offer);
            hand_.click(where.tab);
            hand_.frames(1);
            watchVideo(where.button);
        }
        if (inShop) {
            hand_.click("MainMenu.ShopPanel/BackButton");
            hand_.frames(1);
        }
    }

    [[nodiscard]] bool owns(const Item& item) const { return hand_.store(item.key.c_str()) == 1; }

    // Items priced 0 cannot be bought with gems, so they are passed over; otherwise a single
    // unowned one would hold back the second choice.
    [[nodiscard]] bool ownsAll(ItemKind kind) const {
        return std::all_of(catalog().begin(), catalog().end(), [&](const Item& item) {
            return item.kind != kind || item.price == 0 || owns(item);
        });
    }

    // What the habit spends gems on now: its first choice, then the other once it owns
    // all of the first.
    [[nodiscard]] bool buysNow(ItemKind kind) const {
        // With Spend::Guns, guns qualify at any time and the wardrobe only once every priced gun
        // is owned. The first kind needs no switching off, as affordable then finds nothing left
        // in it.
        switch (p_.profile_.buysFirst) {
            case Spend::Nothing:
                return false;
            case Spend::Guns:
                return kind == ItemKind::Gun || ownsAll(ItemKind::Gun);
            case Spend::Wardrobe:
                return kind == ItemKind::Wardrobe || ownsAll(ItemKind::Wardrobe);
        }
        return false;
    }

    // The cheapest item of the kind not owned yet, if the balance pays for it.
    [[nodiscard]] const Item* affordable(ItemKind kind) const {
        // If the cheapest item is too dear, so are the others: with 30 gems and items at 40 and 50
        // the result is null. Between equal prices the earlier catalogue entry wins.
        const Item* cheapest = nullptr;
        for (const Item& item : catalog()) {
            if (item.kind != kind || item.price == 0 || owns(item)) continue;
            if (!cheapest || item.price < cheapest->price) cheapest = &item;
        }
        return cheapest && cheapest->price <= hand_.store("gems") ? cheapest : nullptr;
    }

    // Takes wardrobe items only, as a gun's kind of -1 is no valid index. The studio must be open,
    // and the frame lets the chosen kind's buttons appear before one is pressed.
    void openKind(const Item& item) {
        const WardrobeKind& kind = wardrobeKinds()[static_cast<std::size_t>(item.wardrobeKind)];
        hand_.click(std::string("@Canvas/CostumeStudio/KindButtons/") + kind.kindButton);
        hand_.frames(1);
    }

    void visitStudio() {
        if (!hand_.click("MainMenu.mainPanel/StudioButton")) return;
        hand_.wait(1.5);
        if (buysNow(ItemKind::Wardrobe)) {
            while (const Item* item = affordable(ItemKind::Wardrobe)) {
                openKind(*item);
                const WardrobeKind& kind = wardrobeKinds()[static_cast<std::size_t>(item->wardrobeKind)];
                hand_.click(indexed((std::string(kind.changer) + ".Btns").c_str(), item->index));
                hand_.frames(1);
                // A purchase sets the owned flag, so affordable moves on to another item. Without
                // it the same item would come back each time and the loop would not end.
                if (!owns(*item)) break;
            }
        }
        for (int n = 0; n < p_.profile_.wardrobeVideos; ++n) {
            // Takes the unowned item with the lowest counter above 0, so videos finish one item
            // before starting the next: among counters 3, 1 and 2 the item with 1 is chosen. It is
            // looked up again for each video, since the last one may have changed a counter.
            const Item* target = nullptr;
            int fewest = 0;
            for (const Item& item : catalog()) {
                if (item.kind != ItemKind::Wardrobe || owns(item)) continue;
                const int left = hand_.store(item.videosKey.c_str());
                if (left > 0 && (!target || left < fewest)) {
                    target = &item;
                    fewest = left;
                }
            }
            if (!target) break;
            openKind(*target);
            const WardrobeKind& kind = wardrobeKinds()[static_cast<std::size_t>(target->wardrobeKind)];
            if (!watchVideo(indexed((std::string(kind.changer) + ".videoBtns").c_str(), target->index)))
                break;
        }
        hand_.click("@Canvas/CostumeStudio/BackButton");
        hand_.wait(1.5);
    }

    // In the gun store before a mission: buys what the habit buys, and a gun-first player
    // takes its dearest gun along.
    void gunStore() {
        if (buysNow(ItemKind::Gun)) {
            while (const Item* gun = affordable(ItemKind::Gun)) {
                // Selecting comes first, because Buy pays for the gun on show.
                hand_.click(indexed("Store_Script.ButtonImgs", gun->index));
                hand_.click("Store_Script.buyBtn/BuyButton");
                hand_.frames(1);
                if (!owns(*gun)) break;
            }
        }
        // Guns priced 0 count here too, so there is a choice as soon as one gun is owned. Other
        // habits keep whatever gun the store has selected.
        if (p_.profile_.buysFirst == Spend::Guns) {
            const Item* best = nullptr;
            for (const Item& item : catalog()) {
                if (item.kind == ItemKind::Gun && owns(item) && (!best || item.price > best->price))
                    best = &item;
            }
            if (best) hand_.click(indexed("Store_Script.ButtonImgs", best->index));
        }
    }

    // One mission from the play button back to the main menu; false when the game did not
    // get there, which ends the day.
    bool playMission() {
        if (!hand_.click("MainMenu.mainPanel/PlayButton")) return false;
        const int unlocked = hand_.store("levels");
        // Fixed before the fight, since a win may set the flag that it is read from.
        const bool campaign = !p_.campaignDone_;
        // The saved value is used as an index from 0 and capped at the last level: 12 plays
        // levels[12], and 50 plays levels[49].
        const int level = std::min(unlocked, kLevelCount - 1);
        if (campaign) {
            hand_.click("@Canvas/ModeChoice/CampaignButton");
            hand_.frames(1);
            hand_.click(indexed("Level_Selection.levels", level));
            hand_.click("Level_Selection.nextBtn");
        } else {
            hand_.click("@Canvas/ModeChoice/BattlegroundButton");
        }
        hand_.frames(1);
        gunStore();
        // The start button gives way to the offer while a locked gun is on show; the press then
        // fails and the day ends here.
        if (!hand_.click("MainMenu.storePanel/StartButton")) return false;
        if (!hand_.untilScene("GamePlay", 60)) return false;
        hand_.frames(1);
        hand_.click("GamePlay.SkipBtnCanvas/SkipButton");
        hand_.frames(1);
        const bool won = fight();
        if (won) {
            ++row_.won;
            // Winning the last level sends later missions to the battleground. The flag belongs to
            // the player, so it outlasts the day.
            if (campaign && level == kLevelCount - 1) p_.campaignDone_ = true;
        } else {
            // Running out of time counts as a loss, and so does a scene without a player
            // character.
            ++row_.lost;
        }
        hand_.wait(1.0);
        // A click fails on a hidden panel, so the results screens are tried in turn. When neither
        // shows, as after the time limit, the way out leads through the pause panel.
        if (!hand_.click("GamePlay.CompletePanel/HomeButton") &&
            !hand_.click("GamePlay.FailPanel/HomeButton")) {
            hand_.click("GamePlay.GamePlayPanel/PauseButton");
            hand_.frames(1);
            hand_.click("GamePlay.PausePanel/HomeButton");
        }
        if (!hand_.untilScene("MainMenu", 60)) return false;
        hand_.frames(1);
        return true;
    }

    // The kit's bot plays until the mission's results show; says whether it was won.
    bool fight() {
        kit::Arena::setAutonomous(true);
        kit::PlayerCharacter* player = nullptr;
        for (engine::Behaviour* b : hand_.engine().behaviours()) {
            if (auto* found = dynamic_cast<kit::PlayerCharacter*>(b)) player = found;
        }
        if (!player) return false;
        // The character and both panels are held by Ref and tested before use, because the frames
        // run below may destroy them.
        const engine::Ref<kit::PlayerCharacter> playing(player);
        hand_.engine().guarded("PlayerBot", "onEnable", [&] {
            auto& bot = player->object().addComponent<kit::PlayerBot>();
            // Skill 0 gives a share of 0.4, 0.5 gives 0.65 and 1 gives 0.9.
            bot.engageShare = static_cast<float>(0.4 + 0.5 * p_.profile_.botSkill);
            bot.setEnabled(true);
        });
        const engine::Ref<engine::Object> complete(hand_.find("GamePlay.CompletePanel"));
        const engine::Ref<engine::Object> fail(hand_.find("GamePlay.FailPanel"));
        const double until = hand_.now() + kLongestMission;
        const auto over = [&] {
            return (complete && complete->activeInHierarchy()) || (fail && fail->activeInHierarchy());
        };
        while (!over() && hand_.now() < until) hand_.frames(1);
        // Reaching the results is not enough: the complete panel must show and the character must
        // still be alive.
        return complete && complete->activeInHierarchy() && playing && playing->alive;
    }

    Player& p_;
    DayRow& row_;
    Hand hand_;
};

// Minutes of 0 or less mean the profile's own figure. `owned_` has one slot per catalogue item,
// all false, so what the save already holds is reported as reached on the first day played.
Player::Player(frontend::Game game, const Profile& profile, std::uint64_t seed, std::filesystem::path save,
               double minutes)
    : profile_(profile),
      minutesPerDay_(minutes > 0 ? minutes : profile.minutesPerDay),
      random_(seed),
      session_(std::move(game), clock_, std::move(save), engine::SaveDurability::Scratch),
      owned_(catalog().size(), false) {
    session_.setKeepLog(false);
    session_.setAutomaticAds(kAds);
}

Player::~Player() = default;

DayRow Player::playDay() {
    ++day_;
    const engine::LocalSeconds first = engine::toLocalSeconds(kFirstDay);
    // Counts from the first day, not from where the last session stopped: day 3 begins 2 * 86400
    // seconds after it, again at 18:00, however long day 2 ran.
    clock_.setLocalTime(engine::toLocalDateTime(first + static_cast<engine::LocalSeconds>(day_ - 1) * 86400));
    DayRow row;
    row.day = day_;
    // A new seed each day makes the sessions differ, yet all of them follow from the constructor's
    // seed.
    session_.setSeed(random_.next());
    session_.start(std::nullopt);
    Day(*this, row).play();

    engine::SaveStore& store = session_.store();
    row.gems = store.getInt("gems");
    row.cash = store.getInt("cash");
    // The save holds the index of the highest unlocked level, so one is added for a count: 0 gives
    // 1, and 49 or more gives 50.
    row.levels = std::min(store.getInt("levels") + 1, kLevelCount);
    const auto& items = catalog();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (store.getInt(items[i].key) != 1) continue;
        (items[i].kind == ItemKind::Gun ? row.guns : row.wardrobe) += 1;
        // The row counts everything owned so far, while `reached_` gets an entry only on the day
        // an item is first seen owned. `owned_` remembers that between days.
        if (!owned_[i]) {
            owned_[i] = true;
            reached_.push_back({static_cast<int>(i), day_});
        }
    }
    session_.quit();
    return row;
}

}  // namespace sim
