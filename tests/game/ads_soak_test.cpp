// A soak of the ad networks' callbacks against a player in the menu and in a mission.
// Four network threads deliver, as fast as they can, rewarded-video completions of both
// networks, load failures, opens and closes of the rewarded video and of the Loading
// interstitial, banner loads and the secondary network's show events, while the main
// thread runs frames and walks the screens a player walks (main screen, the shop's tabs,
// the six studio kinds, the vehicle store, the level choice, the gun store, a mission
// and home again), buying with gems and pressing the watch-video buttons on the way.
//
// Two things must hold. ThreadSanitizer reports no race (the tsan preset runs this in
// ctest). And every reward is credited exactly once, to the screen open when it ran: the
// test keeps a ledger of what the save must hold (each reward by where it went, each
// purchase that went through) and holds the save to it after every phase.
//
// The run is cut into phases so that each reward has one known place to go. During a
// phase the main thread leaves the routing's inputs alone (the open panel, the item or
// gun on show, the shop option last asked for) and only buys other things and presses
// watch buttons; once the four threads have delivered their share, one more frame runs
// the last of their jobs and the save is checked. The threads wait while the main thread
// moves to the next screen. Moves that take frames (the studio's delayed close, the
// loading screen, a scene switch) run as phases without rewards, so the networks keep
// calling through them; a reward there would have no single right place.
//
// VORNHELM_SOAK_CALLBACKS sets how many callbacks the threads deliver in all (20000 by
// default, a few seconds under ThreadSanitizer). A long soak:
//   VORNHELM_SOAK_CALLBACKS=1000000 build-tsan/tests/game/game_tests --gtest_filter='AdsSoak.*'
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/prefs_store.hpp"
#include "platform/platform.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/network_ads_manager.hpp"
#include "game/menu/level_selection.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/game_play.hpp"
#include "game/progress/keys.hpp"
#include "game/stores/shop_manager.hpp"
#include "game/stores/shop_offers.hpp"
#include "game/stores/store_script.hpp"
#include "game/stores/vehicle_store.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"
#include "scenes/build_settings.hpp"

#include "tests/game/stores_fixture.hpp"

namespace soaktest {
namespace {

using engine::PrefsStore;
using platform::AdEvent;
using platform::Platform;

constexpr int kThreads = 4;
constexpr long kDefaultCallbacks = 20000;
// A phase with rewards: this many callbacks from the four threads together, of which a
// third are rewards where a balance takes them; a counter takes only what it needs.
constexpr int kPhaseCallbacks = 240;
constexpr int kBalanceRewards = kPhaseCallbacks / 3;
// Videos for an item that needs none any more: the credits must all be refused.
constexpr int kSpentCounterRewards = 6;
// A move between screens: no rewards, this many other callbacks per phase.
constexpr int kMoveCallbacks = 40;
constexpr int kMinFramesPerPhase = 3;
constexpr int kMissionFrames = 30;
constexpr double kFrame = 1.0 / 60;
// Moves wait on game or real seconds (the studio's close, the loading screen).
constexpr double kMoveFrame = 0.1;
constexpr int kMaxMoveFrames = 600;
// A returning player with gems to spend, so purchases start at once.
constexpr int kStartingGems = 1500;

// [SECTION] The network threads

// The secondary network's placements, as the adapter names them.
struct Placements {
    std::string banner, interstitial, rewarded;
};

// One callback raised on the networks' driving side; true when the network had someone
// to deliver it to.
using Call = bool (*)(Platform&, const Placements&);

bool delivered(platform::PrimaryNetwork::Outcome outcome) {
    return outcome == platform::PrimaryNetwork::Outcome::Delivered;
}

bool primaryEvent(Platform& phone, const char* unit, AdEvent event) {
    return delivered(phone.primary.raise(unit, event));
}

// A reward from either network: the primary's earned reward, the secondary's finished video.
const std::array<Call, 2> kRewards{{
    [](Platform& phone, const Placements&) {
        return delivered(phone.primary.earn(scenes::settings::kRewardedUnitId, {"coins", 1}));
    },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.result(p.rewarded, platform::ShowResult::Finished);
    },
}};

// Everything else the networks say. None of it may move a balance.
const std::array<Call, 16> kOthers{{
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kRewardedUnitId, AdEvent::Loaded);
    },
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kRewardedUnitId, AdEvent::Failed);
    },
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kRewardedUnitId, AdEvent::Opened);
    },
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kRewardedUnitId, AdEvent::Closed);
    },
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kLoadingUnitId, AdEvent::Loaded);
    },
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kLoadingUnitId, AdEvent::Opened);
    },
    // Each close makes the service request a new interstitial object.
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kLoadingUnitId, AdEvent::Closed);
    },
    [](Platform& phone, const Placements&) {
        return primaryEvent(phone, scenes::settings::kBannerUnitId, AdEvent::Loaded);
    },
    [](Platform& phone, const Placements& p) { return phone.secondary.bannerLoaded(p.banner); },
    [](Platform& phone, const Placements& p) { return phone.secondary.bannerError(p.banner, "no fill"); },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.showEvent(p.interstitial, platform::ShowEvent::Start);
    },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.showEvent(p.interstitial, platform::ShowEvent::Click);
    },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.showEvent(p.interstitial, platform::ShowEvent::Complete);
    },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.showFailed(p.interstitial, platform::ShowError::NotReady, "not ready");
    },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.result(p.rewarded, platform::ShowResult::Skipped);
    },
    [](Platform& phone, const Placements& p) {
        return phone.secondary.result(p.rewarded, platform::ShowResult::Failed);
    },
}};

