#include "tests/durability/player/player.hpp"

#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill is POSIX, declared here
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/widgets.hpp"
#include "platform/platform.hpp"
#include "game/progress/keys.hpp"
#include "game/stores/shop_offers.hpp"
#include "scenes/build_settings.hpp"
#include "frontend/runner/resolve.hpp"
#include "frontend/script/reference.hpp"

#include "tests/durability/common/ledger.hpp"
#include "tests/durability/player/flush_watch_vfs.hpp"

namespace durability {

namespace {

// The wardrobe's changers, in the order of ledger.cpp's price lists after the guns and
// the vehicle: the owned-key prefix, the changer class and its kind button in the studio.
struct WardrobeKind {
    const char* ownedPrefix;
    const char* changer;
    const char* kindButton;
};
constexpr WardrobeKind kWardrobe[] = {
    {"shirt", "ShirtChanger", "ShirtsButton"}, {"bottom", "BottomChanger", "BottomsButton"},
    {"cap", "CapChanger", "CapsButton"},       {"glasses", "GlassesChanger", "GlassesButton"},
    {"shoe", "ShoesChanger", "ShoesButton"},   {"Gloves", "GlovesChanger", "GlovesButton"},
};

const char* kRewardedUnit = scenes::settings::kRewardedUnitId;

// Packs the shop sells, as buyPack numbers them.
constexpr int kGrenadePack = 0;
constexpr int kHealthPack = 1;
constexpr int kCashPack = 2;

Keys keysOf(const std::vector<std::pair<std::string, engine::SaveValue>>& entries) {
    return {entries.begin(), entries.end()};
}

// The entries that differ between two sorted lists of the same store; keys are never
// deleted, so `after` holds every key of `before`.
std::vector<std::pair<std::string, engine::SaveValue>> changed(
    const std::vector<std::pair<std::string, engine::SaveValue>>& before,
    const std::vector<std::pair<std::string, engine::SaveValue>>& after) {
    std::vector<std::pair<std::string, engine::SaveValue>> out;
    auto b = before.begin();
    for (const auto& entry : after) {
        while (b != before.end() && b->first < entry.first) ++b;
        if (b == before.end() || b->first != entry.first || b->second != entry.second) out.push_back(entry);
    }
    return out;
}

const PriceList& priceList(const std::string& prefix) {
    for (const PriceList& list : priceLists()) {
        if (list.ownedPrefix == prefix) return list;
    }
    throw PlayerError("no price list for \"" + prefix + "\"");
}

}  // namespace

Player::Player(frontend::Session& session, engine::VirtualClock& clock, FlushWatch& watch, int ackFd,
               PlayerOptions options)
    : session_(session), clock_(clock), watch_(watch), ackFd_(ackFd), options_(options), rng_(options.seed) {
    session_.setKeepLog(false);
    session_.setAdCallbackThread(true);
    session_.setSeed(options.seed);
    // Any error at the game's callback boundary, and any line of the save store (a write
    // that failed, a value of the wrong type), means the session is no longer the one the
    // books describe.
    session_.setLogListener([this](const std::string& line) {
        if (gameError_.empty() && (line.starts_with("ERROR") || line.starts_with("SAVE:"))) gameError_ = line;
    });

    engine::SaveStore& store = session_.store();
    sent_ = store.entries();
    frame_ = store.getInt(kFrameKey);
    const std::int32_t runs = store.getInt(kRunsKey) + 1;
    store.setInt(kRunsKey, runs);
    const engine::LocalSeconds start =
        engine::toLocalSeconds(engine::VirtualClock::kDefaultStart) + 2LL * runs * 86400;
    clock_.setLocalTime(engine::toLocalDateTime(start));
    today_ = engine::formatLocalDateTime(engine::toLocalDateTime(start)).substr(0, 10);
    beginStep();
}

// [SECTION] Frames and acknowledgements

void Player::frame() {
    clock_.advance(session_.engine().activeSceneName() == "Splash" ? kSplashFrameSeconds : kFrameSeconds);
    watch_.stage = FlushWatch::kInFrame;
    session_.engine().frame();
    watch_.stage = FlushWatch::kBetweenFrames;
    acknowledge();
}

void Player::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// The next frame's number goes into the save before anything the player does for it, so
// whatever commits next (the frame's flush, or a save a click makes at once) carries it.
void Player::beginStep() {
    ++frame_;
    session_.store().setInt(kFrameKey, frame_);
    stepStartNs_ = monotonicNs();
}

void Player::acknowledge() {
    if (!gameError_.empty())
        throw PlayerError("the game logged \"" + gameError_ + "\" in frame " + std::to_string(frame_));
    Ack ack;
    ack.frame = frame_;
    ack.stepStartNs = stepStartNs_;
    ack.flushBeginNs = watch_.lockedAtNs;
    ack.flushEndNs = watch_.unlockedAtNs;
    // Most steps write nothing but their own number, and a step's writes all reach the file
    // by its end (a write that failed stops the player): when the one row written is the
    // frame number's, the rest of the store is as the last acknowledgement left it.
    const std::vector<std::int64_t> rows = takeRowsWritten();
    if (frameRow_ && rows.size() == 1 && rows[0] == *frameRow_) {
        ack.changes.emplace_back(kFrameKey, frame_);
        const auto at =
            std::lower_bound(sent_.begin(), sent_.end(), std::string(kFrameKey),
                             [](const auto& entry, const std::string& key) { return entry.first < key; });
        if (at == sent_.end() || at->first != kFrameKey)
            throw PlayerError("the frame number is not in the store");
        at->second = frame_;
    } else {
        auto now = session_.store().entries();
        ack.changes = changed(sent_, now);
        if (ack.changes.size() == 1 && ack.changes[0].first == kFrameKey && rows.size() == 1)
            frameRow_ = rows[0];
        // The books need looking at only when the game wrote something.
        if (options_.fault == Fault::None && ack.changes.size() > 1) {
            if (const auto problem = unbalanced(keysOf(now)))
                throw PlayerError("after frame " + std::to_string(frame_) +
                                  " the books do not balance: " + *problem);
        }
        sent_ = std::move(now);
    }
    ack.sentNs = monotonicNs();
    send(encodeAck(ack));
    beginStep();
}

void Player::send(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(ackFd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // The harness has gone: nobody is left to acknowledge to.
        if (n <= 0) _exit(4);
        done += static_cast<std::size_t>(n);
    }
}

// [SECTION] Input

engine::Object& Player::object(const std::string& ref) const {
    auto parsed = script::parseObjectRef(ref);
    if (const auto* error = std::get_if<std::string>(&parsed)) throw PlayerError(ref + ": " + *error);
    return frontend::resolveObject(session_.engine(), std::get<script::ObjectRef>(parsed));
}

void Player::click(const std::string& ref) {
    auto* button = object(ref).getComponent<engine::Button>();
    if (!button) throw PlayerError(ref + " has no button");
    if (!button->click()) throw PlayerError("cannot click " + ref + " in frame " + std::to_string(frame_));
}

bool Player::shown(const std::string& ref) const { return object(ref).activeInHierarchy(); }

bool Player::boolField(const std::string& ref) const {
    auto parsed = script::parseFieldRef(ref);
    if (const auto* error = std::get_if<std::string>(&parsed)) throw PlayerError(ref + ": " + *error);
    const engine::Value v =
        frontend::resolveField(&session_.engine(), std::get<script::FieldRef>(parsed)).get();
    const bool* b = std::get_if<bool>(&v);
    if (!b) throw PlayerError(ref + " is not a boolean");
    return *b;
}

void Player::adEvent(platform::AdEvent event) {
    if (session_.platform().primary.raise(kRewardedUnit, event) !=
        platform::PrimaryNetwork::Outcome::Delivered)
        throw PlayerError("the game has no rewarded ad to answer");
}

int Player::storedInt(const std::string& key) const { return session_.store().getInt(key); }

void Player::framesUntilShown(const std::string& ref, double seconds) {
    for (double waited = 0; !shown(ref); waited += kFrameSeconds) {
        if (waited > seconds)
            throw PlayerError(ref + " did not come within " + std::to_string(seconds) + " s");
        frame();
    }
}

// [SECTION] The session

void Player::play() {
    startGame();
    if (options_.fault != Fault::None) commitFault();
    // Every start is a new day, and the daily reward is the first thing this player takes.
    claimDailyReward();
    for (;;) {
        const int roll = below(100);
        if (roll < 45) {
            earnGems(1 + below(6));
        } else if (roll < 80) {
            if (!buySomething()) earnGems(1 + below(6));
        } else if (roll < 88) {
            frames(1 + below(30));
        } else if (roll < 96) {
            changeQuality();
        } else if (roll < 98) {
            claimDailyReward();
        } else {
            restartInOrder();
            claimDailyReward();
        }
    }
}

void Player::startGame() {
    session_.start(std::nullopt);
    frame();
    if (shown("splash.privacyPanel")) click("splash.privacyPanel/AcceptButton");
    // The splash screen's wait and the load behind its bar.
    for (double waited = 0; session_.engine().activeSceneName() != "MainMenu";
         waited += kSplashFrameSeconds) {
        if (waited > 20) throw PlayerError("the main menu did not come within 20 s of the start");
        frame();
    }
    frame();
    // A new player meets the profile first; half of them give a name.
    if (shown("MainMenu.ProfilePanel")) {
        if (below(2) == 0) {
            object("Profile_Script.Inpt")
                .getComponent<engine::InputField>()
                ->type("Rook " + std::to_string(frame_));
            click("MainMenu.ProfilePanel/SaveButton");
        } else {
            click("MainMenu.ProfilePanel/BackButton");
        }
        frame();
    }
}

// A claim writes the save out at once, through its listeners' saves and the calendar's
// own; the player's count of the claim goes in before the press, so the first of those
// saves carries it together with the rewards.
void Player::claimDailyReward() {
    click("MainMenu.mainPanel/DailyRewardButton");
    frame();
    auto* claim = object("DailyRewardsView.claimBtn").getComponent<engine::Button>();
    if (claim && claim->interactable) {
        engine::SaveStore& store = session_.store();
        store.setInt(kClaimsKey, store.getInt(kClaimsKey) + 1);
        store.setString(kClaimDateKey, today_);
        click("DailyRewardsView.claimBtn");
        if (store.getInt(platform::Calendar::kLastRewardKey) != 1 ||
            !store.getString(platform::Calendar::kLastRewardTimeKey).starts_with(today_))
            throw PlayerError("the daily claim of " + today_ + " was not recorded as day 1");
    }
    frame();
    click("MainMenu.DailyRewardPanel/BackButton");
    frame();
}

void Player::earnGems(int videos) {
    click("MainMenu.mainPanel/ShopButton");
    frame();
    click("Shop_Manager.GenBtn");
    frame();
    for (int v = 0; v < videos; ++v) {
        if (!boolField("AdsManager.isRewardedVideoAdLoaded")) {
            adEvent(platform::AdEvent::Loaded);
            frame();
        }
        click("Shop_Manager.GemShopPanel/VideoOffer/WatchVideoButton");
        frame();
        adEvent(platform::AdEvent::Opened);
        frames(1 + below(5));
        // The count and the network's reward go in before the frame whose network step pays it.
        engine::SaveStore& store = session_.store();
        const int gems = store.getInt(progress::kGems);
        store.setInt(kGemsEarnedKey, store.getInt(kGemsEarnedKey) + stores::kGemTabVideo.amount);
        if (session_.platform().primary.earn(kRewardedUnit, {"coins", 1}) !=
            platform::PrimaryNetwork::Outcome::Delivered)
            throw PlayerError("the rewarded video could not earn its reward");
        frame();
        if (store.getInt(progress::kGems) != gems + stores::kGemTabVideo.amount)
            throw PlayerError("a gem video paid " + std::to_string(store.getInt(progress::kGems) - gems) +
                              " gems in the frame after its reward, not " +
                              std::to_string(stores::kGemTabVideo.amount));
        adEvent(platform::AdEvent::Closed);
        frame();
    }
    click("MainMenu.ShopPanel/BackButton");
    frame();
}

// One thing the gems can pay for, chosen at random among what they can; false when they
// pay for nothing.
bool Player::buySomething() {
    struct Choice {
        int kind;  // -3 pack, -2 vehicle, -1 gun, else the wardrobe kind
        int index;
        int price;
    };
    std::vector<Choice> choices;
    const int gems = storedInt(progress::kGems);
    const auto affordable = [&](const std::string& prefix, int kind) {
        const PriceList& list = priceList(prefix);
        for (std::size_t i = 0; i < list.prices.size(); ++i) {
            const int price = list.prices[i];
            if (price > 0 && price <= gems && storedInt(prefix + std::to_string(i)) == 0)
                choices.push_back({kind, static_cast<int>(i), price});
        }
    };
    affordable("gun", -1);
    affordable("vehicle", -2);
    for (std::size_t k = 0; k < std::size(kWardrobe); ++k)
        affordable(kWardrobe[k].ownedPrefix, static_cast<int>(k));
    if (gems >= stores::kGrenadeOffer.gems) choices.push_back({-3, kGrenadePack, stores::kGrenadeOffer.gems});
    if (gems >= stores::kHealthOffer.gems) choices.push_back({-3, kHealthPack, stores::kHealthOffer.gems});
    if (gems >= stores::kSmallCashOffer.gems)
        choices.push_back({-3, kCashPack, stores::kSmallCashOffer.gems});
    if (choices.empty()) return false;

    const Choice c = choices[static_cast<std::size_t>(below(static_cast<int>(choices.size())))];
    if (c.kind == -3) {
        buyPack(c.index);
    } else if (c.kind == -2) {
        buyVehicle();
    } else if (c.kind == -1) {
        buyGun(c.index, c.price);
    } else {
        buyWardrobeItem(static_cast<std::size_t>(c.kind), c.index, c.price);
    }
    return true;
}

void Player::buyWardrobeItem(std::size_t kind, int index, int price) {
    const WardrobeKind& k = kWardrobe[kind];
    const std::string owned = k.ownedPrefix + std::to_string(index);
    const int gems = storedInt(progress::kGems);
    click("MainMenu.mainPanel/StudioButton");
    frame();
    click(std::string("@Canvas/CostumeStudio/KindButtons/") + k.kindButton);
    frame();
    click(std::string(k.changer) + ".Btns[" + std::to_string(index) + "]");
    if (storedInt(owned) != 1 || storedInt(progress::kGems) != gems - price)
        throw PlayerError("buying " + owned + " for " + std::to_string(price) + " gems with " +
                          std::to_string(gems) + " did not take");
    frame();
    // The studio closes a second after its back button, once the camera is on its way home.
    click("@Canvas/CostumeStudio/BackButton");
    framesUntilShown("MainMenu.mainPanel", 3);
    frame();
}

void Player::buyGun(int gun, int price) {
    const std::string owned = "gun" + std::to_string(gun);
    const int gems = storedInt(progress::kGems);
    click("MainMenu.mainPanel/PlayButton");
    frame();
    click("@Canvas/ModeChoice/BattlegroundButton");
    frame();
    click("Store_Script.ButtonImgs[" + std::to_string(gun) + "]");
    frame();
    click("Store_Script.buyBtn/BuyButton");
    if (storedInt(owned) != 1 || storedInt(progress::kGems) != gems - price)
        throw PlayerError("buying " + owned + " did not take");
    frame();
    click("MainMenu.storePanel/BackButton");
    frame();
}

void Player::buyVehicle() {
    const int gems = storedInt(progress::kGems);
    const int price = priceList("vehicle").prices.at(1);
    click("MainMenu.mainPanel/VehicleButton");
    frame();
    if (!shown("Vehicle_Store.vehicles[1]")) {
        click("@Canvas/VehicleStorePanel/NextButton");
        frame();
    }
    click("Vehicle_Store.buyBtn");
    if (storedInt("vehicle1") != 1 || storedInt(progress::kGems) != gems - price)
        throw PlayerError("buying the vehicle did not take");
    frame();
    click("Vehicle_Store.startBtn");
    frame();
}

void Player::buyPack(int which) {
    const int gems = storedInt(progress::kGems);
    click("MainMenu.mainPanel/ShopButton");
    frame();
    int price = 0;
    if (which == kGrenadePack) {
        click("Shop_Manager.ItemShopPanel/GrenadeOffer/BuyButton");
        price = stores::kGrenadeOffer.gems;
    } else if (which == kHealthPack) {
        click("Shop_Manager.ItemShopPanel/HealthOffer/BuyButton");
        price = stores::kHealthOffer.gems;
    } else {
        click("Shop_Manager.CashBtn");
        frame();
        click("Shop_Manager.CashShopPanel/SmallCashOffer/BuyButton");
        price = stores::kSmallCashOffer.gems;
    }
    if (storedInt(progress::kGems) != gems - price)
        throw PlayerError("buying pack " + std::to_string(which) + " did not take");
    frame();
    click("MainMenu.ShopPanel/BackButton");
    frame();
}

void Player::changeQuality() {
    static constexpr const char* kLevels[] = {"QualityLow", "QualityMedium", "QualityHigh"};
    click("MainMenu.mainPanel/SettingsButton");
    frame();
    click(std::string("@Canvas/SettingsPanel/") + kLevels[below(3)]);
    frame();
    click("@Canvas/SettingsPanel/BackButton");
    frame();
}

// The player quits from the main screen and starts again. The quit writes out in one
// transaction that carries the next frame's number, so it is acknowledged like a frame.
void Player::restartInOrder() {
    watch_.stage = FlushWatch::kRestarting;
    session_.quit();
    session_.store();
    acknowledge();
    watch_.stage = FlushWatch::kBetweenFrames;
    startGame();
}

[[noreturn]] void Player::commitFault() {
    if (options_.fault == Fault::SplitPurchase) {
        earnGems(3);
        // The gems go in one frame and the shirt would have followed in the next.
        engine::SaveStore& store = session_.store();
        store.setInt(progress::kGems, store.getInt(progress::kGems) - priceList("shirt").prices.at(0));
        frame();
    } else {
        frames(5);
        Ack early;
        early.frame = frame_;
        send(encodeAck(early));
    }
    kill(getpid(), SIGKILL);
    for (;;) pause();
}

}  // namespace durability
