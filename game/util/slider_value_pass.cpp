#include "game/util/slider_value_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace util {

namespace {
// Past 2^53 every double is a whole number anyway; the cut keeps the cast defined.
constexpr double kLargest = 9007199254740992.0;
}  // namespace

std::string percentText(float content) {
    auto value = static_cast<double>(content * 100.0f);
    if (std::isnan(value)) value = 0;
    value = std::clamp(value, -kLargest, kLargest);
    double rounded = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(rounded, 2.0) != 0) {
        rounded -= std::copysign(1.0, value);
    }
    return std::to_string(static_cast<std::int64_t>(rounded)) + "%";
}

}  // namespace util

void SliderValuePass::UpdateProgress(float content) { progress->text = util::percentText(content); }