// What the threads delivered in one phase.
struct Delivered {
    long rewards = 0;
    long refusedRewards = 0;  // the network had nobody to hand them to
    long others = 0;
    long unansweredOthers = 0;  // e.g. a show event before any show

    Delivered& operator+=(const Delivered& d) {
        rewards += d.rewards;
        refusedRewards += d.refusedRewards;
        others += d.others;
        unansweredOthers += d.unansweredOthers;
        return *this;
    }
};

// Four threads that deliver callbacks a phase at a time. The main thread hands out a
// phase (begin), runs frames until every thread has delivered its share (finished), and
// collects the counts (end); between phases the threads sleep. The only hand-overs are
// the phase number one way and each thread's own done mark the other, so within a phase
// nothing in the test orders one thread's callbacks against another's or against the
// main thread's frames: only the networks' and the engine's own locks may.
class NetworkThreads {
public:
    NetworkThreads(Platform& phone, Placements placements)
        : phone_(phone), placements_(std::move(placements)) {
        for (int t = 0; t < kThreads; ++t) lanes_[t].thread = std::thread([this, t] { run(t); });
    }
    ~NetworkThreads() {
        published_.store(kStop, std::memory_order_release);
        published_.notify_all();
        for (Lane& lane : lanes_) lane.thread.join();
    }
    NetworkThreads(const NetworkThreads&) = delete;
    NetworkThreads& operator=(const NetworkThreads&) = delete;

    void begin(int rewards, int others) {
        ++phase_;
        for (int t = 0; t < kThreads; ++t) {
            lanes_[t].rewards = share(rewards, t);
            lanes_[t].others = share(others, t);
        }
        published_.store(phase_, std::memory_order_release);
        published_.notify_all();
    }
    [[nodiscard]] bool finished() const {
        return std::all_of(lanes_.begin(), lanes_.end(), [this](const Lane& lane) {
            return lane.done.load(std::memory_order_acquire) == phase_;
        });
    }
    [[nodiscard]] Delivered end() const {
        Delivered sum;
        for (const Lane& lane : lanes_) sum += lane.delivered;
        return sum;
    }

private:
    static constexpr int kStop = -1;

    struct Lane {
        std::thread thread;
        int rewards = 0;
        int others = 0;
        Delivered delivered;
        std::atomic<int> done{0};
    };

    static int share(int total, int t) { return total / kThreads + (t < total % kThreads ? 1 : 0); }

