// The secondary network stand-in: the call lines, the callbacks of the last load or
// show of a placement, and the automatic mode (a placement shows once per load).
#include "platform/secondary_network.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::SecondaryNetwork;
using ::testing::ElementsAre;

// The listeners and options made here write what they are told into one list, so a test can check
// the order of answers across different callbacks and placements.
class SecondaryNetworkTest : public ::testing::Test {
protected:
    platform::CallLog calls;
    platform::CallbackThread callbacks;
    SecondaryNetwork network{calls, callbacks};
    double now = 0;
    std::vector<std::string> heard;

    // The clock is set once and reads the fixture's time on each call, so tests move time through
    // the helper below.
    void automatic(platform::AutoAds mode) {
        network.setClock([this] { return now; });
        network.setAutomatic(mode);
    }
    // Calling this again with the same time is useful: it ticks once more, which lets a show made
    // since the last tick be answered.
    void at(double t) {
        now = t;
        network.tick();
    }

    // Each entry starts with the event and its placement, so an answer sent to the wrong placement
    // shows up in the comparison. The lambdas hold a pointer to the fixture, so a listener must
    // not outlive the test.
    platform::ShowListener listener() {
        platform::ShowListener l;
        l.failure = [this](const std::string& p, platform::ShowError e, const std::string& m) {
            heard.push_back("failure " + p + " " + platform::errorName(e) + " " + m);
        };
        l.start = [this](const std::string& p) { heard.push_back("start " + p); };
        l.click = [this](const std::string& p) { heard.push_back("click " + p); };
        l.complete = [this](const std::string& p, platform::CompletionState s) {
            heard.push_back("complete " + p +
                            (s == platform::CompletionState::Completed ? " completed" : " skipped"));
        };
        return l;
    }
    // A rewarded show has a single callback that is given the result and no placement, so its
    // entries in the list are bare words.
    platform::ShowOptions options() {
        return {[this](platform::ShowResult r) {
            heard.emplace_back(r == platform::ShowResult::Finished  ? "finished"
                               : r == platform::ShowResult::Skipped ? "skipped"
                                                                    : "failed");
        }};
    }
};

TEST_F(SecondaryNetworkTest, EveryCallOfTheGameIsOneLine) {
    network.initialize("5551234", true, true);
    network.setBannerPosition(platform::SecondaryBannerPosition::TopRight);
    network.loadBanner("Banner_Android", {});
    network.showBanner("Banner_Android", {});
    network.hideBanner();
    network.load("Interstitial_Android");
    // The second argument picks the overload: a listener logs "show", options log "showrewarded".
    // Both are empty here, as only the call lines matter.
    network.show("Interstitial_Android", platform::ShowListener{});
    network.show("Rewarded_Android", platform::ShowOptions{});
    network.initialize("42", false, false);
    EXPECT_THAT(calls.lines(),
                ElementsAre("secondary initialize 5551234 test=true perplacement=true",
                            "secondary banner position top-right", "secondary banner load Banner_Android",
                            "secondary banner show Banner_Android", "secondary banner hide",
                            "secondary load Interstitial_Android", "secondary show Interstitial_Android",
                            "secondary showrewarded Rewarded_Android",
                            "secondary initialize 42 test=false perplacement=false"));
    // The banner was shown and then hidden, so the later calls must leave it not shown.
    EXPECT_FALSE(network.bannerShown());
}

TEST_F(SecondaryNetworkTest, PositionsAndErrorsHaveTheNetworksNames) {
    const char* positions[] = {"top-left",      "top-center",   "top-right", "bottom-left",
                               "bottom-center", "bottom-right", "center"};
    // A position added to the enum needs its name added to the array at the same index, because
    // the loop runs to the platform's count.
    for (int i = 0; i < platform::kSecondaryBannerPositionCount; ++i) {
        EXPECT_STREQ(platform::toString(static_cast<platform::SecondaryBannerPosition>(i)), positions[i]);
    }
    for (const char* name : {"NOT_INITIALIZED", "NOT_READY", "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT",
                             "NO_CONNECTION", "ALREADY_SHOWING", "INTERNAL_ERROR"}) {
        // Each name goes to an error and back to text, so the two lookups cannot drift apart for
        // these seven. The lookup may find nothing, which is why the next line asserts before the
        // result is dereferenced.
        const auto error = platform::showErrorNamed(name);
        ASSERT_TRUE(error) << name;
        EXPECT_STREQ(platform::errorName(*error), name);
    }
    // Names are matched by case: the lower-case form of a valid name finds no error.
    EXPECT_FALSE(platform::showErrorNamed("not_ready"));
}

