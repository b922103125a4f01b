// The daily-reward calendar: a streak of claims, at most one per calendar day of the
// phone's local clock. Day 1 is offered first; each claim on the day after the last one
// moves the streak on by a day, a day missed starts it again at day 1, and after the last
// configured day (seven by default) it starts again too.
//
// The calendar keeps its own state in the save, under keys of its own:
//   "LastReward"      the day last claimed (1..days), 0 or absent: none yet;
//   "LastRewardTime"  when it was claimed, "YYYY-MM-DD HH:MM:SS" on the calendar's clock;
//   "DebugTime"       seconds added to the local clock, so testers can move to tomorrow.
// A claim is written out at once, so a claim that has been granted cannot be offered
// again after a crash.
//
// Listeners subscribe to the claim notification, which carries the 1-based day and runs
// on the main thread before the claim is recorded; each listener runs inside the
// engine's callback boundary, so one that fails costs a log line and the others still
// hear of the claim. Each day has a reward record (unit text, amount) that listeners
// look up; day 1 is 500 cash.
//
// The calendar's view registers its claim control here, so a front end or a script can
// press it without knowing the view's class.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/ref.hpp"
#include "engine/widgets.hpp"

namespace engine {
class Engine;
}

namespace platform {

struct DailyReward {
    std::string unit;
    int amount = 0;
    bool operator==(const DailyReward&) const = default;
};

// What the calendar offers at one instant.
struct CalendarState {
    int claimedDays = 0;     // days of the current streak already claimed
    bool available = false;  // a claim can be made now
    int nextDay = 1;         // the day the next claim takes: now when available, else when it opens
    engine::LocalSeconds secondsToNext = 0;  // until the next claim opens; 0 when available
};

class Calendar {
public:
    static constexpr const char* kLastRewardKey = "LastReward";
    static constexpr const char* kLastRewardTimeKey = "LastRewardTime";
    static constexpr const char* kDebugTimeKey = "DebugTime";
    static constexpr int kDefaultDays = 7;
    static constexpr engine::LocalSeconds kSecondsPerDay = 86400;

    using Listener = std::function<void(int day)>;
    using Subscription = std::uint64_t;

    Calendar();

    // The engine whose local clock, save and callback boundary the calendar uses.
    void connect(engine::Engine& engine) { engine_ = &engine; }

    // [SECTION] Reward records
    [[nodiscard]] int days() const { return static_cast<int>(rewards_.size()); }
    // The record of a day from 1 to days(); an IndexError for any other day.
    [[nodiscard]] const DailyReward& getReward(int day) const;
    void setAmount(int day, int amount);
    // Makes the calendar at least `count` days long.
    void extendTo(int count);

    // [SECTION] The claim notification
    // `type` and `operation` name the listener in the error line if it fails.
    Subscription subscribe(std::string type, std::string operation, Listener listener);
    void unsubscribe(Subscription subscription);
    [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }
    // Tells every listener subscribed now that `day` is being claimed.
    void notify(int day);

    // [SECTION] The clock and the claim
    // The local date and time with the debug offset.
    [[nodiscard]] engine::LocalSeconds now() const;
    // Moves the calendar's clock by that many seconds (the offset is kept in the save).
    void moveClock(std::int64_t seconds);
    void nextDay() { moveClock(kSecondsPerDay); }
    [[nodiscard]] CalendarState state() const;
    // Claims the day on offer: notifies, then records and writes out the claim. Returns
    // false, doing nothing, when no claim is available.
    bool claim();

    // [SECTION] The claim control
    void setClaimControl(engine::Ref<engine::Button> control) { claimControl_ = std::move(control); }
    // Forgets the control only if it is still this one (a newer view may have taken over).
    void releaseClaimControl(const engine::Button* control);
    [[nodiscard]] const engine::Ref<engine::Button>& claimControl() const { return claimControl_; }

private:
    struct Subscriber {
        Subscription id;
        std::string type;
        std::string operation;
        Listener listener;
    };

    [[nodiscard]] engine::Engine& engine() const;

    engine::Engine* engine_ = nullptr;
    std::vector<DailyReward> rewards_;
    std::vector<Subscriber> listeners_;
    Subscription nextSubscription_ = 1;
    engine::Ref<engine::Button> claimControl_;
    bool claiming_ = false;
};

// "HH:MM:SS", hours counted on past 24.
std::string formatCountdown(engine::LocalSeconds seconds);

}  // namespace platform
