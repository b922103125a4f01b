/*
 * Recognises numbers and booleans in script words and turns typed literals back into numbers or
 * text. numberShape decides by spelling alone, and toInteger and toFloat consult it before
 * converting, so text that std::from_chars would accept only in part never yields a value.
 * Conversion failures come back as an empty optional, leaving the caller to word the message.
 */
#include "frontend/script/literal.hpp"

#include <charconv>
#include <cmath>

namespace script {

namespace {

std::size_t countDigits(std::string_view text, std::size_t from) {
    std::size_t n = 0;
    while (from + n < text.size() && text[from + n] >= '0' && text[from + n] <= '9') ++n;
    return n;
}

}  // namespace

NumberShape numberShape(std::string_view word) {
    // Only a minus sign is skipped, so `+3` has no number shape.
    std::size_t pos = (!word.empty() && word[0] == '-') ? 1 : 0;
    const std::size_t whole = countDigits(word, pos);
    // Rejects `-` and `.5`: a digit must come before the point.
    if (whole == 0) return NumberShape::None;
    pos += whole;
    if (pos == word.size()) return NumberShape::Integer;
    if (word[pos] != '.') return NumberShape::None;
    ++pos;
    const std::size_t fraction = countDigits(word, pos);
    // Digits must follow the point and reach the end. For `1.5.2`, pos is 2 and fraction 1, and 3
    // is not the length 5; `1.` and `1.5e3` fail too.
    if (fraction == 0 || pos + fraction != word.size()) return NumberShape::None;
    return NumberShape::Float;
}

std::optional<std::int64_t> toInteger(std::string_view word) {
    if (numberShape(word) != NumberShape::Integer) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> toSeed(std::string_view word) {
    // The empty check is needed because zero digits would equal a length of zero. Signs are
    // refused, and values up to 18446744073709551615 fit, beyond what toInteger can hold.
    if (word.empty() || countDigits(word, 0) != word.size()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

std::optional<double> toFloat(std::string_view word) {
    if (numberShape(word) == NumberShape::None) return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(word.data(), word.data() + word.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> toBool(std::string_view word) {
    // Matching is case-sensitive, and `1` and `0` are not booleans, so they remain numbers.
    if (word == "true" || word == "on") return true;
    if (word == "false" || word == "off") return false;
    return std::nullopt;
}

std::optional<double> asNumber(const Literal& literal) {
    // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
    if (const auto* i = std::get_if<std::int64_t>(&literal)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&literal)) return *d;
    return std::nullopt;
}

std::string toString(const Literal& literal) {
    struct Visitor {
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            // The shortest text that reads back as the same double: 0.1, not 0.1000000000000000055.
            char buffer[40];
            // The shortest form of a double takes at most 24 characters, so the buffer cannot run
            // out. to_chars writes no terminator, hence the string is built from the two pointers.
            // A whole double such as 3.0 prints as `3`.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
            return {buffer, result.ptr};
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Visitor{}, literal);
}

}  // namespace script
