// Where the engine's time comes from. Play uses the system clock; scripts and tests use a
// virtual one that moves only when told, which makes every run exact and the same on any
// machine.
//
// Two readings: real seconds (monotonic, for frame times and real-time waits), which the
// engine reads once at the start of every frame so every callback in a frame sees the
// same frame times; and the local date and time (what the phone's clock shows; the
// player may set it back), which is read afresh, to the microsecond, whenever the game
// asks, so a clock changed in the middle of a frame is seen by the next read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds since 1970-01-01 00:00:00 of the local calendar (no time zone arithmetic:
// the value is what the wall clock shows).
using LocalSeconds = std::int64_t;

inline constexpr std::int64_t kMicrosPerSecond = 1'000'000;

// One reading of the local clock: microseconds since 1970-01-01 00:00:00 of the local
// calendar.
struct LocalInstant {
    std::int64_t micros = 0;

    // The whole seconds, rounded down (also before 1970).
    [[nodiscard]] LocalSeconds seconds() const {
        return micros >= 0 ? micros / kMicrosPerSecond
                           : -((-micros + kMicrosPerSecond - 1) / kMicrosPerSecond);
    }
    auto operator<=>(const LocalInstant&) const = default;
};

// Seconds from `from` to `to`; negative when `to` is earlier.
[[nodiscard]] inline double secondsBetween(LocalInstant from, LocalInstant to) {
    return static_cast<double>(to.micros - from.micros) / static_cast<double>(kMicrosPerSecond);
}

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int microsecond = 0;
};

// Whole seconds: the microseconds of `t` are dropped.
LocalSeconds toLocalSeconds(const LocalDateTime& t);
LocalDateTime toLocalDateTime(LocalSeconds s);
LocalInstant toLocalInstant(const LocalDateTime& t);
LocalDateTime toLocalDateTime(LocalInstant t);
// "YYYY-MM-DD HH:MM:SS", optionally with a fraction of a second of one to six digits
// ("12:00:59.5"); nothing when the text is not a valid date and time.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text);
// "YYYY-MM-DD HH:MM:SS", with the fraction of a second only when there is one, to the
// microsecond and without trailing zeros, so the text reads back as the same instant.
std::string formatLocalDateTime(const LocalDateTime& t);

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double realSeconds() = 0;
    virtual LocalInstant localNow() = 0;
    // The local date and time in whole seconds.
    [[nodiscard]] LocalSeconds localTime() { return localNow().seconds(); }
};

class SystemClock final : public Clock {
public:
    double realSeconds() override;
    LocalInstant localNow() override;
};

// Real time moves only by advance(); the local clock moves with it and can be set,
// forward or back, like a phone's.
class VirtualClock final : public Clock {
public:
    static constexpr LocalDateTime kDefaultStart{2030, 1, 1, 12, 0, 0};

    double realSeconds() override { return real_; }
    LocalInstant localNow() override;

    void advance(double seconds) { real_ += seconds; }
    void setLocalTime(const LocalDateTime& t);

private:
    double real_ = 0;
    // The local time is localBase_ + (real_ - realAtBase_), the real part rounded to the
    // microsecond, so sixty frames of 1/60 s make exactly one second.
    LocalInstant localBase_ = toLocalInstant(kDefaultStart);
    double realAtBase_ = 0;
};

}  // namespace engine
