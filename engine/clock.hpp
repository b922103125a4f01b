// Where the engine's time comes from. The engine reads its clock once at the start of
// every frame, so every callback in a frame sees the same instant. Play uses the
// system clock; scripts and tests use a virtual one that moves only when told, which
// makes every run exact and the same on any machine.
//
// Two readings: real seconds (monotonic, for frame times and real-time waits) and the
// local date and time (what the phone's clock shows; the player may set it back).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds since 1970-01-01 00:00:00 of the local calendar (no time zone arithmetic:
// the value is what the wall clock shows).
using LocalSeconds = std::int64_t;

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

LocalSeconds toLocalSeconds(const LocalDateTime& t);
LocalDateTime toLocalDateTime(LocalSeconds s);
// "YYYY-MM-DD HH:MM:SS"; nothing when the text is not a valid date and time.
std::optional<LocalDateTime> parseLocalDateTime(std::string_view text);
std::string formatLocalDateTime(const LocalDateTime& t);

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double realSeconds() = 0;
    virtual LocalSeconds localTime() = 0;
};

class SystemClock final : public Clock {
public:
    double realSeconds() override;
    LocalSeconds localTime() override;
};

// Real time moves only by advance(); the local clock moves with it and can be set,
// forward or back, like a phone's.
class VirtualClock final : public Clock {
public:
    static constexpr LocalDateTime kDefaultStart{2030, 1, 1, 12, 0, 0};

    double realSeconds() override { return real_; }
    LocalSeconds localTime() override;

    void advance(double seconds) { real_ += seconds; }
    void setLocalTime(const LocalDateTime& t);

private:
    double real_ = 0;
    // The local time is localBase_ + (real_ - realAtBase_), kept in exact halves.
    LocalSeconds localBase_ = toLocalSeconds(kDefaultStart);
    double realAtBase_ = 0;
};

}  // namespace engine
