// The primary network stand-in: the call lines, event delivery to the newest object of
// a unit, and the automatic mode's fills and overlays.
#include "platform/primary_network.hpp"

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::AdEvent;
using platform::PrimaryNetwork;
using ::testing::ElementsAre;

// Each test gets its own call log, callback thread and network, and moves time by hand. The
// network takes the log and the callback thread in its constructor, so both are declared before
// it: members are built in order of declaration and destroyed in reverse.
class PrimaryNetworkTest : public ::testing::Test {
protected:
    platform::CallLog calls;
    platform::CallbackThread callbacks;
    PrimaryNetwork network{calls, callbacks};
    double now = 0;

    // The clock lambda reads the fixture's own time at each call, so a later change of it is seen
    // without setting the clock again. Tests that skip this helper deliver events themselves
    // through raise and earn.
    void automatic(platform::AutoAds mode) {
        network.setClock([this] { return now; });
        network.setAutomatic(mode);
    }
    // Time is set before the tick, so the tick handles what has fallen due by t. Moving the time
    // alone would deliver nothing.
    void at(double t) {
        now = t;
        network.tick();
    }
};

TEST_F(PrimaryNetworkTest, EveryCallOfTheGameIsOneLine) {
    network.initialize(nullptr);
    auto banner = network.createBanner("b", platform::kStandardBanner, platform::BannerPosition::Top);
    auto rect =
        network.createBanner("r", platform::AdSize::custom(240, 200), platform::BannerPosition::BottomRight);
    banner->loadAd({});
    banner->hide();
    banner->destroy();
    auto interstitial = network.createInterstitial("i");
    interstitial->loadAd({});
    interstitial->show();
    auto rewarded = network.createRewarded("v");
    rewarded->loadAd({});
    rewarded->show();
    // ElementsAre wants exactly these lines in this order, so a call that logs twice or not at all
    // fails too. The standard size is written by its name, the custom one as width x height.
    EXPECT_THAT(
        calls.lines(),
        ElementsAre("primary initialize", "primary banner create b standard top",
                    "primary banner create r 240x200 bottom-right", "primary banner load b",
                    "primary banner hide b", "primary banner destroy b", "primary interstitial create i",
                    "primary interstitial load i", "primary interstitial show i", "primary rewarded create v",
                    "primary rewarded load v", "primary rewarded show v"));
}

TEST_F(PrimaryNetworkTest, BannerPositionsAreNamedInTheirOrder) {
    const char* names[] = {"top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right", "center"};
    // The loop runs to the platform's own count, so a position added to the enum needs its name
    // added to the array at the same index.
    for (int i = 0; i < platform::kBannerPositionCount; ++i) {
        EXPECT_STREQ(platform::toString(static_cast<platform::BannerPosition>(i)), names[i]) << i;
    }
}

TEST_F(PrimaryNetworkTest, InitialisationCompletesEveryCallbackGivenOnce) {
    // One inner list for each time the callback runs, so the outer size counts the runs.
    std::vector<std::vector<std::pair<std::string, platform::AdapterState>>> seen;
    const auto record = [&](const platform::InitializationStatus& status) {
        std::vector<std::pair<std::string, platform::AdapterState>> adapters;
        for (const auto& [name, adapter] : status.adapters) adapters.emplace_back(name, adapter.state);
        seen.push_back(adapters);
    };
    network.initialize(record);
    network.initialize(record);
    // Initialising only queues the callback. Both wait here until the completion below runs them
    // and returns how many it ran.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(network.completeInitialization(), 2);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_THAT(seen[0], ElementsAre(
                             std::pair<std::string, platform::AdapterState>{
                                 "net.primary.mediation.HouseAdapter", platform::AdapterState::Ready},
                             std::pair<std::string, platform::AdapterState>{
                                 "net.primary.mediation.PartnerAdapter", platform::AdapterState::NotReady}));
    // The two callbacks were used up by the first completion, so a second one finds none and the
    // list stays at two.
    EXPECT_EQ(network.completeInitialization(), 0);
    EXPECT_EQ(seen.size(), 2U);
}

