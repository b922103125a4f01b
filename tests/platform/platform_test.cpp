// The platform of one run: the current one, and its tie to the engine's frame (the
// automatic mode's timers, UI-thread log lines written at a fixed point).
#include "platform/platform.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"

namespace {

using ::testing::Contains;
using ::testing::Not;

// Registers a platform as the current one while it exists, and ties it to an engine whose frames
// drive its timed work. The tests step the clock by 0.1 s per frame and check that ad loads,
// initialisation and UI-thread log lines appear in the expected frame.
TEST(Platform, TheNewestPlatformIsTheCurrentOne) {
    // Without a platform, find() gives null while current() throws.
    EXPECT_EQ(platform::Platform::find(), nullptr);
    EXPECT_THROW((void)platform::Platform::current(), engine::EngineError);
    {
        platform::Platform first;
        EXPECT_EQ(&platform::Platform::current(), &first);
    }
    EXPECT_EQ(platform::Platform::find(), nullptr);
}

class ConnectedPlatform : public ::testing::Test {
protected:
    // Declared before the engine, which is built on this clock.
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    platform::Platform phone;

    void SetUp() override { phone.connect(engine); }
    void frame(double dt = 0.1) {
        clock.advance(dt);
        engine.frame();
    }
};

TEST_F(ConnectedPlatform, AutomaticFillsCountInTheEnginesRealTime) {
    phone.setAutomaticAds(platform::AutoAds::forScripts());
    auto ad = phone.primary.createInterstitial("i");
    int loads = 0;
    ad->onAdLoaded.add([&] { ++loads; });
    ad->loadAd({});  // at real time 0
    // Four frames reach 0.4 s and nothing has loaded; the fifth reaches 0.5 s and the load
    // completes.
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(loads, 0);
    frame();
    EXPECT_EQ(loads, 1) << "the frame at 0.5 s";
    // A loaded ad covers nothing until it is shown.
    EXPECT_EQ(phone.overlay(), std::nullopt);
}

TEST_F(ConnectedPlatform, AutomaticInitialisationCompletesInTheNextFrame) {
    phone.setAutomaticAds(platform::AutoAds::forScripts());
    int completed = 0;
    phone.primary.initialize([&](const platform::InitializationStatus&) { ++completed; });
    // The callback must not run inside initialize() itself.
    EXPECT_EQ(completed, 0);
    frame();
    EXPECT_EQ(completed, 1);
}

TEST_F(ConnectedPlatform, UiThreadLogLinesAreWrittenAtTheStartOfTheNextFrame) {
    auto activity = std::dynamic_pointer_cast<platform::Activity>(
        phone.android.findClass(platform::AndroidBridge::kPlayerActivityClass)
            ->getStaticObject("currentActivity"));
    activity->runOnUiThread([&] { phone.android.log("from the UI thread"); });
    activity->runOnUiThread([] { throw platform::JavaError("bad call"); });
    // Both runnables are finished here, so the line is missing from the engine's log because no
    // frame has run, not because the work is late.
    phone.android.waitIdle();
    EXPECT_THAT(engine.log().lines(), Not(Contains("from the UI thread")));
    frame();
    EXPECT_THAT(engine.log().lines(), Contains("from the UI thread"));
    EXPECT_THAT(engine.log().lines(), Contains("ERROR: UI thread: bad call"));
    EXPECT_EQ(engine.log().errorCount(), 1);
}

TEST_F(ConnectedPlatform, TheOverlayIsEitherNetworksShownAd) {
    phone.setAutomaticAds(platform::AutoAds::forPlay());
    phone.secondary.initialize("g", true, true);
    phone.secondary.load("Interstitial_Android");
    // Six frames give 0.6 s, time enough for the automatic load to complete before show().
    for (int i = 0; i < 6; ++i) frame();
    phone.secondary.show("Interstitial_Android", platform::ShowListener{});
    frame();
    ASSERT_TRUE(phone.overlay());
    EXPECT_EQ(phone.overlay()->network, "secondary");
    // Closing takes effect at once, with no frame in between.
    phone.closeOverlay();
    EXPECT_FALSE(phone.overlay());
}

}  // namespace
