// The primary ad service: creation and start, every request and show, the handlers of
// the event table, when a rewarded video counts as completed or skipped, the Delayed
// cool-down on the local clock, and that network callbacks reach it on the main thread
// only.
#include <thread>

#include "engine/prefs_store.hpp"

#include "ads_fixture.hpp"

namespace adstest {
namespace {

using platform::AdEvent;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Runs an operation by its registered name, as the engine would, instead of calling the C++
// method. Tests that expect a failure go through here, because the engine turns it into a logged
// error that errorCount can be checked against. The name must be one AdsManager registers, since
// the lookup's result is dereferenced at once.
void call(engine::Engine& e, AdsManager& ads, const std::string& op, const engine::Value& argument = {}) {
    e.callOperation(ads, *engine::typeOf<AdsManager>().findOp(op), argument);
}

// [SECTION] Creation and start

TEST_F(AdsTest, CreationInitialisesTwiceAndStartRequestsOnlyLoadingAndRewarded) {
    AdsManager& ads = startWith(withAds());
    // No frame has run yet, so both lines come from creation alone. Taking them here also moves
    // the mark, and the next check sees just what the first frame adds.
    EXPECT_THAT(takeCalls(), ElementsAre("primary initialize", "primary initialize"));
    EXPECT_EQ(AdsManager::Instance.get(), &ads);
    EXPECT_TRUE(ads.object().keptOnLoad());
    frame();
    // ElementsAre fixes the order as well as the set: the rewarded object is created first but
    // loaded last, after the Loading interstitial's create and load.
    EXPECT_THAT(
        takeCalls(),
        ElementsAre("primary rewarded create rewarded-unit", "primary interstitial create loading-unit",
                    "primary interstitial load loading-unit", "primary rewarded load rewarded-unit"));
    // Half a second of frames (30 at 1/60 s), to show that no other slot requests by itself a
    // little later.
    frame(30);
    EXPECT_THAT(takeCalls(), IsEmpty())
        << "the banner waits for the menu, the other slots for their first show";
}

// ShowDebugLogs is left at its default here, while the diagnostic lines further down need it
// switched on.
TEST_F(AdsTest, AdapterLinesAreWrittenWhateverTheDebugSwitchSays) {
    startWith(withAds());
    frame();
    takeLog();
    // Two completions, one for each initialize call made at creation. The log still gets a single
    // pair of lines, one per adapter rather than one per completion.
    EXPECT_EQ(phone.primary.completeInitialization(), 2);
    EXPECT_THAT(takeLog(), IsEmpty()) << "the callback runs on the main thread, in the next frame";
    frame();
    EXPECT_THAT(takeLog(), ElementsAre("Adapter: net.primary.mediation.HouseAdapter is initialized.",
                                       "Adapter: net.primary.mediation.PartnerAdapter not ready."));
}

TEST_F(AdsTest, ASecondServiceIsDestroyedButStillInitialisesTwice) {
    AdsManager& first = startWith(withAds());
    // The second scene builds its own AdsManager, so loading it creates a service while the first
    // one is still kept.
    engine.addScene("Again", 6, withAds());
    frame();
    takeCalls();
    engine.loadScene("Again");
    frame();
    // These two lines belong to the second service: it initialises during its creation, before it
    // gives way to the first.
    EXPECT_EQ(count(takeCalls(), "primary initialize"), 2);
    EXPECT_EQ(AdsManager::Instance.get(), &first);
    int services = 0;
    // Counts top-level objects that carry the service. One is left, and together with the Instance
    // check above it must be the first.
    for (engine::Object* root : engine.roots()) services += root->getComponent<AdsManager>() ? 1 : 0;
    EXPECT_EQ(services, 1);
}

TEST_F(AdsTest, TestModeUsesTheNetworksTestIdsFromTheFirstRequest) {
    AdsManager& ads = startWith(withAds([](AdsManager& a) {
        // This lambda runs after withAds has filled in its "-unit" ids, so the switch has
        // real-looking ids to replace.
        a.IsShowTestAds = true;
        a.AppID = "vornhelm-app";
        a.NetworkGameId = "5551234";
    }));
    // Checked before any frame, so the ids must already be swapped at creation. Start makes the
    // first requests, and a later swap would let those go out with the old ids.
    EXPECT_EQ(ads.AppID, "test-app");
    EXPECT_EQ(ads.NetworkGameId, "1234567");
    EXPECT_EQ(ads.BannerAdID, "test-banner");
    EXPECT_EQ(ads.RectBannerAdID, "test-banner");
    EXPECT_EQ(ads.InterstitialMediationID, "test-interstitial");
    EXPECT_EQ(ads.InterstitialLoadingID, "test-interstitial");
    EXPECT_EQ(ads.InterstitialDelayedID, "test-interstitial");
    EXPECT_EQ(ads.RewardedVideoAdID, "test-rewarded");
    frame();
    ads.ShowBannerAd();
    ads.RequestRectBannerAd();
    ads.ShowInterstitialMediation();
    ads.ShowInterstitialDelayed();
    const auto calls = takeCalls();
    EXPECT_THAT(calls, Contains("primary rewarded create test-rewarded"));
    EXPECT_THAT(calls, Contains("primary banner create test-banner standard top"));
    EXPECT_THAT(calls, Contains("primary banner create test-banner 240x200 bottom-right"));
    // One create from Start for the Loading slot, and one each from the Mediation and Delayed
    // shows, which find nothing loaded and request instead. All three slots share one id in test
    // mode.
    EXPECT_EQ(count(calls, "primary interstitial create test-interstitial"), 3);
    // Each id set by withAds ends in "-unit" and the test ids do not contain it, so this catches a
    // request that slipped through with an original id.
    for (const auto& line : calls) EXPECT_THAT(line, Not(HasSubstr("-unit")));
}

// [SECTION] Log lines

// Every diagnostic line of the service, each with a step that makes it.
struct LoggedStep {
    const char* line;
    std::function<void(AdsTest&, AdsManager&)> step;
};

// The parameter is the value given to ShowDebugLogs. The same steps run with it on, where each
// line must appear, and off, where none may.
class DiagnosticLines : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DiagnosticLines, AreWrittenOnlyUnderShowDebugLogs) {
    const bool debug = GetParam();
    // Builds a step that raises one event and then runs a frame, because the handler and its log
    // line come in the frame after the raise. The unit pointer is captured as it is, which is fine
    // for the string literals passed below.
    const auto raise = [](const char* unit, AdEvent event) {
        return [unit, event](AdsTest& t, AdsManager&) {
            t.phone.primary.raise(unit, event);
            t.frame();
        };
    };
    // The steps run in this order on one service and build on each other. Start requests just the
    // Loading and rewarded slots, so the event on mediation-unit relies on the first step having
    // requested that interstitial.
    const LoggedStep steps[] = {
        {"Requested Interstitial Mediation",
         [](AdsTest&, AdsManager& a) { a.RequestInterstitialMediation(); }},
        {"Requested Interstitial Loading", [](AdsTest&, AdsManager& a) { a.RequestInterstitialLoading(); }},
        {"Requested Interstitial Delayed", [](AdsTest&, AdsManager& a) { a.RequestInterstitialDelayed(); }},
        {"Requested Rewarded Video Ad", [](AdsTest&, AdsManager& a) { a.RequestRewardedVideoAd(); }},
        {"On Rewarded Video Skipped", [](AdsTest&, AdsManager& a) { a.OnRewardedVideoSkipped(); }},
        {"HandleAdLoaded event received",
         [raise](AdsTest& t, AdsManager& a) {
             // No banner is requested at start, so the view has to be made before its Loaded event
             // can reach a handler.
             a.ShowBannerAd();
             raise("banner-unit", AdEvent::Loaded)(t, a);
         }},
        {"HandleAdOpened event received", raise("mediation-unit", AdEvent::Opened)},
        {"HandleAdClosed event received", raise("loading-unit", AdEvent::Closed)},
        {"HandleRewardBasedVideoLoaded event received", raise("rewarded-unit", AdEvent::Loaded)},
        {"HandleRewardBasedVideoOpened event received", raise("rewarded-unit", AdEvent::Opened)},
        {"HandleRewardBasedVideoRewarded event received for 10 coins",
         [](AdsTest& t, AdsManager&) {
             t.phone.primary.earn("rewarded-unit", {"coins", 10});
             t.frame();
         }},
        {"HandleRewardBasedVideoClosed event received", raise("rewarded-unit", AdEvent::Closed)},
        {"calling RequestInterstitialMediation",
         [](AdsTest& t, AdsManager& a) {
             a.callRelevantRequest("RequestInterstitialMediation");
             // 20 frames of 0.3 s make 6 s of game time, enough to pass the five-second wait and
             // the extra frame in which the request runs.
             t.frame(20, 0.3);
         }},
    };
    AdsManager& ads = startWith(withAds([debug](AdsManager& a) { a.ShowDebugLogs = debug; }));
    frame();
    takeLog();
    std::vector<std::string> written;
    for (const LoggedStep& s : steps) {
        s.step(*this, ads);
        const auto made = takeLog();
        if (debug) {
            // Contains rather than an exact list, since one step can write several lines: closing
            // the rewarded video also logs the request for the next one.
            EXPECT_THAT(made, Contains(s.line)) << s.line;
        }
        written.insert(written.end(), made.begin(), made.end());
    }
    if (!debug) {
        std::erase(written, "Running on UI thread");  // the toast's own line, not the service's
        EXPECT_THAT(written, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(AdsManager, DiagnosticLines, ::testing::Bool());

// [SECTION] Banners

TEST_F(AdsTest, ShowBannerAdTwiceMakesOneHiddenView) {
    AdsManager& ads = startWith(withAds());
    frame();
    takeCalls();
    ads.ShowBannerAd();
    ads.ShowBannerAd();
    // Three lines for two calls: the second ShowBannerAd finds the view and adds nothing. The hide
    // right after the load is why the view is hidden at this point.
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary banner create banner-unit standard top",
                            "primary banner load banner-unit", "primary banner hide banner-unit"));
    EXPECT_TRUE(ads.myBannerView->hidden());
    ads.HideBannerAd();
    ads.HideBannerAdBottom();
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary banner hide banner-unit", "primary banner hide banner-unit"));
}

TEST_F(AdsTest, ANewStandardBannerReplacesTheOldOneOnlyAfterDestroyingIt) {
    AdsManager& ads =
        startWith(withAds([](AdsManager& a) { a.BannerAdPosition = platform::BannerPosition::BottomLeft; }));
    frame();
    // There is no standard banner yet, so this checks that hiding without one gets through. The
    // take that follows drops whatever it wrote.
    ads.HideBannerAd();
    takeCalls();
    ads.RequestBannerAd();
    // A copy of the handle, so the first view can still be asked whether it was destroyed once the
    // second request has replaced the member.
    auto old = ads.myBannerView;
    ads.RequestBannerAd();
    // The destroy must come between the two creates. With the order reversed, two standard views
    // would exist at the same moment.
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary banner create banner-unit standard bottom-left",
                            "primary banner load banner-unit", "primary banner hide banner-unit",
                            "primary banner destroy banner-unit",
                            "primary banner create banner-unit standard bottom-left",
                            "primary banner load banner-unit", "primary banner hide banner-unit"));
    EXPECT_TRUE(old->destroyed());
    EXPECT_FALSE(ads.myBannerView->destroyed());
}