TEST_F(PrimaryNetworkTest, EventsGoToTheNewestObjectOfTheUnit) {
    auto older = network.createInterstitial("i");
    auto newer = network.createInterstitial("i");
    int olderLoads = 0, newerLoads = 0;
    older->onAdLoaded.add([&] { ++olderLoads; });
    newer->onAdLoaded.add([&] { ++newerLoads; });

    EXPECT_EQ(network.raise("i", AdEvent::Loaded), PrimaryNetwork::Outcome::Delivered);
    EXPECT_EQ(olderLoads, 0);
    EXPECT_EQ(newerLoads, 1);
    // The loaded state belongs to the object and not to the unit: the older object shares the id
    // "i" but stays unloaded.
    EXPECT_FALSE(older->isLoaded());
    EXPECT_TRUE(newer->isLoaded());

    // Three ways an event can miss: a unit nobody created, a reward for an interstitial, and a
    // unit whose newest object was destroyed. The last is told apart from the first, so a
    // destroyed banner's unit is still known to the network.
    EXPECT_EQ(network.raise("nobody", AdEvent::Loaded), PrimaryNetwork::Outcome::NoAd);
    EXPECT_EQ(network.earn("i", {"coins", 1}), PrimaryNetwork::Outcome::NotRewarded);
    auto banner = network.createBanner("b", platform::kStandardBanner, platform::BannerPosition::Top);
    banner->destroy();
    EXPECT_EQ(network.raise("b", AdEvent::Loaded), PrimaryNetwork::Outcome::Destroyed);
}

