#include "platform/calendar.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"

using engine::PrefsStore;

namespace platform {

namespace {

// The week the game ships with: cash on the first day, an item on each of the others.
constexpr std::array<std::pair<const char*, int>, Calendar::kDefaultDays> kDefaultRewards{{
    {"Cash", 500},
    {"Gun", 1},
    {"Shirt", 1},
    {"Hat", 1},
    {"Bottom", 1},
    {"Shirt", 1},
    {"Gun", 1},
}};

// Days since 1970-01-01 of a local time, rounding toward the past.
std::int64_t dayNumber(engine::LocalSeconds t) {
    std::int64_t day = t / Calendar::kSecondsPerDay;
    if (t % Calendar::kSecondsPerDay < 0) --day;
    return day;
}

}  // namespace

Calendar::Calendar() {
    for (const auto& [unit, amount] : kDefaultRewards) rewards_.push_back({unit, amount});
}

engine::Engine& Calendar::engine() const {
    if (!engine_) throw engine::EngineError("the daily-reward calendar is not connected to an engine");
    return *engine_;
}

// [SECTION] Reward records

const DailyReward& Calendar::getReward(int day) const {
    if (day < 1 || day > days()) {
        throw engine::IndexError("the calendar has no reward for day " + std::to_string(day) + " (it has " +
                                 std::to_string(days()) + " days)");
    }
    return rewards_[static_cast<std::size_t>(day - 1)];
}

void Calendar::extendTo(int count) {
    if (count > days()) rewards_.resize(static_cast<std::size_t>(count));
}

void Calendar::setAmount(int day, int amount) {
    if (day < 1) throw engine::IndexError("calendar days start at 1, not " + std::to_string(day));
    extendTo(day);
    rewards_[static_cast<std::size_t>(day - 1)].amount = amount;
}

// [SECTION] The claim notification

Calendar::Subscription Calendar::subscribe(std::string type, std::string operation, Listener listener) {
    const Subscription id = nextSubscription_++;
    listeners_.push_back({id, std::move(type), std::move(operation), std::move(listener)});
    return id;
}

void Calendar::unsubscribe(Subscription subscription) {
    std::erase_if(listeners_, [subscription](const Subscriber& s) { return s.id == subscription; });
}

void Calendar::notify(int day) {
    engine::Engine& e = engine();
    // Over a copy: a listener may close the view, which unsubscribes while we go through.
    const std::vector<Subscriber> listeners = listeners_;
    for (const Subscriber& s : listeners) {
        e.guarded(s.type, s.operation, [&] { s.listener(day); });
    }
}

// [SECTION] The clock and the claim

engine::LocalSeconds Calendar::now() const {
    return engine().localNow().seconds() + PrefsStore::getInt(kDebugTimeKey);
}

void Calendar::moveClock(std::int64_t seconds) {
    (void)engine();
    // The offset is an integer key: it stops at the ends of its range instead of wrapping.
    const std::int64_t moved = std::clamp<std::int64_t>(PrefsStore::getInt(kDebugTimeKey) + seconds,
                                                        std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
    PrefsStore::setInt(kDebugTimeKey, static_cast<std::int32_t>(moved));
}

CalendarState Calendar::state() const {
    const engine::LocalSeconds t = now();
    CalendarState s;
    const int lastDay = std::min(PrefsStore::getInt(kLastRewardKey), days());
    const auto lastTime = engine::parseLocalDateTime(PrefsStore::getString(kLastRewardTimeKey));
    // Never claimed, or a record that is not one of ours (a tampered save): a new streak.
    if (!lastTime || lastDay < 1) {
        s.available = true;
        return s;
    }
    const std::int64_t lastClaimDay = dayNumber(engine::toLocalSeconds(*lastTime));
    const std::int64_t gap = dayNumber(t) - lastClaimDay;
    const bool streakDone = lastDay >= days();
    if (gap <= 0) {
        // Claimed today, or the clock was set back to before that claim: setting the phone's
        // clock back and forth must not open an extra claim.
        s.claimedDays = lastDay;
        s.nextDay = streakDone ? 1 : lastDay + 1;
        s.secondsToNext = (lastClaimDay + 1) * kSecondsPerDay - t;
    } else if (gap == 1 && !streakDone) {
        s.available = true;
        s.claimedDays = lastDay;
        s.nextDay = lastDay + 1;
    } else {
        // A day missed, or the last day of the streak claimed yesterday: day 1 again.
        s.available = true;
    }
    return s;
}

bool Calendar::claim() {
    // A listener that presses the claim control again must not claim twice.
    if (claiming_) return false;
    const CalendarState s = state();
    if (!s.available) return false;
    // The listeners' grants and the record of the claim reach the file in one write, even
    // when a listener saves: a crash between the two would offer the same claim again.
    PrefsStore::Batch claimWrite;
    claiming_ = true;
    notify(s.nextDay);
    claiming_ = false;
    PrefsStore::setInt(kLastRewardKey, s.nextDay);
    PrefsStore::setString(kLastRewardTimeKey, engine::formatLocalDateTime(engine::toLocalDateTime(now())));
    claimWrite.commit();
    return true;
}

// [SECTION] The claim control

void Calendar::releaseClaimControl(const engine::Button* control) {
    if (claimControl_.get() == control) claimControl_ = nullptr;
}

std::string formatCountdown(engine::LocalSeconds seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace platform