    void run(int t) {
        std::minstd_rand random(static_cast<std::minstd_rand::result_type>(t + 1));
        const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        int seen = 0;
        for (;;) {
            published_.wait(seen, std::memory_order_acquire);
            const int current = published_.load(std::memory_order_acquire);
            if (current == kStop) return;
            seen = current;
            Lane& lane = lanes_[t];
            Delivered d;
            int rewards = lane.rewards;
            int others = lane.others;
            while (rewards + others > 0) {
                if (below(rewards + others) < rewards) {
                    --rewards;
                    // One reward in four comes from the secondary network.
                    const Call call = kRewards[below(4) == 0 ? 1 : 0];
                    ++(call(phone_, placements_) ? d.rewards : d.refusedRewards);
                } else {
                    --others;
                    const Call call =
                        kOthers[static_cast<std::size_t>(below(static_cast<int>(kOthers.size())))];
                    ++(call(phone_, placements_) ? d.others : d.unansweredOthers);
                }
            }
            lane.delivered = d;
            lane.done.store(current, std::memory_order_release);
        }
    }

    Platform& phone_;
    const Placements placements_;
    int phase_ = 0;  // the main thread's own count
    std::atomic<int> published_{0};
    std::array<Lane, kThreads> lanes_;
};

// [SECTION] The ledger

const std::array<const progress::ItemFamily*, 7> kFamilies{
    &progress::kGuns,  &progress::kShirts,  &progress::kBottoms, &progress::kCaps,
    &progress::kShoes, &progress::kGlasses, &progress::kGloves,
};

// What the save must hold: every balance, owned flag and video counter as it was when
// the soak began, plus every credit the routing owes and every purchase that went
// through. Which item is worn or chosen is left out: it follows the order of events
// within a phase; the unlocks check it themselves.
class Ledger {
public:
    void open() {
        for (const char* key :
             {progress::kCash, progress::kGems, progress::kGrenade, progress::kHealth, progress::kVehicle1}) {
            watch(key);
        }
        for (const progress::ItemFamily* family : kFamilies) {
            for (int i = 0; i < family->count; ++i) {
                watch(progress::ownedKey(*family, i));
                watch(progress::videosKey(*family, i));
            }
        }
    }
    [[nodiscard]] int operator[](const std::string& key) const { return expected_.at(key); }
    void add(const std::string& key, long delta) { expected_.at(key) += static_cast<int>(delta); }
    void set(const std::string& key, int value) { expected_.at(key) = value; }

    // "gems: the save holds 118, the ledger 120" for every key that disagrees.
    [[nodiscard]] std::string differences() const {
        std::ostringstream out;
        for (const auto& [key, value] : expected_) {
            const int saved = PrefsStore::getInt(key);
            if (saved != value)
                out << "\n  " << key << ": the save holds " << saved << ", the ledger " << value;
        }
        return out.str();
    }

private:
    void watch(const std::string& key) { expected_[key] = PrefsStore::getInt(key); }

    std::map<std::string, int> expected_;
};

// Where the routing must put a phase's rewards: a balance raised by an amount each, an
// item's video counter lowered by one each (its last video unlocks it and makes it the
// worn or chosen one), or nowhere.
struct Target {
    const char* name;
    const char* key = nullptr;
    int amount = 0;
    const progress::ItemFamily* family = nullptr;
    int item = 0;
    const char* chosenKey = nullptr;
};

Target balance(const char* name, const stores::VideoGrant& grant) { return {name, grant.key, grant.amount}; }

Target counter(const char* name, const progress::ItemFamily& family, int item, const char* chosenKey) {
    return {name, nullptr, 0, &family, item, chosenKey};
}

// [SECTION] The studio's kinds, in the routing's order

struct StudioKind {
    const char* name;
    void (MainMenu::*open)();
    const wardrobe::ChangerKind* kind;
    void (*watch)(int item);  // the card's video button
    void (*buy)(int item);    // the card's buy button
};