TEST_F(PrimaryNetworkTest, AShowUsesUpTheLoadAndAFailureClearsIt) {
    auto ad = network.createInterstitial("i");
    network.raise("i", AdEvent::Loaded);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    // A new load is delivered first, so that the failure has a loaded state to clear. Without it
    // the check would pass on what the show had already left.
    network.raise("i", AdEvent::Loaded);
    network.raise("i", AdEvent::Failed);
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(PrimaryNetworkTest, EarnedRewardCarriesTypeAndAmount) {
    auto ad = network.createRewarded("v");
    platform::Reward got;
    ad->onUserEarnedReward.add([&](const platform::Reward& r) { got = r; });
    EXPECT_EQ(network.earn("v", {"gems", 2.5}), PrimaryNetwork::Outcome::Delivered);
    EXPECT_EQ(got.type, "gems");
    // 2.5 has an exact binary form, so comparing with plain equality is sound here.
    EXPECT_EQ(got.amount, 2.5);
}

TEST_F(PrimaryNetworkTest, CallbacksOnTheNetworkThreadHaveRunWhenTheEventReturns) {
    callbacks.setSeparate(true);
    auto ad = network.createRewarded("v");
    std::thread::id ranOn;
    bool ran = false;
    ad->onAdClosed.add([&] {
        // The sleep keeps the callback running long enough that a raise which returned without
        // waiting would find ran still false. The two variables have no lock, as the test reads
        // them only after raise has returned.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ranOn = std::this_thread::get_id();
        ran = true;
    });
    network.raise("v", AdEvent::Closed);
    EXPECT_TRUE(ran);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// [SECTION] Automatic mode

TEST_F(PrimaryNetworkTest, AutomaticLoadsFillAfterHalfASecondAnsweringTheLatestLoadOnly) {
    automatic(platform::AutoAds::forScripts());
    auto ad = network.createInterstitial("i");
    int loads = 0;
    ad->onAdLoaded.add([&] { ++loads; });
    ad->loadAd({});
    at(0.2);
    ad->loadAd({});
    // The first load, made at 0, would have filled at 0.5. The second, made at 0.2, moves the fill
    // to 0.7, so nothing may arrive at 0.6 or 0.69.
    at(0.6);
    EXPECT_EQ(loads, 0) << "the first load was replaced before it filled";
    at(0.69);
    EXPECT_EQ(loads, 0);
    at(0.7);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(ad->isLoaded());
    // One load gives one fill: much later ticks must not repeat it.
    at(5);
    EXPECT_EQ(loads, 1);
}

TEST_F(PrimaryNetworkTest, AutomaticRewardedShowEarnsThenClosesAfterItsVideo) {
    automatic(platform::AutoAds::forScripts());
    auto ad = network.createRewarded("v");
    std::vector<std::string> events;
    ad->onAdOpening.add([&] { events.emplace_back("opened"); });
    ad->onUserEarnedReward.add([&](const platform::Reward&) { events.emplace_back("earned"); });
    ad->onAdClosed.add([&] { events.emplace_back("closed"); });
    ad->loadAd({});
    at(0.5);
    // The clock moves to 2 before the show, so the video's second runs from 2 to 3. The tick after
    // the show, at the same time, lets the opening through before the events are compared.
    at(2);
    ad->show();
    at(2);
    EXPECT_THAT(events, ElementsAre("opened"));
    // An assertion and not an expectation, as the lines below dereference the overlay.
    ASSERT_TRUE(network.overlay());
    EXPECT_EQ(network.overlay()->unit, "v");
    EXPECT_TRUE(network.overlay()->rewarded);
    at(2.99);
    EXPECT_THAT(events, ElementsAre("opened"));
    // The script mode's video ends by itself after one second, with the reward delivered before
    // the close.
    at(3);
    EXPECT_THAT(events, ElementsAre("opened", "earned", "closed"));
    EXPECT_FALSE(network.overlay());
}

TEST_F(PrimaryNetworkTest, InPlayARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    automatic(platform::AutoAds::forPlay());
    auto ad = network.createRewarded("v");
    int earned = 0, closed = 0;
    ad->onUserEarnedReward.add([&](const platform::Reward&) { ++earned; });
    ad->onAdClosed.add([&] { ++closed; });

    ad->loadAd({});
    at(1);
    ad->show();
    at(3);
    network.closeOverlay();
    // The video shown at 1 would have ended at 6. Ticking well past that shows that closing it at
    // 3 cancelled the reward and did not just delay it.
    at(20);
    EXPECT_EQ(earned, 0) << "closed after 2 of 5 seconds";
    EXPECT_EQ(closed, 1);

    ad->loadAd({});
    at(21);
    ad->show();
    // Shown at 21 and watched for its 5 seconds, the video pays at 26 while the overlay is still
    // up. Closing it then adds the second close but no second reward.
    at(26);
    EXPECT_EQ(earned, 1);
    ASSERT_TRUE(network.overlay()) << "the player closes it";
    EXPECT_TRUE(network.overlay()->watched);
    network.closeOverlay();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(earned, 1);
}

TEST_F(PrimaryNetworkTest, AShowOfAnAdThatIsNotLoadedPlaysNothing) {
    automatic(platform::AutoAds::forScripts());
    auto ad = network.createInterstitial("i");
    int opened = 0;
    ad->onAdOpening.add([&] { ++opened; });
    ad->show();
    // No load came before the show, so even ten seconds later there is neither an opening nor an
    // overlay.
    at(10);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(network.overlay());
}

TEST_F(PrimaryNetworkTest, LeavingTheAutomaticModeDropsPendingFills) {
    automatic(platform::AutoAds::forScripts());
    auto ad = network.createInterstitial("i");
    int loads = 0;
    ad->onAdLoaded.add([&] { ++loads; });
    ad->loadAd({});
    // The fill was due at 0.5. Switching the mode off while it is pending must drop it, so the
    // tick at 10 has nothing to deliver.
    network.setAutomatic(std::nullopt);
    at(10);
    EXPECT_EQ(loads, 0);
}

}  // namespace
