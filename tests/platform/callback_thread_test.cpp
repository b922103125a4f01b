// Where network callbacks run, and that the one who raised an event waits for its
// callback in either mode.
#include "platform/callback_thread.hpp"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(CallbackThread, RunsOnTheCallersThreadUntilASeparateOneIsAsked) {
    platform::CallbackThread callbacks;
    std::thread::id ranOn;
    // The variable is read straight after the call with no lock, which works because deliver does
    // not return before the callback has run.
    callbacks.deliver([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    callbacks.setSeparate(true);
    EXPECT_TRUE(callbacks.separate());
    std::thread::id first, second;
    callbacks.deliver([&] { first = std::this_thread::get_id(); });
    callbacks.deliver([&] { second = std::this_thread::get_id(); });
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(first, second) << "one network thread";

    // Switching back takes effect from the next delivery, on an object that has already used its
    // separate thread.
    callbacks.setSeparate(false);
    callbacks.deliver([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(CallbackThread, InlineRunsEveryCallbackOnTheCallersThreadEvenWhenASeparateOneIsAsked) {
    // In this mode separate() tells only what was asked for, not where callbacks run, so it must
    // not be used to work out the current thread.
    platform::CallbackThread callbacks(platform::Threads::Inline);
    callbacks.setSeparate(true);
    EXPECT_TRUE(callbacks.separate()) << "the request is remembered";
    std::thread::id ranOn;
    callbacks.deliver([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // The exception reaches the caller just as it does with a separate thread, so code that raises
    // events can handle errors the same way in both modes.
    EXPECT_THROW(callbacks.deliver([] { throw std::runtime_error("boom"); }), std::runtime_error);
    callbacks.setSeparate(false);
    EXPECT_FALSE(callbacks.separate());
}

TEST(CallbackThread, DeliverReturnsOnlyOnceTheCallbackHasRun) {
    platform::CallbackThread callbacks;
    callbacks.setSeparate(true);
    bool done = false;
    callbacks.deliver([&] {
        // The pause makes a missing wait visible: a deliver that returned early would reach the
        // check while the flag was still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        done = true;
    });
    EXPECT_TRUE(done);
}

TEST(CallbackThread, AnErrorInTheCallbackComesBackToTheCaller) {
    platform::CallbackThread callbacks;
    callbacks.setSeparate(true);
    // The exception is thrown on the separate thread and has to be carried over to the one waiting
    // in deliver. Left uncaught there, it would end the whole process.
    EXPECT_THROW(callbacks.deliver([] { throw std::runtime_error("boom"); }), std::runtime_error);
    bool after = false;
    callbacks.deliver([&] { after = true; });
    EXPECT_TRUE(after) << "the thread survives";
}

TEST(CallbackThread, ACallbackRaisingAnotherEventDoesNotWaitForItself) {
    platform::CallbackThread callbacks;
    callbacks.setSeparate(true);
    bool inner = false;
    // The inner deliver is called on the callback thread itself. If it queued its work and waited,
    // it would block the only thread able to run that work, so it has to run the callback
    // directly.
    callbacks.deliver([&] { callbacks.deliver([&] { inner = true; }); });
    EXPECT_TRUE(inner);
}

TEST(CallbackThread, ManyThreadsMayRaiseEventsAtOnce) {
    platform::CallbackThread callbacks;
    callbacks.setSeparate(true);
    std::atomic<int> count{0};
    std::vector<std::thread> raisers;
    raisers.reserve(4);
    for (int t = 0; t < 4; ++t) {
        raisers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) callbacks.deliver([&] { ++count; });
        });
    }
    // Joining first means that every deliver has returned before the count is read: 4 threads
    // times 200 events is 800, with none lost or run twice.
    for (auto& r : raisers) r.join();
    EXPECT_EQ(count.load(), 800);
}

}  // namespace