TEST_F(SecondaryNetworkTest, AnswersGoToTheLastLoadOrShowOfThePlacement) {
    // This load is replaced by the next one for the same placement, so "first loaded" must be
    // missing from the list at the end.
    network.loadBanner("Banner_Android", {[this] { heard.emplace_back("first loaded"); }, nullptr});
    network.loadBanner("Banner_Android", {[this] { heard.emplace_back("loaded"); },
                                          [this](const std::string& m) { heard.push_back("error " + m); }});
    // The return value says whether a load or show was there to take the answer. The interstitial
    // has had no banner load, so the third call returns false.
    EXPECT_TRUE(network.bannerLoaded("Banner_Android"));
    EXPECT_TRUE(network.bannerError("Banner_Android", "no fill"));
    EXPECT_FALSE(network.bannerLoaded("Interstitial_Android"));

    network.show("Interstitial_Android", listener());
    // One show takes several answers in a row, even a failure after its completion: events sent by
    // hand do not use the listener up.
    EXPECT_TRUE(network.showEvent("Interstitial_Android", platform::ShowEvent::Start));
    EXPECT_TRUE(network.showEvent("Interstitial_Android", platform::ShowEvent::Click));
    EXPECT_TRUE(network.showEvent("Interstitial_Android", platform::ShowEvent::Complete));
    EXPECT_TRUE(network.showFailed("Interstitial_Android", platform::ShowError::NoConnection, "offline"));
    // Shows with a listener and shows with options are kept apart, so a result finds nothing here
    // although the placement has been shown. The rewarded placement below is the mirror case.
    EXPECT_FALSE(network.result("Interstitial_Android", platform::ShowResult::Finished))
        << "no rewarded show";

    network.show("Rewarded_Android", options());
    EXPECT_TRUE(network.result("Rewarded_Android", platform::ShowResult::Skipped));
    EXPECT_FALSE(network.showEvent("Rewarded_Android", platform::ShowEvent::Start))
        << "no show with a listener";

    EXPECT_THAT(heard, ElementsAre("loaded", "error no fill", "start Interstitial_Android",
                                   "click Interstitial_Android", "complete Interstitial_Android completed",
                                   "failure Interstitial_Android NO_CONNECTION offline", "skipped"));
}

TEST_F(SecondaryNetworkTest, AutomaticPlacementShowsOncePerLoad) {
    automatic(platform::AutoAds::forScripts());
    network.initialize("5551234", true, true);
    network.load("Interstitial_Android");
    // The load made at 0 is ready at 0.5, so the shows at 0 and 0.1 both fail as not ready.
    network.show("Interstitial_Android", listener());
    at(0.1);
    network.show("Interstitial_Android", listener());  // nothing has changed yet: still not ready
    at(0.5);
    network.show("Interstitial_Android", listener());
    // The time is the same but the tick is new: it starts the show made just above, whose video
    // then runs from 0.5 to 1.5.
    at(0.5);
    ASSERT_TRUE(network.overlay());
    EXPECT_EQ(network.overlay()->unit, "Interstitial_Android");
    at(1.5);
    EXPECT_FALSE(network.overlay());
    // The show at 0.5 used up the only load, so this one fails like the first two, and the list
    // ends with a third NOT_READY.
    network.show("Interstitial_Android", listener());
    at(1.5);
    EXPECT_THAT(
        heard,
        ElementsAre("failure Interstitial_Android NOT_READY placement Interstitial_Android is not ready",
                    "failure Interstitial_Android NOT_READY placement Interstitial_Android is not ready",
                    "start Interstitial_Android", "complete Interstitial_Android completed",
                    "failure Interstitial_Android NOT_READY placement Interstitial_Android is not ready"));
}

TEST_F(SecondaryNetworkTest, AutomaticShowBeforeInitialisationFails) {
    automatic(platform::AutoAds::forScripts());
    network.show("Interstitial_Android", listener());
    network.show("Rewarded_Android", options());
    // A tick at time 0 is enough, as a failure does not wait for a load or a video. The listener
    // is told the reason, while the options callback hears only "failed".
    at(0);
    EXPECT_THAT(
        heard,
        ElementsAre("failure Interstitial_Android NOT_INITIALIZED the network is not initialised", "failed"));
}

TEST_F(SecondaryNetworkTest, InPlayARewardedShowFinishesOnlyWhenWatchedToTheEnd) {
    automatic(platform::AutoAds::forPlay());
    network.initialize("5551234", true, true);
    network.load("Rewarded_Android");
    at(1);
    network.show("Rewarded_Android", options());
    // The video began at 1 and lasts 5 seconds, so closing it at 2 gives "skipped".
    at(2);
    network.closeOverlay();
    network.load("Rewarded_Android");
    at(3);
    network.show("Rewarded_Android", options());
    // The second load, made at 2, is ready by 3. The show at 3 has run its 5 seconds at 8, so the
    // overlay counts as watched and closing it gives "finished".
    at(8);
    EXPECT_TRUE(network.overlay()->watched);
    network.closeOverlay();
    EXPECT_THAT(heard, ElementsAre("skipped", "finished"));
}

TEST_F(SecondaryNetworkTest, AutomaticBannerLoadsAfterHalfASecond) {
    automatic(platform::AutoAds::forScripts());
    // The error callback is null, which a load that fills does not need. The test never
    // initialises the network, and the banner still loads.
    network.loadBanner("Banner_Android", {[this] { heard.emplace_back("loaded"); }, nullptr});
    at(0.4);
    EXPECT_TRUE(heard.empty());
    at(0.5);
    EXPECT_THAT(heard, ElementsAre("loaded"));
}

}  // namespace