const std::array<StudioKind, 6> kStudio{{
    {"shirt videos", &MainMenu::OnShirtsBtnClick, &wardrobe::kShirtKind,
     [](int i) { ShirtChanger::instance->OnVideoBtnClick(i); },
     [](int i) { ShirtChanger::instance->PurchaseShirt(i); }},
    {"bottom videos", &MainMenu::OnBottomsBtnClick, &wardrobe::kBottomKind,
     [](int i) { BottomChanger::instance->OnVideoBtnClick(i); },
     [](int i) { BottomChanger::instance->PurchaseBottom(i); }},
    {"gloves videos", &MainMenu::OnGlovesBtnClick, &wardrobe::kGlovesKind,
     [](int i) { GlovesChanger::instance->OnVideoBtnClick(i); },
     [](int i) { GlovesChanger::instance->PurchaseGloves(i); }},
    {"cap videos", &MainMenu::OnCapsBtnClick, &wardrobe::kCapKind,
     [](int i) { CapChanger::instance->OnVideoBtnClick(i); },
     [](int i) { CapChanger::instance->PurchaseCap(i); }},
    {"glasses videos", &MainMenu::OnGlassesBtnClick, &wardrobe::kGlassesKind,
     [](int i) { GlassesChanger::instance->OnVideoBtnClick(i); },
     [](int i) { GlassesChanger::instance->PurchaseGlasses(i); }},
    {"shoe videos", &MainMenu::OnShoesBtnClick, &wardrobe::kShoesKind,
     [](int i) { ShoesChanger::instance->OnVideoBtnClick(i); },
     [](int i) { ShoesChanger::instance->PurchaseShoes(i); }},
}};

// The shop's gem offers with their buy buttons.
struct ShopOffer {
    const stores::GemOffer* offer;
    void (*buy)(MainMenu& menu);
};

const std::array<ShopOffer, 4> kShopOffers{{
    {&stores::kGrenadeOffer, [](MainMenu& m) { m.OnGrenadePurchase(); }},
    {&stores::kHealthOffer, [](MainMenu& m) { m.OnHealthPurchase(); }},
    {&stores::kSmallCashOffer, [](MainMenu& m) { m.OnCashPurchase(0); }},
    {&stores::kLargeCashOffer, [](MainMenu& m) { m.OnCashPurchase(1); }},
}};

// [SECTION] The soak

long callbacksWanted() {
    const char* text = std::getenv("VORNHELM_SOAK_CALLBACKS");
    if (!text || !*text) return kDefaultCallbacks;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end == '\0' && n > 0 ? n : -1;
}

class AdsSoak : public storestest::StoresTest {
protected:
    // The player's whole session: cycles through the screens until the callbacks are spent.
    void soak(long callbacks) {
        left_ = callbacks;
        menu().BackFromProfile();  // the first run opened the profile; the player closes it
        // The settings show the secondary network's interstitial, so its show events have
        // a listener; the adapter's rewarded show gives its finished videos one.
        menu().OnSettingBtnClick();
        menu().BackFromSettings();
        NetworkAdsManager::instance->ShowRewardedAd();
        PrefsStore::setInt(progress::kGems, kStartingGems);
        frames(1);
        ledger_.open();

        const NetworkAdsManager& adapter = *NetworkAdsManager::instance;
        threads_ = std::make_unique<NetworkThreads>(
            *platform, Placements{adapter._BannerId, adapter._InterstitialId, adapter._RewardedUnitId});
        while (left_ > 0 && !broken_) cycle();
        threads_.reset();
        if (broken_) return;
        frames(1);
        check("the end");
    }

    void cycle() {
        phase(balance("main screen", stores::kMainScreenVideo), kBalanceRewards,
              [this](int) { menu().WatchVideoReward(0); });
        shop();
        studio();
        vehicleStore();
        gunStoreAndMission();
    }

