#include "web/compat/charconv_floats.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace compat {

namespace {

// A finite value's shortest decimal digits that read back as the same value (as a float
// when `single`), and the power of ten of the first digit: value = d.ddd x 10^exponent.
// At each digit count the correctly rounded digits come first; where a power of two makes
// the values that read back lopsided around the value, the next digits up or down may be
// the only ones of that length that do, and they are the native library's choice then.
struct Digits {
    std::string digits;
    int exponent = 0;
};

bool readsBack(const Digits& d, double value, bool single) {
    const std::string text =
        d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
    return single ? std::strtof(text.c_str(), nullptr) == static_cast<float>(value)
                  : std::strtod(text.c_str(), nullptr) == value;
}

// The same number of digits, one unit of the last digit up or down.
Digits neighbour(Digits d, int step) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    const char wrap = step > 0 ? '9' : '0';
    while (i >= 0 && s[static_cast<std::size_t>(i)] == wrap)
        s[static_cast<std::size_t>(i--)] = step > 0 ? '0' : '9';
    if (i < 0) return {};  // past a power of ten: not a neighbour of this length
    s[static_cast<std::size_t>(i)] = static_cast<char>(s[static_cast<std::size_t>(i)] + step);
    if (s[0] == '0') return {};
    return d;
}

Digits roundedDigits(double value, int precision) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    Digits out;
    const char* e = std::strchr(text, 'e');
    for (const char* p = text; p != e; ++p) {
        if (*p >= '0' && *p <= '9') out.digits += *p;
    }
    out.exponent = std::atoi(e + 1);
    return out;
}

Digits shortestDigits(double value, bool single) {
    for (int precision = 0; precision < 17; ++precision) {
        Digits rounded = roundedDigits(value, precision);
        if (readsBack(rounded, value, single)) return rounded;
        for (const int step : {1, -1}) {
            Digits next = neighbour(rounded, step);
            if (!next.digits.empty() && readsBack(next, value, single)) return next;
        }
    }
    return roundedDigits(value, 16);
}

std::string fixedOf(const Digits& d, double value) {
    const int n = static_cast<int>(d.digits.size());
    // An integer wider than its shortest digits is written out exactly, as printf does,
    // not padded with zeros.
    if (n < d.exponent + 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (n == d.exponent + 1) return d.digits;
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    return d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string scientificOf(const Digits& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int size = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    if (size < 10) text += '0';
    return text + std::to_string(size);
}

// Text for the values that have no digits to look for.
std::string specialText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return std::signbit(value) ? "-0" : "0";
}

std::string textOf(double value, FloatFormat format, bool single) {
    if (!std::isfinite(value) || value == 0) {
        std::string text = specialText(value);
        if (value == 0 && format == FloatFormat::Scientific) return text + "e+00";
        return text;
    }
    const std::string sign = value < 0 ? "-" : "";
    const Digits d = shortestDigits(std::fabs(value), single);
    switch (format) {
        case FloatFormat::Fixed:
            return sign + fixedOf(d, std::fabs(value));
        case FloatFormat::Scientific:
            return sign + scientificOf(d);
        case FloatFormat::General: {
            // %g's choice at its default precision, with the shortest digits.
            if (d.exponent < -4 || d.exponent >= 6) return sign + scientificOf(d);
            return sign + fixedOf(d, std::fabs(value));
        }
        case FloatFormat::Shortest:
            break;
    }
    // The shorter of the two forms; plain decimal when they are as long.
    std::string fixed = fixedOf(d, std::fabs(value));
    std::string scientific = scientificOf(d);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace

std::to_chars_result floatToChars(char* first, char* last, double value, FloatFormat format, bool single) {
    const std::string text = textOf(value, format, single);
    if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, std::errc::value_too_large};
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc()};
}

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value, bool fixedOnly) {
    // The longest run that makes a number: [-]digits[.digits], then [e[+-]digits] unless fixed.
    const char* p = first;
    auto digits = [&p, last] {
        const char* start = p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
        return p - start;
    };
    if (p != last && *p == '-') ++p;
    std::ptrdiff_t count = digits();
    if (p != last && *p == '.') {
        ++p;
        count += digits();
    }
    if (count == 0) return {first, std::errc::invalid_argument};
    if (!fixedOnly && p != last && (*p == 'e' || *p == 'E')) {
        const char* mark = p;
        ++p;
        if (p != last && (*p == '+' || *p == '-')) ++p;
        if (digits() == 0) p = mark;
    }
    const std::string text(first, p);
    errno = 0;
    const double read = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace compat
