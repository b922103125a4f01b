// The phone the game runs on, as far as the game can see it: the stand-ins for the
// services that are not on this machine. One Platform lives as long as one run of the
// application; front ends make it, hand it to the game's install, and drive it (a
// script's platform events, the terminal's overlays).
//
// The newest Platform is the current one, which game code reaches through current(),
// as phone code reaches the phone's services through static entry points. Every
// network call and callback of the game goes through it:
//   primary, secondary   the two ad networks (callbacks on `callbacks`' thread);
//   android              the Java bridge: activity, UI thread, toasts, share sheet;
//   threads              real threads for those two, or their work inline (threads.hpp);
//   calendar             the daily-reward calendar (its clock is the engine's local time);
//   calls                every call the game made into a network, one line each.
//
// connect() ties the platform to the run's engine: the automatic ad mode counts in the
// engine's real time and ticks once a frame, and work queued on the UI thread during a
// frame has settled by step 3 of the next (its log lines are written there), so a run
// is the same every time. Destroy the Platform before its engine: its threads post
// into the engine until they stop.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "platform/android_bridge.hpp"
#include "platform/auto_ads.hpp"
#include "platform/calendar.hpp"
#include "platform/call_log.hpp"
#include "platform/callback_thread.hpp"
#include "platform/primary_network.hpp"
#include "platform/secondary_network.hpp"

namespace engine {
class Engine;
}

namespace platform {

struct Platform {
    explicit Platform(Threads threads = kDefaultThreads);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Real threads, or their work inline on the main loop (the browser build).
    const Threads threads;
    Device device = Device::Android;
    CallLog calls;
    CallbackThread callbacks{threads};
    PrimaryNetwork primary{calls, callbacks};
    SecondaryNetwork secondary{calls, callbacks};
    AndroidBridge android{device, threads};
    Calendar calendar;

    // The platform of the run in progress; an EngineError when there is none.
    static Platform& current();
    static Platform* find();

    void connect(engine::Engine& engine);
    // Both networks, automatic (with these timings) or scripted (nothing).
    void setAutomaticAds(std::optional<AutoAds> mode);
    // Later network callbacks come from a separate thread.
    void setSeparateCallbackThread(bool on) { callbacks.setSeparate(on); }

    // The full-screen ad being shown, of either network.
    [[nodiscard]] std::optional<AdOverlay> overlay() const;
    void closeOverlay();

    // Waits for the UI thread and writes the log lines of other threads; the engine runs
    // this at the start of the frame after any UI work.
    void settle();

private:
    void postTick();
    void postSettle();

    engine::Engine* engine_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool automatic_ = false;
    bool ticking_ = false;
    std::atomic<bool> settlePending_{false};
};

}  // namespace platform
