#include "frontend/record/recording_clock.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace record {

RecordingClock::RecordingClock() : RecordingClock(system_, kFrameSeconds) {}

RecordingClock::RecordingClock(engine::Clock& source, double frameSeconds)
    : source_(source), beat_(frameSeconds), start_(engine::toLocalDateTime(source.localTime())) {
    clock_.setLocalTime(start_);
}

double RecordingClock::nextFrame() {
    const double now = source_.realSeconds();
    if (due_ < 0) {
        due_ = now;
        return beat_;
    }
    // The frames keep to a 1/60 s beat, as the pacer does: a frame a little late is made
    // up by the next one coming early, so both count as 1/60 s. Only a frame more than a
    // whole frame behind the beat (a stall) lasts what it took, to the millisecond.
    const double previous = due_;
    due_ += beat_;
    if (now <= due_ + beat_) return beat_;
    due_ = now;
    // A script's frame lasts at most an hour: a machine asleep longer counts an hour, and
    // the local time catches up with a jump (localJump).
    return std::min(kLongestFrame, std::max(1.0, std::round((now - previous) * 1000)) / 1000);
}

std::optional<engine::LocalDateTime> RecordingClock::localJump() {
    const engine::LocalSeconds system = source_.localTime();
    if (std::llabs(system - clock_.localTime()) <= kJumpSeconds) return std::nullopt;
    const engine::LocalDateTime t = engine::toLocalDateTime(system);
    clock_.setLocalTime(t);
    return t;
}

}  // namespace record
