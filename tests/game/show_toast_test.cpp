// Toasts: shown on the Android UI thread with their own text, dropped on a desktop.
#include "game/ads/show_toast.hpp"

#include <future>

#include "ads_fixture.hpp"

namespace adstest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

TEST_F(AdsTest, AToastIsShownOnTheUiThreadAndItsLogLineLandsInTheNextFrame) {
    ShowToast::showToastMessage("1000 Cash Received");
    EXPECT_EQ(ShowToast::toastString, "1000 Cash Received");
    EXPECT_THAT(toasts(), ElementsAre("1000 Cash Received"));
    EXPECT_EQ(phone.android.toasts()[0].duration, platform::ToastClass::kLengthShort);
    // The line is not there yet although the toast is: what the UI thread logs waits for the next
    // frame.
    EXPECT_THAT(engine.log().lines(), Not(Contains("Running on UI thread")));
    frame();
    EXPECT_EQ(count(engine.log().lines(), "Running on UI thread"), 1);
}

TEST_F(AdsTest, EachToastKeepsItsOwnTextWhenTheUiThreadIsBehind) {
    auto activity = std::dynamic_pointer_cast<platform::Activity>(
        phone.android.findClass(platform::AndroidBridge::kPlayerActivityClass)
            ->getStaticObject("currentActivity"));
    std::promise<void> release;
    // Holds the UI thread so that both toasts queue up behind it. By the time they run,
    // toastString already holds the second text; a toast reading it that late would show "On
    // Rewarded Video Skipped" twice.
    activity->runOnUiThread([f = release.get_future().share()] { f.wait(); });
    ShowToast::showToastMessage("No Video Available");
    ShowToast::showToastMessage("On Rewarded Video Skipped");
    EXPECT_EQ(ShowToast::toastString, "On Rewarded Video Skipped");
    // Until this is set the blocked thread cannot reach either toast.
    release.set_value();
    EXPECT_THAT(toasts(), ElementsAre("No Video Available", "On Rewarded Video Skipped"));
}

TEST_F(AdsTest, OnADesktopAToastShowsNothingAndLogsNothing) {
    phone.device = platform::Device::Desktop;
    ShowToast::showToastMessage("No Video Available");
    frame();
    EXPECT_THAT(toasts(), IsEmpty());
    EXPECT_THAT(engine.log().lines(), IsEmpty());
    // Still empty: on a desktop the text is not even stored.
    EXPECT_EQ(ShowToast::toastString, "");
}

TEST_F(AdsTest, ToastStringStartsEmptyInEveryRun) {
    ShowToast::showToastMessage("2 Gems Received");
    // Plays the part of a new run: the static goes back to its starting value, so no text carries
    // over.
    engine::Registry::global().resetStatics();
    EXPECT_EQ(ShowToast::toastString, "");
}

}  // namespace
}  // namespace adstest
