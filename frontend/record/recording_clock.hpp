// The clock a recorded session runs on: a virtual clock that follows the system's frame
// by frame, in steps a script can say again. Frames that keep to the 1/60 s beat last
// exactly 1/60 s, as a script's default frame does; a stall of more than a frame lasts
// what it took, to the millisecond. So a recording is mostly `frame N` lines, and its replay sees
// the very frame times the session saw.
//
// The local date and time start at the system's, to the second, and then move with the
// frames; when the system's clock has gone more than kJumpSeconds away from it (the
// player set the clock), it jumps to the system's and the recording says `localtime`.
#pragma once

#include <optional>

#include "engine/clock.hpp"

namespace record {

class RecordingClock {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;
    static constexpr engine::LocalSeconds kJumpSeconds = 2;
    // The longest frame a script can say (`dt`).
    static constexpr double kLongestFrame = 3600;

    // Follows the system's clock, on a beat of 60 frames a second.
    RecordingClock();
    // Follows another clock, on a beat of `frameSeconds` (tests follow a virtual one).
    RecordingClock(engine::Clock& source, double frameSeconds);
    RecordingClock(const RecordingClock&) = delete;
    RecordingClock& operator=(const RecordingClock&) = delete;

    [[nodiscard]] engine::VirtualClock& clock() { return clock_; }
    // The local date and time the session starts at.
    [[nodiscard]] const engine::LocalDateTime& start() const { return start_; }

    // The real seconds the coming frame lasts, measured since the last call.
    double nextFrame();
    // The system's local time, when the session's has drifted too far from it; the
    // session's clock is set to it.
    std::optional<engine::LocalDateTime> localJump();

private:
    engine::VirtualClock clock_;
    engine::SystemClock system_;
    engine::Clock& source_;
    double beat_;
    engine::LocalDateTime start_;
    double due_ = -1;  // when the current frame was due on the beat, system seconds
};

}  // namespace record
