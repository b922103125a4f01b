// Adding a grant to a stored balance. The store holds 32-bit integers and a daily amount
// is configurable, so a sum past the top stops there instead of overflowing into a
// negative balance.
#pragma once

#include <cstdint>
#include <limits>

namespace util {

constexpr std::int32_t clampedAdd(std::int32_t balance, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace util