    void shop() {
        menu().OnShopBtnClick(stores::kGemTab);
        move("opening the shop", [] { return static_cast<bool>(Shop_Manager::instance); });
        if (broken_) return;
        phase(balance("shop gem tab", stores::kGemTabVideo), kBalanceRewards, shopping(0));
        Shop_Manager::instance->ShowPanel(stores::kCashTab);
        phase(balance("shop cash tab", stores::kCashTabVideo), kBalanceRewards, shopping(0));
        Shop_Manager::instance->ShowPanel(stores::kItemTab);
        menu().WatchVideoReward(stores::kGrenadeOption);
        phase(balance("shop grenades", stores::kGrenadeVideo), kBalanceRewards,
              shopping(stores::kGrenadeOption));
        menu().WatchVideoReward(1);
        phase(balance("shop health kits", stores::kHealthVideo), kBalanceRewards, shopping(1));
        menu().BackFromShop();
    }

    // Between frames in the shop: the watch button of the option on show, then a purchase.
    std::function<void(int)> shopping(int option) {
        return [this, option](int frame) {
            if (frame % 2 == 0) {
                menu().WatchVideoReward(option);
                return;
            }
            const ShopOffer& shelf = kShopOffers[static_cast<std::size_t>(shopRound_++) % kShopOffers.size()];
            const stores::GemOffer& offer = *shelf.offer;
            const bool paid = PrefsStore::getInt(progress::kGems) >= offer.gems;
            shelf.buy(menu());
            if (paid) bought(offer.gems, offer.key, offer.grant);
        };
    }

    void studio() {
        menu().OnCostumeButtonClick();
        for (const StudioKind& kind : kStudio) {
            if (broken_) return;
            (menu().*kind.open)();
            const progress::ItemFamily& family = *kind.kind->family;
            const int item = nextItem(family, 0);
            // The purchase comes before the phase's first frame, so before any of its videos.
            buyInStudio(kind, item);
            kind.watch(item);
            phase(counter(kind.name, family, item, kind.kind->currentKey),
                  videosFor(ledger_[progress::videosKey(family, item)]),
                  [&kind, item](int) { kind.watch(item); });
        }
        menu().BackFromCostumeSelection();
        move("leaving the studio", [this] { return menu().mainPanel->activeSelf(); });
    }

    // The cheapest other item not owned yet; its buy button refuses when gems are short.
    void buyInStudio(const StudioKind& kind, int target) {
        const progress::ItemFamily& family = *kind.kind->family;
        int cheapest = -1;
        for (int i = 0; i < static_cast<int>(kind.kind->prices.size()); ++i) {
            if (i == target || ledger_[progress::ownedKey(family, i)] != 0) continue;
            if (cheapest < 0 || kind.kind->prices[static_cast<std::size_t>(i)].gems <
                                    kind.kind->prices[static_cast<std::size_t>(cheapest)].gems) {
                cheapest = i;
            }
        }
        if (cheapest < 0) return;
        const int price = kind.kind->prices[static_cast<std::size_t>(cheapest)].gems;
        const bool paid = PrefsStore::getInt(progress::kGems) >= price;
        kind.buy(cheapest);
        if (paid) boughtItem(price, progress::ownedKey(family, cheapest));
    }

    void vehicleStore() {
        if (broken_) return;
        menu().OnVehicleButtonClick();
        Vehicle_Store& store = *menu().Vehicle_Selection_Panel->getComponent<Vehicle_Store>();
        store.onNext();
        // The buy button shows only while the locked vehicle is on show.
        if (store.buyBtn->activeSelf()) {
            const bool paid = PrefsStore::getInt(progress::kGems) >= stores::kVehiclePrice;
            store.onPurchase();
            if (paid) boughtItem(stores::kVehiclePrice, progress::kVehicle1);
        }
        move("in the vehicle store", [] { return true; });
        menu().BackFromVehicleStore();
    }

