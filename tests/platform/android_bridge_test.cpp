// The Java bridge: classes by name, the UI thread behind runOnUiThread (a real one, or
// its work run inline by waitIdle), and what reaches the front end (toasts, shared texts).
#include "platform/android_bridge.hpp"

#include <future>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::AndroidBridge;
using platform::JavaError;
using platform::Threads;
using ::testing::ElementsAre;

// Tests that must hold in both modes loop over this array and build a fresh bridge for each mode,
// so no queue, log or hook carries over from one mode to the next.
constexpr Threads kBothModes[] = {Threads::Real, Threads::Inline};

// The cast yields null if the static holds something other than an Activity. Callers use the
// result unchecked, so they rely on what the first test establishes about "currentActivity".
std::shared_ptr<platform::Activity> activityOf(const AndroidBridge& bridge) {
    return std::dynamic_pointer_cast<platform::Activity>(
        bridge.findClass(AndroidBridge::kPlayerActivityClass)->getStaticObject("currentActivity"));
}

TEST(AndroidBridge, FindsItsClassesByNameAndTheirStaticsByName) {
    const platform::Device device = platform::Device::Android;
    AndroidBridge bridge(device);
    auto player = bridge.findClass(AndroidBridge::kPlayerActivityClass);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Activity>(player->getStaticObject("currentActivity")));
    // The template argument makes the result usable as a ToastClass without a cast by the caller.
    // Asking for a type that does not fit the named class throws, as the last check of this test
    // shows, so no null has to be handled here.
    auto toast = bridge.findClass<platform::ToastClass>("android.widget.Toast");
    EXPECT_EQ(toast->getStaticInt("LENGTH_SHORT"), 0);
    EXPECT_EQ(toast->getStaticInt("LENGTH_LONG"), 1);
    auto share = bridge.findClass("com.myplugin.test.ShareClass");
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::ShareComponent>(share->getStaticObject("instance")));

    // Four ways for a lookup to go wrong: an unknown class, an unknown static, a known static in
    // the wrong case, and a known class asked for as the wrong type. Each must raise JavaError
    // rather than return null or a default.
    EXPECT_THROW((void)bridge.findClass("android.widget.Snackbar"), JavaError);
    EXPECT_THROW((void)toast->getStaticInt("LENGTH_FOREVER"), JavaError);
    EXPECT_THROW((void)share->getStaticObject("Instance"), JavaError) << "names are case-sensitive";
    EXPECT_THROW((void)bridge.findClass<platform::ToastClass>("com.myplugin.test.ShareClass"), JavaError);
}

TEST(AndroidBridge, ThereIsNoBridgeOnADesktop) {
    const platform::Device device = platform::Device::Desktop;
    AndroidBridge bridge(device);
    // These same names resolve on the Android device in the other tests, so a throw here comes
    // from the device and not from a misspelt name.
    for (const char* name :
         {AndroidBridge::kPlayerActivityClass, AndroidBridge::kToastClass, AndroidBridge::kShareClass}) {
        EXPECT_THROW((void)bridge.findClass(name), JavaError) << name;
    }
}

