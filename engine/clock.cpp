/*
 * Converts between calendar fields and counts from 1970, parses and prints the text form, and
 * reads the local time of both clocks. Dates pass through a day number, worked out in 400-year
 * eras whose years begin in March. The conversions take their fields as valid; parseLocalDateTime
 * is where ranges are checked. Calendar fields become an instant through toLocalInstant, whether
 * the system supplied them or a script set them.
 */
#include "engine/clock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts 29 February
    // last.
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down for years below zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: day 11017 gives 2000-03-01.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The terms take out leap days; on an era's last day, 146096, they leave 145999, so the year
    // is 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table unchecked.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

LocalSeconds toLocalSeconds(const LocalDateTime& t) {
    return daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
           std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
}

LocalDateTime toLocalDateTime(LocalSeconds s) {
    std::int64_t days = s / 86400;
    std::int64_t rest = s % 86400;
    // Before 1970 the remainder can be negative: -1 becomes day -1 and 86399 seconds, 23:59:59 on
    // 1969-12-31.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

LocalInstant toLocalInstant(const LocalDateTime& t) {
    return {toLocalSeconds(t) * kMicrosPerSecond + t.microsecond};
}

LocalDateTime toLocalDateTime(LocalInstant t) {
    const LocalSeconds whole = t.seconds();
    LocalDateTime d = toLocalDateTime(whole);
    // Not negative, because seconds() rounds down: -1 microsecond gives second -1 and 999999 here.
    d.microsecond = static_cast<int>(t.micros - whole * kMicrosPerSecond);
    return d;
}

std::optional<LocalDateTime> parseLocalDateTime(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() < kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    LocalDateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // The month is tested before daysInMonth indexes by it; the digits-only shape rules out
    // negative values.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    const std::string_view fraction = text.substr(kShape.size());
    if (!fraction.empty()) {
        if (fraction.size() < 2 || fraction.size() > 7 || fraction[0] != '.') return std::nullopt;
        std::int64_t scale = kMicrosPerSecond;
        std::int64_t micros = 0;
        for (char c : fraction.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            // Each digit is worth a tenth of the one before: .25 adds 200000, then 50000.
            scale /= 10;
            micros += (c - '0') * scale;
        }
        t.microsecond = static_cast<int>(micros);
    }
    return t;
}

std::string formatLocalDateTime(const LocalDateTime& t) {
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                          t.hour, t.minute, t.second);
    if (t.microsecond > 0 && t.microsecond < kMicrosPerSecond) {
        // The trimming loop stops at a nonzero digit, as the value is above 0: .500000 becomes .5.
        n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), ".%06d", t.microsecond);
        while (buffer[n - 1] == '0') buffer[--n] = '\0';
    }
    return buffer;
}

double SystemClock::realSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

LocalInstant SystemClock::localNow() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    const auto micros = duration_cast<microseconds>(now - system_clock::from_time_t(whole)).count();
    std::tm local{};
    localtime_r(&whole, &local);
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
    // to_time_t may round up or down, so the difference could be negative; the clamp keeps it
    // within one second.
    t.microsecond = static_cast<int>(std::clamp<std::int64_t>(micros, 0, kMicrosPerSecond - 1));
    return toLocalInstant(t);
}

LocalInstant VirtualClock::localNow() {
    // Measured from the last base, not summed per call, so rounding errors do not pile up.
    return {localBase_.micros + std::llround((real_ - realAtBase_) * static_cast<double>(kMicrosPerSecond))};
}

void VirtualClock::setLocalTime(const LocalDateTime& t) {
    localBase_ = toLocalInstant(t);
    // Time advanced before this call must not count towards the new setting; real_ stays, so
    // realSeconds is unaffected.
    realAtBase_ = real_;
}

}  // namespace engine