    void gunStoreAndMission() {
        if (broken_) return;
        menu().SelectMode1();
        move("choosing a level", [] { return static_cast<bool>(Level_Selection::instance); });
        if (broken_) return;
        menu().SelectLevel(0);
        menu().OnLevelNextBtnClick();
        Store_Script& store = gunStore();
        const int gun = nextItem(progress::kGuns, 1);
        buyGun(store, gun);
        store.Select_Gun(gun);
        store.OnVideoBtnClick();
        phase(counter("gun videos", progress::kGuns, gun, progress::kCurrentGun),
              videosFor(ledger_[progress::videosKey(progress::kGuns, gun)]),
              [&store](int) { store.OnVideoBtnClick(); });

        menu().OnStorePlayBtnClick();
        move("loading the mission", [this] {
            return game->activeSceneName() == "GamePlay" && static_cast<bool>(GamePlay::instance);
        });
        if (broken_) return;
        GamePlay::instance->FinishCutScene();  // the skip button
        ++missions_;
        // Outside the menu a reward goes nowhere.
        phase({"mission"}, kBalanceRewards, {}, kMissionFrames);
        if (broken_) return;
        GamePlay::instance->OnHome();
        move("back to the menu", [this] {
            return game->activeSceneName() == "MainMenu" && static_cast<bool>(MainMenu::instance) &&
                   menu().mainPanel->activeSelf();
        });
    }

    // The cheapest other locked gun, bought if the gems cover it.
    void buyGun(Store_Script& store, int target) {
        int cheapest = -1;
        for (int k = 1; k < progress::kGuns.count; ++k) {
            if (k == target || ledger_[progress::ownedKey(progress::kGuns, k)] != 0) continue;
            if (cheapest < 0 || stores::kGuns[static_cast<std::size_t>(k)].price <
                                    stores::kGuns[static_cast<std::size_t>(cheapest)].price) {
                cheapest = k;
            }
        }
        if (cheapest < 0) return;
        store.Select_Gun(cheapest);
        const int price = stores::kGuns[static_cast<std::size_t>(cheapest)].price;
        const bool paid = PrefsStore::getInt(progress::kGems) >= price;
        store.onPurchase();
        if (paid) boughtItem(price, progress::ownedKey(progress::kGuns, cheapest));
    }

