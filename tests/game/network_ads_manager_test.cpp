// The secondary ad network adapter: what it asks of the network at creation and start,
// its log lines, that the interstitial is loaded once per run, and where a rewarded
// result goes.
#include "game/ads/network_ads_manager.hpp"

#include "ads_fixture.hpp"

namespace adstest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The flag is captured by value because the builder runs later, when its scene is loaded. With a
// primary service asked for, its objects are created before the adapter.
engine::SceneBuilder withAdapter(bool withPrimary) {
    return [withPrimary](engine::Engine& e) {
        if (withPrimary) AdsTest::withAds()(e);
        auto& adapter = e.createObject("NetworkAdsManager").addComponent<NetworkAdsManager>();
        adapter._androidGameId = "5551234";
    };
}

std::vector<std::string> secondaryOnly(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        if (l.rfind("secondary ", 0) == 0) out.push_back(l);
    }
    return out;
}

TEST_F(AdsTest, AdapterInitialisesInTestModeByDefaultAndLoadsEachPlacementOnce) {
    engine.addScene("S", 5, withAdapter(false));
    engine.startScene("S");
    NetworkAdsManager& adapter = *NetworkAdsManager::instance;
    EXPECT_EQ(adapter._gameId, "5551234");
    EXPECT_TRUE(adapter.object().keptOnLoad());
    // All of this happens before the first frame, in this order: initialising comes before the
    // loads. takeCalls also empties the record, so later lists hold only new calls.
    EXPECT_THAT(takeCalls(),
                ElementsAre("secondary initialize 5551234 test=true perplacement=true",
                            "secondary banner load Banner_Android", "secondary load Interstitial_Android",
                            "secondary load Rewarded_Android"));
    EXPECT_THAT(takeLog(), ElementsAre("Loading Ad: Interstitial_Android", "Loading Ad: Rewarded_Android"));
    frame();
    EXPECT_THAT(takeCalls(), ElementsAre("secondary banner position top-right"));
    EXPECT_EQ(phone.secondary.bannerPosition(), platform::SecondaryBannerPosition::TopRight);

    adapter.ShowInterstitialAd();
    phone.secondary.showEvent("Interstitial_Android", platform::ShowEvent::Complete);
    frame();
    // No load between the two shows: the one made at the start is the only request for the
    // interstitial, even after a completed show.
    adapter.ShowInterstitialAd();
    EXPECT_THAT(takeCalls(),
                ElementsAre("secondary show Interstitial_Android", "secondary show Interstitial_Android"));
    EXPECT_THAT(takeLog(),
                ElementsAre("Showing Ad: Interstitial_Android", "Showing Ad: Interstitial_Android"));
}

TEST_F(AdsTest, AdapterBannerOperationsAndLogLines) {
    engine.addScene("S", 5, withAdapter(false));
    engine.startScene("S");
    NetworkAdsManager& adapter = *NetworkAdsManager::instance;
    // The first frame sets the banner's position; running it and then emptying both records keeps
    // start-up lines out of the exact lists below.
    frame();
    takeCalls();
    takeLog();
    adapter.ShowBannerAd();
    EXPECT_TRUE(phone.secondary.bannerShown());
    adapter.HideBannerAd();
    EXPECT_FALSE(phone.secondary.bannerShown());
    EXPECT_THAT(takeCalls(), ElementsAre("secondary banner show Banner_Android", "secondary banner hide"));

    phone.secondary.bannerLoaded("Banner_Android");
    phone.secondary.bannerError("Banner_Android", "no fill");
    // No show is in progress here, so this failure leaves no line. The same event after
    // ShowInterstitialAd below is the one that is reported.
    phone.secondary.showFailed("Interstitial_Android", platform::ShowError::NotReady, "not loaded");
    EXPECT_THAT(takeLog(), IsEmpty()) << "handlers run in the next frame";
    adapter.ShowInterstitialAd();
    phone.secondary.showFailed("Interstitial_Android", platform::ShowError::NotReady, "not loaded");
    frame();
    // The show line comes first though the banner events arrived earlier: it is logged at the
    // call, while the events wait for the frame.
    EXPECT_THAT(takeLog(),
                ElementsAre("Showing Ad: Interstitial_Android", "Banner loaded", "Banner Error: no fill",
                            "Error showing Ad Unit Interstitial_Android: NOT_READY - not loaded"));
}

TEST_F(AdsTest, OnlyAFinishedRewardedShowEntersTheRewardRouting) {
    // Without a primary service, reaching the routing is an error the engine logs:
    // that shows which results reach it.
    engine.addScene("S", 5, withAdapter(false));
    engine.startScene("S");
    NetworkAdsManager& adapter = *NetworkAdsManager::instance;
    frame();
    for (const auto result : {platform::ShowResult::Skipped, platform::ShowResult::Failed}) {
        adapter.ShowRewardedAd();
        phone.secondary.result("Rewarded_Android", result);
        // Results are handled in the next frame, so each is let through before the following show
        // and before the error count is read.
        frame();
    }
    EXPECT_EQ(engine.log().errorCount(), 0);
    adapter.ShowRewardedAd();
    phone.secondary.result("Rewarded_Android", platform::ShowResult::Finished);
    frame();
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_THAT(engine.log().lines(), Contains(HasSubstr("NetworkAdsManager.OnRewardedShowResult")));
    // Three shows against one load: the rewarded placement is not requested again after a show,
    // whether skipped, failed or finished.
    EXPECT_EQ(count(phone.calls.lines(), "secondary showrewarded Rewarded_Android"), 3);
    EXPECT_EQ(count(phone.calls.lines(), "secondary load Rewarded_Android"), 1);
}

TEST_F(AdsTest, AFinishedRewardedShowReachesThePrimaryService) {
    engine.addScene("S", 5, withAdapter(true));
    engine.startScene("S");
    frame();
    NetworkAdsManager::instance->ShowRewardedAd();
    phone.secondary.result("Rewarded_Android", platform::ShowResult::Finished);
    frame();
    // The counterpart of the test above: the same result with a primary service present finds its
    // target and raises no error.
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(AdsTest, ASecondAdapterTakesOverAndInitialisesAgainBothStaying) {
    engine.addScene("S", 5, withAdapter(false));
    engine.addScene("T", 6, withAdapter(false));
    engine.startScene("S");
    // Kept only to compare addresses after the second scene has loaded.
    NetworkAdsManager* first = NetworkAdsManager::instance.get();
    frame();
    engine.loadScene("T");
    frame();
    EXPECT_NE(NetworkAdsManager::instance.get(), first);
    int adapters = 0;
    for (engine::Object* root : engine.roots()) adapters += root->getComponent<NetworkAdsManager>() ? 1 : 0;
    // The first adapter is kept across the scene load, so it is still a root next to the new one;
    // only instance moves to the newcomer.
    EXPECT_EQ(adapters, 2);
    EXPECT_EQ(
        count(secondaryOnly(phone.calls.lines()), "secondary initialize 5551234 test=true perplacement=true"),
        2);
}

}  // namespace
}  // namespace adstest
