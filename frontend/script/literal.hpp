// Literal values as a script writes them: integers, floats, booleans and strings.
// A literal keeps the type it was written with; the runner converts when it meets the
// field (an integer literal may be compared with a float field, `expect value X.f = 3`).
// Integers are held in 64 bits so the runner, not the parser, decides what fits a field.
//
// Numbers are plain decimals: `3`, `-1`, `0.5` (no `+`, no exponent, no `.5`).
// Booleans are true/false, also on/off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace script {

using Literal = std::variant<std::int64_t, double, bool, std::string>;

enum class NumberShape { None, Integer, Float };

// Whether a word is written as a number at all, before any range question.
NumberShape numberShape(std::string_view word);

// nullopt when the word is not an integer or does not fit 64 bits.
std::optional<std::int64_t> toInteger(std::string_view word);
// A seed for the random numbers: decimal digits only, 0 to 2^64 - 1. `vornhelm play --seed`
// and a script's `seed` take the same words, so every recorded seed replays.
std::optional<std::uint64_t> toSeed(std::string_view word);
inline constexpr std::string_view kSeedRange = "a whole number from 0 to 18446744073709551615";

// Accepts integers and floats; nullopt when the word is neither or is out of range.
std::optional<double> toFloat(std::string_view word);

std::optional<bool> toBool(std::string_view word);

// The value of an integer or float literal; nullopt for booleans and strings.
std::optional<double> asNumber(const Literal& literal);

// How a literal reads back in a message: 3, 0.5, true, "text".
std::string toString(const Literal& literal);

}  // namespace script