    // The first locked item that still needs videos; else any item that does; else the
    // first, whose counter is spent.
    int nextItem(const progress::ItemFamily& family, int first) const {
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = first; i < family.count; ++i) {
                const bool locked = ledger_[progress::ownedKey(family, i)] == 0;
                if ((pass == 1 || locked) && ledger_[progress::videosKey(family, i)] > 0) return i;
            }
        }
        return first;
    }

    // Every other counter phase stops one video short, so a doubled reward shows as an
    // early unlock; the others finish the item.
    int videosFor(int needed) {
        if (needed == 0) return kSpentCounterRewards;
        shortOfOne_ = !shortOfOne_;
        return shortOfOne_ && needed > 1 ? needed - 1 : needed;
    }

    // A purchase that went through: the price out of the gems, the grant in.
    void bought(int gems, const std::string& key, int grant) {
        ledger_.add(progress::kGems, -gems);
        ledger_.add(key, grant);
        ++purchases_;
    }
    void boughtItem(int gems, const std::string& ownedKey) {
        ledger_.add(progress::kGems, -gems);
        ledger_.set(ownedKey, 1);
        ++purchases_;
    }

    // [SECTION] Phases

    // The threads deliver `rewards` rewards among kPhaseCallbacks callbacks while the main
    // thread runs frames, calling `play` (with the frame's number) before each; the rewards
    // must all reach `target`.
    void phase(const Target& target, int rewards, const std::function<void(int)>& play,
               int minFrames = kMinFramesPerPhase) {
        if (broken_) return;
        const int take = static_cast<int>(std::min<long>(left_, kPhaseCallbacks));
        rewards = std::min(rewards, take);
        left_ -= take;
        threads_->begin(rewards, take - rewards);
        int n = 0;
        while (n < minFrames || !threads_->finished()) {
            if (play) play(n);
            frames(1, kFrame);
            ++n;
        }
        frames(1, kFrame);  // the jobs of the last callbacks
        framesRun_ += n + 1;
        const Delivered d = threads_->end();
        delivered_ += d;
        credit(target, d.rewards);
        check(target.name);
    }

    // A move that takes frames: phases without rewards until `arrived` (at least one).
    void move(const char* name, const std::function<bool()>& arrived) {
        int n = 0;
        do {
            if (broken_) return;
            if (n > kMaxMoveFrames) {
                ADD_FAILURE() << name << ": still not there after " << n << " frames";
                broken_ = true;
                return;
            }
            const int take = static_cast<int>(std::min<long>(left_, kMoveCallbacks));
            left_ -= take;
            threads_->begin(0, take);
            do {
                frames(1, kMoveFrame);
                ++n;
            } while (!threads_->finished());
            delivered_ += threads_->end();
            check(name);
        } while (!arrived());
        framesRun_ += n;
    }

    void credit(const Target& target, long rewards) {
        rewardsTo_[target.name] += rewards;
        if (target.key) ledger_.add(target.key, target.amount * rewards);
        if (!target.family) return;
        const std::string videos = progress::videosKey(*target.family, target.item);
        const int before = ledger_[videos];
        const int after = static_cast<int>(std::max<long>(0, before - rewards));
        ledger_.set(videos, after);
        if (before > 0 && after == 0) {
            ledger_.set(progress::ownedKey(*target.family, target.item), 1);
            ++unlocks_;
            EXPECT_EQ(PrefsStore::getInt(target.chosenKey), target.item)
                << target.name << ": item " << target.item << " unlocked but not the worn or chosen one";
        }
    }

    void check(const std::string& where) {
        ++phases_;
        const std::string off = ledger_.differences();
        if (!off.empty()) {
            ADD_FAILURE() << "phase " << phases_ << " (" << where << "), after " << delivered_.rewards
                          << " rewards in all:" << off;
            broken_ = true;
        }
        if (game->log().errorCount() != 0) {
            std::string first;
            for (const std::string& line : game->log().lines()) {
                if (line.rfind("ERROR", 0) == 0) {
                    first = line;
                    break;
                }
            }
            ADD_FAILURE() << "phase " << phases_ << " (" << where << "): " << game->log().errorCount()
                          << " logged errors, the first: " << first;
            broken_ = true;
        }
    }

    Ledger ledger_;
    std::unique_ptr<NetworkThreads> threads_;
    long left_ = 0;
    bool broken_ = false;
    bool shortOfOne_ = false;
    int shopRound_ = 0;
    Delivered delivered_;
    std::map<std::string, long> rewardsTo_;
    long framesRun_ = 0;
    int phases_ = 0;
    int purchases_ = 0;
    int unlocks_ = 0;
    int missions_ = 0;
};

TEST_F(AdsSoak, FourNetworkThreadsWhileThePlayerShopsAndPlays) {
    const long callbacks = callbacksWanted();
    ASSERT_GT(callbacks, 0) << "VORNHELM_SOAK_CALLBACKS must be a positive whole number";
    const auto started = std::chrono::steady_clock::now();
    soak(callbacks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_EQ(delivered_.refusedRewards, 0) << "every reward must have had a rewarded video to come from";
    const long sent =
        delivered_.rewards + delivered_.refusedRewards + delivered_.others + delivered_.unansweredOthers;
    if (!broken_) {
        EXPECT_EQ(sent, callbacks) << "the threads must deliver every callback asked for";
    }

    std::ostringstream by;
    for (const auto& [name, n] : rewardsTo_) by << (by.tellp() > 0 ? ", " : "") << name << " " << n;
    std::cout << "[ soak     ] " << sent << " callbacks from " << kThreads << " threads in " << seconds
              << " s: " << delivered_.rewards << " rewards (" << by.str() << "), " << delivered_.others
              << " other callbacks answered, " << delivered_.unansweredOthers << " with nobody to answer; "
              << framesRun_ << " frames, " << phases_ << " phases, " << purchases_ << " purchases, "
              << unlocks_ << " unlocks, " << missions_ << " missions\n";
}

}  // namespace
}  // namespace soaktest