TEST(AndroidBridge, RunOnUiThreadRunsInOrderOnOneOtherThread) {
    const platform::Device device = platform::Device::Android;
    AndroidBridge bridge(device, Threads::Real);
    auto activity = std::dynamic_pointer_cast<platform::Activity>(
        bridge.findClass(AndroidBridge::kPlayerActivityClass)->getStaticObject("currentActivity"));
    // The first runnable blocks on this future and keeps the UI thread busy while three more are
    // queued. A shared_future can be copied into the lambda, which a plain future, being
    // move-only, cannot.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // If runOnUiThread waited for its work, the test would hang here, because the promise is
    // fulfilled only after the loop.
    activity->runOnUiThread([released] { released.wait(); });
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the runnable runs after the loop has moved on.
        // The vectors need no lock: only the UI thread writes them, and the test reads them after
        // waitIdle.
        activity->runOnUiThread([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // The request returned while the UI thread was still busy with the first runnable.
    release.set_value();
    // No check may read the vectors before this returns, since until then the UI thread may still
    // be appending to them.
    bridge.waitIdle();
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
    ASSERT_EQ(threads.size(), 3U);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[2]);
}

TEST(AndroidBridge, ShownToastsAndSharedTextsReachTheFrontEnd) {
    const platform::Device device = platform::Device::Android;
    AndroidBridge bridge(device);
    auto toastClass = bridge.findClass<platform::ToastClass>(AndroidBridge::kToastClass);
    auto context = std::make_shared<platform::Context>();
    // makeText only builds the toast; it is show() that adds it to what bridge.toasts() reports.
    toastClass
        ->makeText(context, std::make_shared<platform::JavaString>("Hello"),
                   platform::ToastClass::kLengthShort)
        ->show();
    // Built with a valid context but never shown, so the count below stays at 1. The call after it
    // shows that a null context is refused when the toast is made, not when it is shown.
    auto made = toastClass->makeText(context, std::make_shared<platform::JavaString>("Not shown"), 0);
    EXPECT_THROW((void)toastClass->makeText(nullptr, std::make_shared<platform::JavaString>("x"), 0),
                 JavaError);
    ASSERT_EQ(bridge.toasts().size(), 1U) << "a toast is on screen only once shown";
    EXPECT_EQ(bridge.toasts()[0].text, "Hello");

    auto share = std::dynamic_pointer_cast<platform::ShareComponent>(
        bridge.findClass(AndroidBridge::kShareClass)->getStaticObject("instance"));
    // The text contains a line break and must still arrive as one entry, unsplit and unchanged.
    share->ShareOnClick("Vornhelm\nhttps://store.example/app/vornhelm");
    EXPECT_THAT(bridge.sharedTexts(), ElementsAre("Vornhelm\nhttps://store.example/app/vornhelm"));
}

TEST(AndroidBridge, InlineUiWorkRunsInOrderInWaitIdleOnTheCallersThread) {
    const platform::Device device = platform::Device::Android;
    AndroidBridge bridge(device, Threads::Inline);
    auto activity = activityOf(bridge);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 3; ++i) {
        // Runnable 0 queues its extra work when 1 and 2 are already waiting, so the 9 goes behind
        // them and the order is 0, 1, 2, 9. The extra work records no thread id, which is why
        // there are four values in one vector and three in the other.
        activity->runOnUiThread([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            // Work queued by the UI thread's own work runs in the same turn.
            if (i == 0) activity->runOnUiThread([&] { order.push_back(9); });
        });
    }
    EXPECT_TRUE(order.empty()) << "nothing runs before the main loop gives the UI thread its turn";
    bridge.waitIdle();
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 9));
    ASSERT_EQ(threads.size(), 3U);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    // A second turn finds the queue empty; were runnables kept after running, the size would grow
    // past 4.
    bridge.waitIdle();
    EXPECT_EQ(order.size(), 4U) << "each runnable once";
}

TEST(AndroidBridge, AnErrorOnTheUiThreadIsALogLineAndTheThreadGoesOn) {
    for (const Threads threads : kBothModes) {
        SCOPED_TRACE(threads == Threads::Real ? "real UI thread" : "inline UI thread");
        const platform::Device device = platform::Device::Android;
        AndroidBridge bridge(device, threads);
        // The hook is expected twice for two runnables, so it must also be called for the one that
        // throws. Skipping it on an error would give 1.
        int hooks = 0;
        bridge.setOnUiWork([&] { ++hooks; });
        auto activity = activityOf(bridge);
        // The exception must be caught where the runnable runs. If it came out of waitIdle in
        // inline mode, or left the thread function in real mode, the second runnable would never
        // be reached.
        activity->runOnUiThread([] { throw JavaError("no such method"); });
        bool after = false;
        activity->runOnUiThread([&] {
            bridge.log("after");
            after = true;
        });
        bridge.waitIdle();
        EXPECT_TRUE(after);
        EXPECT_EQ(hooks, 2);
        // Taking the lines also empties the log, so the result is kept in a variable and checked
        // from there. The error flag is what tells the line made from the exception from the one
        // written by log().
        const auto lines = bridge.takeLogLines();
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_TRUE(lines[0].error);
        EXPECT_EQ(lines[0].text, "no such method");
        EXPECT_FALSE(lines[1].error);
        EXPECT_EQ(lines[1].text, "after");
        EXPECT_TRUE(bridge.takeLogLines().empty()) << "each line once";
    }
}

TEST(AndroidBridge, ShutdownRunsWhatIsQueuedAndDropsLaterWork) {
    for (const Threads threads : kBothModes) {
        SCOPED_TRACE(threads == Threads::Real ? "real UI thread" : "inline UI thread");
        const platform::Device device = platform::Device::Android;
        AndroidBridge bridge(device, threads);
        auto activity = activityOf(bridge);
        int ran = 0;
        // There is no waitIdle between this and shutdown, so shutdown itself has to run the queue.
        // In inline mode nothing else would have run it.
        activity->runOnUiThread([&] { ++ran; });
        bridge.shutdown();
        EXPECT_EQ(ran, 1) << "queued work runs before the UI thread stops";
        // Queueing after shutdown neither throws nor runs the work, and waitIdle must return
        // instead of waiting for a runnable that nobody will execute.
        activity->runOnUiThread([&] { ++ran; });
        bridge.waitIdle();
        EXPECT_EQ(ran, 1);
    }
}

}  // namespace