TEST_F(AdsTest, ARepositionedBannerStaysVisibleAndABadPositionIsALoggedError) {
    AdsManager& ads = startWith(withAds());
    frame();
    takeCalls();
    // Positions go in as plain numbers: 3 gives top-right and 6 gives center, while 7 and -1 below
    // must each end in one logged error.
    call(engine, ads, "RequestBannerReposition", 3);
    call(engine, ads, "ShowBannerReposition", 6);
    // Unlike ShowBannerAd, neither call is followed by a hide line, so the new view stays on
    // screen. The second call destroys the first call's view before it creates its own.
    EXPECT_THAT(
        takeCalls(),
        ElementsAre("primary banner create banner-unit standard top-right", "primary banner load banner-unit",
                    "primary banner destroy banner-unit", "primary banner create banner-unit standard center",
                    "primary banner load banner-unit"));
    EXPECT_FALSE(ads.myBannerView->hidden());
    for (const int bad : {7, -1}) call(engine, ads, "RequestBannerReposition", bad);
    EXPECT_EQ(engine.log().errorCount(), 2);
    // A rejected position must fail before it touches the network: the visible banner is neither
    // destroyed nor replaced.
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(AdsTest, EveryRectangleRequestMakesANewHiddenViewAndKeepsTheOld) {
    AdsManager& ads = startWith(withAds());
    frame();
    takeCalls();
    ads.ShowRectBannerAd();
    EXPECT_THAT(takeCalls(), IsEmpty()) << "ShowRectBannerAd does nothing";
    ads.RequestRectBannerAd();
    ads.RequestRectBannerAd();
    ads.HideRectBannerAd();
    // There is no destroy line between the two creates, which is how the test sees that the
    // earlier view is kept. The last hide is the one from HideRectBannerAd and reaches a single
    // view.
    EXPECT_THAT(takeCalls(), ElementsAre("primary banner create rect-unit 240x200 bottom-right",
                                         "primary banner load rect-unit", "primary banner hide rect-unit",
                                         "primary banner create rect-unit 240x200 bottom-right",
                                         "primary banner load rect-unit", "primary banner hide rect-unit",
                                         "primary banner hide rect-unit"));
    phone.primary.raise("rect-unit", AdEvent::Loaded);
    frame();
    EXPECT_TRUE(ads.isRectBannerAdLoaded);
    // The flag follows the latest event: Loaded set it, and a failure afterwards has to clear it
    // again.
    phone.primary.raise("rect-unit", AdEvent::Failed);
    frame();
    EXPECT_FALSE(ads.isRectBannerAdLoaded);
}

// [SECTION] Interstitials

struct Slot {
    const char* unit;
    void (AdsManager::*show)();
    bool requestedAtStart;
};

class InterstitialSlots : public AdsTest, public ::testing::WithParamInterface<Slot> {};

TEST_P(InterstitialSlots, ShowWhenLoadedOtherwiseRequestAndRequestAgainAfterClose) {
    const Slot slot = GetParam();
    const std::string unit = slot.unit;
    AdsManager& ads = startWith(withAds());
    frame();
    takeCalls();
    // Brings the slots to the same state, requested but not loaded. The Loading slot is there
    // after Start; the other two need a first show to make their request.
    if (!slot.requestedAtStart) {
        (ads.*slot.show)();
        EXPECT_THAT(takeCalls(),
                    ElementsAre("primary interstitial create " + unit, "primary interstitial load " + unit));
    }
    (ads.*slot.show)();
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary interstitial create " + unit, "primary interstitial load " + unit))
        << "not loaded yet: requested again, nothing shown";
    // A failure must not trigger a request by itself. If its handler made one, the next check
    // would find two create and load pairs instead of the one made by the show.
    phone.primary.raise(unit, AdEvent::Failed);
    frame();
    (ads.*slot.show)();
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary interstitial create " + unit, "primary interstitial load " + unit))
        << "a failed load waits for the next show";
    phone.primary.raise(unit, AdEvent::Loaded);
    frame();
    (ads.*slot.show)();
    // A loaded interstitial is shown without a new request. The replacement is requested when this
    // one closes.
    EXPECT_THAT(takeCalls(), ElementsAre("primary interstitial show " + unit));
    phone.primary.raise(unit, AdEvent::Closed);
    EXPECT_THAT(takeCalls(), IsEmpty()) << "the close handler runs in the next frame";
    frame();
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary interstitial create " + unit, "primary interstitial load " + unit));
}

INSTANTIATE_TEST_SUITE_P(
    AdsManager, InterstitialSlots,
    ::testing::Values(Slot{"mediation-unit", &AdsManager::ShowInterstitialMediation, false},
                      Slot{"loading-unit", &AdsManager::ShowInterstitialLoading, true},
                      Slot{"delayed-unit", &AdsManager::ShowInterstitialDelayed, false}));

// [SECTION] Rewarded video

TEST_F(AdsTest, AWatchPressWithNothingLoadedRequestsAndTheNextPressShows) {
    AdsManager& ads = startWith(withAds());
    frame();
    takeCalls();
    ads.ShowRewardedVideoAd();
    // A load without a create: the rewarded object made at start is used again, whereas the
    // interstitial slots create a new object for each request.
    EXPECT_THAT(takeCalls(), ElementsAre("primary rewarded load rewarded-unit"));
    phone.primary.raise("rewarded-unit", AdEvent::Loaded);
    // The raise alone changes nothing; the flag is set when the handler runs in the next frame.
    EXPECT_FALSE(ads.isRewardedVideoAdLoaded);
    frame();
    EXPECT_TRUE(ads.isRewardedVideoAdLoaded);
    ads.ShowRewardedVideoAd();
    EXPECT_THAT(takeCalls(), ElementsAre("primary rewarded show rewarded-unit"));
}

TEST_F(AdsTest, EarnedThenClosedCompletesOnceWithoutTheSkipToast) {
    AdsManager& ads = startWith(withAds([](AdsManager& a) { a.ShowDebugLogs = true; }));
    frame();
    phone.primary.raise("rewarded-unit", AdEvent::Loaded);
    frame();
    ads.ShowRewardedVideoAd();
    takeCalls();
    takeLog();
    // All three events are raised before one frame runs, so their handlers run together in the
    // order raised. The reward has to come ahead of the close, because the close handler decides
    // between completed and skipped.
    phone.primary.raise("rewarded-unit", AdEvent::Opened);
    phone.primary.earn("rewarded-unit", {"coins", 10});
    phone.primary.raise("rewarded-unit", AdEvent::Closed);
    frame();
    EXPECT_TRUE(ads.isVideoCompleted);
    EXPECT_FALSE(ads.isRewardedVideoAdLoaded);
    EXPECT_THAT(takeCalls(), ElementsAre("primary rewarded load rewarded-unit"));
    // The request line stands before the close line: the close handler asks for the next video
    // first and writes its own line afterwards.
    EXPECT_THAT(takeLog(),
                ElementsAre("HandleRewardBasedVideoOpened event received",
                            "HandleRewardBasedVideoRewarded event received for 10 coins",
                            "Requested Rewarded Video Ad", "HandleRewardBasedVideoClosed event received"));
    // One more frame gives a skip toast the chance to appear, so the empty list means that none
    // was asked for.
    frame();
    EXPECT_THAT(toasts(), IsEmpty());
}

TEST_F(AdsTest, ClosingBeforeTheRewardCountsAsSkipped) {
    AdsManager& ads = startWith(withAds());
    frame();
    ads.isVideoCompleted = true;  // left over from an earlier video
    phone.primary.raise("rewarded-unit", AdEvent::Loaded);
    frame();
    ads.ShowRewardedVideoAd();
    EXPECT_FALSE(ads.isVideoCompleted) << "cleared before the show";
    phone.primary.raise("rewarded-unit", AdEvent::Closed);
    frame();
    EXPECT_THAT(toasts(), ElementsAre("On Rewarded Video Skipped"));
    // Counts over the whole history, not since a take: one load from Start and one from the close.
    EXPECT_EQ(count(phone.calls.lines(), "primary rewarded load rewarded-unit"), 2);
}

// The pair holds the name of the active scene and whether a failed load must show the toast there.
class NoVideoToast : public AdsTest, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(NoVideoToast, ALoadFailureTellsThePlayerExceptOnTheSplashScreen) {
    const auto [scene, toast] = GetParam();
    AdsManager& ads = startWith(withAds(), scene);
    frame();
    // Set by hand, without a Loaded event, so that finding it false afterwards proves the failure
    // handler cleared it.
    ads.isRewardedVideoAdLoaded = true;
    phone.primary.raise("rewarded-unit", AdEvent::Failed);
    frame();
    EXPECT_FALSE(ads.isRewardedVideoAdLoaded);
    if (toast) {
        EXPECT_THAT(toasts(), ElementsAre("No Video Available"));
    } else {
        EXPECT_THAT(toasts(), IsEmpty());
    }
}

// The lower-case "splash" expects the toast: the scene name is compared with case, and just the
// exact "Splash" keeps quiet.
INSTANTIATE_TEST_SUITE_P(AdsManager, NoVideoToast,
                         ::testing::Values(std::pair{"Splash", false}, std::pair{"MainMenu", true},
                                           std::pair{"GamePlay", true}, std::pair{"splash", true}));

// Plain decimal digits, shortest first; the exponent form only at or above 1e15 and
// below 1e-5.
TEST_F(AdsTest, TheRewardAmountIsWrittenInItsShortestDecimalText) {
    // The cases sit on both sides of each limit: 999999999999999 stays plain while 1e15 becomes
    // 1E+15, and 0.00001 stays plain while 0.000001 becomes 1E-06. The exponent carries a sign and
    // at least two digits.
    const std::pair<double, const char*> cases[] = {{10, "10"},
                                                    {2.5, "2.5"},
                                                    {0.1, "0.1"},
                                                    {-3, "-3"},
                                                    {0, "0"},
                                                    {100000, "100000"},
                                                    {1000000, "1000000"},
                                                    {0.0001, "0.0001"},
                                                    {0.00001, "0.00001"},
                                                    {123456.75, "123456.75"},
                                                    {999999999999999, "999999999999999"},
                                                    {1e15, "1E+15"},
                                                    {1e20, "1E+20"},
                                                    {0.000001, "1E-06"},
                                                    {2.5e-7, "2.5E-07"}};
    // The reward line is a diagnostic one, so without the switch there would be no text to
    // compare.
    startWith(withAds([](AdsManager& a) { a.ShowDebugLogs = true; }));
    frame();
    takeLog();
    for (const auto& [amount, text] : cases) {
        phone.primary.earn("rewarded-unit", {"gems", amount});
        frame();
        EXPECT_THAT(takeLog(), ElementsAre(std::string("HandleRewardBasedVideoRewarded event received for ") +
                                           text + " gems"));
    }
}

TEST_F(AdsTest, AnOperationBeforeStartIsALoggedErrorNotACrash) {
    AdsManager& ads = startWith(withAds());
    // No frame has run since creation, so Start has not yet made the rewarded object, and no
    // banner view exists either. Each of the two calls must add exactly one error.
    call(engine, ads, "ShowRewardedVideoAd");
    call(engine, ads, "InItBannerEvents");
    EXPECT_EQ(engine.log().errorCount(), 2);
    EXPECT_THAT(engine.log().lines(), Contains(HasSubstr("rewardBasedVideo holds no ad object yet")));
}

// [SECTION] Delayed cool-down on the local clock

class DelayedCoolDown : public AdsTest {
protected:
    AdsManager* ads = nullptr;

    void SetUp() override {
        // The platform has to be connected before the scene is built, because the service
        // initialises the network while it is created.
        AdsTest::SetUp();
        ads = &startWith(withAds());
        frame();
    }
    // Shows if it may; reports whether a Delayed interstitial was shown.
    bool tryShow() {
        // Drops earlier calls so the count covers this attempt alone. A refused or unloaded
        // attempt gives 0, and an unloaded one also requests a new interstitial as a side effect.
        takeCalls();
        ads->ShowInterstitialDelayed();
        return count(takeCalls(), "primary interstitial show delayed-unit") == 1;
    }
    // The show finds nothing loaded and so makes the request; the Loaded event then reaches that
    // object, and the frame runs its handler. The cool-down is not touched, as nothing is shown.
    void loadDelayed() {
        ads->ShowInterstitialDelayed();
        phone.primary.raise("delayed-unit", AdEvent::Loaded);
        frame();
    }
    // A frame, then the phone's clock set to t: the next read sees exactly t.
    void setLocal(const engine::LocalDateTime& t) {
        // The frame has to come first because it moves the clock by 1/60 s. The other way round,
        // the clock would stand just past t and the checks that hang on an exact second would
        // shift.
        frame();
        clock.setLocalTime(t);
    }
};

TEST_F(DelayedCoolDown, WithNoCoolDownEveryLoadedOneShowsAtOnce) {
    // The start time was taken when the service was created. It has no fraction although SetUp has
    // run a frame since.
    EXPECT_EQ(AdsManager::m_StartTime, "2030-01-01 12:00:00");
    EXPECT_FALSE(tryShow()) << "the first call requests";
    for (int i = 0; i < 3; ++i) {
        phone.primary.raise("delayed-unit", AdEvent::Loaded);
        frame();
        EXPECT_TRUE(tryShow()) << i;
        // The close handler requests the next interstitial, which the following round then marks
        // as loaded.
        phone.primary.raise("delayed-unit", AdEvent::Closed);
        frame();
    }
}

TEST_F(DelayedCoolDown, SixtySecondsFromFirstUseThenFromEachShow) {
    ads->delayed_Interstitial_value = 60;
    loadDelayed();
    // A few frames after the start at 12:00:00, far short of 60 s.
    EXPECT_FALSE(tryShow());
    EXPECT_TRUE(ads->myInterstitialDelayedAd->isLoaded()) << "too early: it stays loaded for a later call";
    EXPECT_THAT(takeCalls(), IsEmpty());
    // 59 s since the start time is still refused. At 12:01:00 exactly 60 s have passed and the
    // show goes through, so the limit itself counts as enough.
    setLocal({2030, 1, 1, 12, 0, 59});
    EXPECT_FALSE(tryShow());
    setLocal({2030, 1, 1, 12, 1, 0});
    EXPECT_TRUE(tryShow());
    // A show moves the start time to its own moment, so the next wait is measured from 12:01:00
    // and not from the start of the run: 12:01:59 is 59 s and refused, 12:02:00 is 60 s and
    // allowed.
    EXPECT_EQ(AdsManager::m_StartTime, "2030-01-01 12:01:00");
    phone.primary.raise("delayed-unit", AdEvent::Closed);
    frame();
    phone.primary.raise("delayed-unit", AdEvent::Loaded);
    frame();
    setLocal({2030, 1, 1, 12, 1, 59});
    EXPECT_FALSE(tryShow());
    setLocal({2030, 1, 1, 12, 2, 0});
    EXPECT_TRUE(tryShow());
}

// The start time keeps the fraction of a second: one shown at 12:01:00.5 holds the next
// back until 12:02:00.5, not 12:02:00.
TEST_F(DelayedCoolDown, TheCoolDownCountsFractionsOfASecond) {
    ads->delayed_Interstitial_value = 60;
    loadDelayed();
    // 60.5 s after the start at 12:00:00, so this one may show. The last field is in microseconds:
    // 500000 is half a second.
    setLocal({2030, 1, 1, 12, 1, 0, 500000});
    EXPECT_TRUE(tryShow());
    EXPECT_EQ(AdsManager::m_StartTime, "2030-01-01 12:01:00.5");
    phone.primary.raise("delayed-unit", AdEvent::Closed);
    frame();
    phone.primary.raise("delayed-unit", AdEvent::Loaded);
    frame();
    setLocal({2030, 1, 1, 12, 2, 0});
    EXPECT_FALSE(tryShow()) << "59.5 s after the last one";
    setLocal({2030, 1, 1, 12, 2, 0, 499999});
    EXPECT_FALSE(tryShow()) << "a microsecond short";
    setLocal({2030, 1, 1, 12, 2, 0, 500000});
    EXPECT_TRUE(tryShow());
}

// The local clock is read at each call, not once a frame: a clock set back between two
// calls in the same frame holds the second one back.
TEST_F(DelayedCoolDown, AClockChangedWithinAFrameIsSeenByTheNextCall) {
    loadDelayed();
    // No frame runs between the two reads, so the clock stands still and they must agree.
    EXPECT_EQ(ads->realtimeSinceStartup(), ads->realtimeSinceStartup());
    clock.setLocalTime({2030, 1, 1, 11, 0, 0});
    // An hour before the start time gives about -3600 s; the bound of -3500 leaves room for the
    // frames run so far.
    EXPECT_LT(ads->realtimeSinceStartup(), -3500);
    // No cool-down is set in this test, so the refusal comes from the negative elapsed time alone.
    EXPECT_FALSE(tryShow());
    clock.setLocalTime({2030, 1, 1, 13, 0, 0});
    EXPECT_TRUE(tryShow());
}

TEST_F(DelayedCoolDown, AClockSetBackHoldsItBackUntilTheClockCatchesUp) {
    loadDelayed();
    setLocal({2030, 1, 1, 11, 0, 0});
    EXPECT_LT(ads->realtimeSinceStartup(), 0);
    EXPECT_FALSE(tryShow()) << "even without a cool-down";
    setLocal({2030, 1, 1, 11, 59, 59});
    EXPECT_FALSE(tryShow());
    // Back at the start time the elapsed time is exactly 0, which is enough when no cool-down is
    // set. One second earlier it was still negative.
    setLocal({2030, 1, 1, 12, 0, 0});
    EXPECT_TRUE(tryShow());
}

TEST_F(DelayedCoolDown, TheStartTimeIsTakenAgainInANewRunAndMustBeADate) {
    // Clears the static start time as a new run would. The test keeps using its own pointer to the
    // service rather than Instance, which is a static too.
    engine::Registry::global().resetStatics();
    EXPECT_EQ(AdsManager::m_StartTime, "");
    clock.setLocalTime({2031, 5, 6, 7, 8, 9});
    // The first read finds no start time, takes the clock's present time as the start and so
    // returns 0.
    EXPECT_EQ(ads->realtimeSinceStartup(), 0);
    EXPECT_EQ(AdsManager::m_StartTime, "2031-05-06 07:08:09");
    AdsManager::m_StartTime = "yesterday";
    // The show inside loadDelayed finds nothing loaded and just requests. The one after it has a
    // loaded interstitial, must work out the elapsed time, and fails on a start time that is no
    // date.
    loadDelayed();
    call(engine, *ads, "ShowInterstitialDelayed");
    EXPECT_EQ(engine.log().errorCount(), 1);
}

// [SECTION] Delayed calls and scene reload

TEST_F(AdsTest, CallRelevantRequestRunsTheNamedRequestAfterFiveSecondsOfGameTime) {
    AdsManager& ads = startWith(withAds([](AdsManager& a) { a.ShowDebugLogs = true; }));
    frame();
    takeCalls();
    ads.callRelevantRequest("RequestInterstitialMediation");
    // 14 frames of 0.333 s are 4.662 s and 15 are 4.995 s, so the five seconds are over in the
    // 16th frame (5.328 s). The request itself runs in the 17th.
    frame(14, 0.333);  // 4.66 s
    EXPECT_THAT(takeCalls(), IsEmpty());
    frame(2, 0.333);
    EXPECT_THAT(takeCalls(), IsEmpty()) << "the routine has scheduled the call for the next frame";
    frame();
    EXPECT_THAT(takeCalls(), ElementsAre("primary interstitial create mediation-unit",
                                         "primary interstitial load mediation-unit"));
    EXPECT_THAT(engine.log().lines(), Contains("calling RequestInterstitialMediation"));

    engine.time().timeScale = 0;
    ads.callRelevantRequest("RequestInterstitialDelayed");
    // 30 s go by on the clock, but the wait counts scaled game time and does not move.
    frame(100, 0.3);
    EXPECT_THAT(takeCalls(), IsEmpty()) << "no game time passes at time scale 0";

    engine.time().timeScale = 1;
    ads.callRelevantRequest("NoSuchRequest");
    frame(100, 0.3);
    // At least one rather than exactly one: the test asks that an unknown name is reported, not
    // how often.
    EXPECT_GE(engine.log().errorCount(), 1);
}

TEST_F(AdsTest, ReloadSceneLoadsTheActiveSceneAgainByItsBuildIndex) {
    AdsManager& ads = startWith(withAds(), "AdScene", 4);
    frame();
    takeCalls();
    ads.reloadScene();
    frame();
    EXPECT_EQ(engine.activeSceneName(), "AdScene");
    // The take before the reload dropped the first service's calls, so these two show that the
    // scene really was built again.
    EXPECT_EQ(count(takeCalls(), "primary initialize"), 2)
        << "the scene's new service, destroyed as a second one";
    EXPECT_EQ(AdsManager::Instance.get(), &ads);
}

TEST_F(AdsTest, ReloadSceneOfADeveloperSceneIsALoggedError) {
    // A build index of -1 marks a scene outside the build list. Reloading goes by index, so it has
    // nothing to look up.
    AdsManager& ads = startWith(withAds(), "Dev", -1);
    frame();
    call(engine, ads, "reloadScene");
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_THAT(engine.log().lines(), Contains(HasSubstr("there is no scene of build index -1")));
}

// [SECTION] Callbacks reach the service on the main thread only

TEST_F(AdsTest, CallbacksFromTheNetworkThreadRunOnTheMainThreadInTheNextFrame) {
    std::vector<std::thread::id> writers;
    // Records which thread writes each log line. With debug logs on, the handlers write lines, so
    // the ids show where they ran.
    engine.log().setSink([&](const std::string&) { writers.push_back(std::this_thread::get_id()); });
    AdsManager& ads = startWith(withAds([](AdsManager& a) { a.ShowDebugLogs = true; }));
    frame();
    phone.setSeparateCallbackThread(true);
    phone.primary.completeInitialization();
    phone.primary.raise("rewarded-unit", AdEvent::Loaded);
    EXPECT_FALSE(ads.isRewardedVideoAdLoaded) << "the handler has not run on the network thread";
    frame();
    EXPECT_TRUE(ads.isRewardedVideoAdLoaded);
    // Showing clears isVideoCompleted, so the true value checked below has to come from the reward
    // raised next.
    ads.ShowRewardedVideoAd();
    phone.primary.earn("rewarded-unit", {"coins", 1});
    phone.primary.raise("rewarded-unit", AdEvent::Closed);
    frame();
    EXPECT_TRUE(ads.isVideoCompleted);
    // Without this, the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(writers.empty());
    for (const auto& id : writers) EXPECT_EQ(id, std::this_thread::get_id());
}

// Network callbacks race the main thread's own writes to the same flags: each callback
// must take effect, none may be lost or torn. Run under ThreadSanitizer in CI.
TEST_F(AdsTest, CallbacksRacingTheMainThreadLoseNothing) {
    constexpr int kVideos = 300;
    AdsManager& ads = startWith(withAds([](AdsManager& a) { a.ShowDebugLogs = true; }));
    frame();
    // Start's own load of the rewarded video must not be counted, or the sum at the end would be
    // one too high.
    takeCalls();
    takeLog();
    std::atomic<bool> done{false};
    std::thread network([&] {
        // Each round raises three callbacks, 900 in all, without waiting for the main thread.
        // Several rounds may therefore pile up and run in a single frame.
        for (int i = 0; i < kVideos; ++i) {
            phone.primary.raise("rewarded-unit", AdEvent::Loaded);
            phone.primary.earn("rewarded-unit", {"coins", 1});
            phone.primary.raise("rewarded-unit", AdEvent::Closed);
        }
        done = true;
    });
    int presses = 0;
    // Presses write the same flags as the handlers that frame() runs, while the network thread
    // goes on raising. The number of rounds differs from run to run, so presses are counted rather
    // than fixed.
    while (!done) {
        ads.ShowRewardedVideoAd();
        ++presses;
        frame();
    }
    network.join();
    // Callbacks raised after the loop's last frame are still waiting. Once the thread has been
    // joined no more can arrive, so one frame is enough to run the rest.
    frame();
    const auto log = takeLog();
    EXPECT_EQ(count(log, "HandleRewardBasedVideoLoaded event received"), kVideos);
    EXPECT_EQ(count(log, "HandleRewardBasedVideoRewarded event received for 1 coins"), kVideos);
    EXPECT_EQ(count(log, "HandleRewardBasedVideoClosed event received"), kVideos);
    // The split between loads and shows depends on timing, but the sum does not: 40 presses and
    // 300 closes must give 340 lines, whatever each press found.
    const auto calls = takeCalls();
    // Each press shows or requests; each close requests.
    EXPECT_EQ(count(calls, "primary rewarded load rewarded-unit") +
                  count(calls, "primary rewarded show rewarded-unit"),
              presses + kVideos);
}

}  // namespace
}  // namespace adstest
