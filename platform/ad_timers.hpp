// The automatic mode's timers: actions due at a real time on the engine's clock, taken
// in the order they fall due (ties in the order they were set). Not locked: each
// network keeps its timers under its own lock and runs the actions outside it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class AdTimers {
public:
    void at(double due, std::function<void()> action) {
        timers_.push_back({due, serial_++, std::move(action)});
    }

    std::vector<std::function<void()>> takeDue(double now) {
        std::vector<Timer> due;
        auto keep = std::stable_partition(timers_.begin(), timers_.end(),
                                          [now](const Timer& t) { return t.due > now; });
        due.assign(std::make_move_iterator(keep), std::make_move_iterator(timers_.end()));
        timers_.erase(keep, timers_.end());
        std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.serial < b.serial;
        });
        std::vector<std::function<void()>> actions;
        actions.reserve(due.size());
        for (Timer& t : due) actions.push_back(std::move(t.action));
        return actions;
    }

    [[nodiscard]] bool empty() const { return timers_.empty(); }
    void clear() { timers_.clear(); }

private:
    struct Timer {
        double due;
        std::uint64_t serial;
        std::function<void()> action;
    };
    std::vector<Timer> timers_;
    std::uint64_t serial_ = 0;
};

}  // namespace platform
