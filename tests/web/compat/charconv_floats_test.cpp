// The browser build's float and double text (web/compat) against the native C++
// library's, which scripts, recordings and the screen are checked against: every form,
// digit for digit, on values picked for their traps and on random ones.
#include "web/compat/charconv_floats.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using compat::FloatFormat;

// One row ties a format of the function under test to the native call whose text it must equal.
struct Form {
    FloatFormat ours;
    std::chars_format native;
    bool plain;  // the overload without a format
};

// Shortest has no native format of its own, so its `general` is only a filler: `plain` makes
// native() call the overload that takes none.
constexpr Form kForms[] = {
    {FloatFormat::Shortest, std::chars_format::general, true},
    {FloatFormat::Fixed, std::chars_format::fixed, false},
    {FloatFormat::Scientific, std::chars_format::scientific, false},
    {FloatFormat::General, std::chars_format::general, false},
};

// T picks the native overload: a float 0.1 must be written as 0.1, not with the extra digits it
// shows once widened to double.
template <class T>
std::string native(T value, const Form& form) {
    // Fixed text is the longest: 2.2250738585072014e-308 takes "0." and 324 decimals, 326
    // characters, or 327 with a sign.
    char buffer[400];
    const auto result = form.plain ? std::to_chars(buffer, buffer + sizeof buffer, value)
                                   : std::to_chars(buffer, buffer + sizeof buffer, value, form.native);
    return {buffer, result.ptr};
}

// Floats arrive widened to double, which is exact; `single` asks for the digits that suffice for a
// float.
std::string ours(double value, const Form& form, bool single) {
    char buffer[400];
    const auto result = compat::floatToChars(buffer, buffer + sizeof buffer, value, form.ours, single);
    // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns a
    // string.
    EXPECT_EQ(result.ec, std::errc());
    return {buffer, result.ptr};
}

// Every form of the double and of the float nearest it.
void expectSameText(double value) {
    for (const Form& form : kForms) {
        // Text is compared, not numbers, so -0.0 written without its sign fails. A mismatch leaves
        // only this function: the callers go on with their next value.
        ASSERT_EQ(ours(value, form, false), native(value, form))
            << "double " << value << " form " << static_cast<int>(form.ours);
        const auto single = static_cast<float>(value);
        ASSERT_EQ(ours(single, form, true), native(single, form))
            << "float " << single << " form " << static_cast<int>(form.ours);
    }
}

TEST(CharconvFloats, ValuesWithTrapsReadAsTheNativeLibraryWritesThem) {
    const double cases[] = {
        0.0,
        -0.0,
        1,
        -1,
        0.1,
        2.5,
        100000,
        0.0001,
        1e-5,
        9.999e-6,
        1e15,
        999999999999999.9,
        1e16,
        123456,
        593320,
        80794777288704,  // where general and shortest pick differently
        38360311425662976,
        4.9538002194621208e+27,  // integers wider than their shortest digits
        1e22,
        1e23,
        5e-324,
        2.2250738585072014e-308,
        std::numeric_limits<double>::max(),
        6.6174449004242214e-24,  // at a power of two: the rounded digits do not read back
        9.5,
        0.3,
        1.0 / 3,
        2.0 / 3,
        1e-7,
        123.456,
        -0.000123,
        1e300,
        3.4028234663852886e38,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (const double value : cases) expectSameText(value);
}

TEST(CharconvFloats, RandomValuesReadAsTheNativeLibraryWritesThem) {
    std::mt19937_64 random(20270105);
    std::uniform_real_distribution<double> game(-1e6, 1e6);
    for (int i = 0; i < 1000; ++i) {
        // Raw bits spread over the whole range of exponents, subnormals included, which a uniform
        // distribution would hardly reach.
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        // NaN is left out of the comparison; infinities stay in.
        if (std::isnan(any)) continue;
        const double onScreen = game(random);
        // A whole number below 100000 times a power of two from -100 to 99: 3 with a draw of 98
        // gives 3 * 2^-2 = 0.75. The cast to int comes before the subtraction, which would wrap in
        // unsigned arithmetic.
        const double scaled =
            std::ldexp(static_cast<double>(random() % 100000), static_cast<int>(random() % 200) - 100);
        for (const double value : {any, onScreen, std::round(onScreen), onScreen / 1000, scaled}) {
            expectSameText(value);
        }
    }
}

TEST(CharconvFloats, ATooSmallBufferIsRefused) {
    // "1234.5" needs six characters.
    char buffer[3];
    const auto result =
        compat::floatToChars(buffer, buffer + sizeof buffer, 1234.5, FloatFormat::Fixed, false);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(CharconvFloats, ReadingMatchesTheNativeLibrary) {
    struct Case {
        const char* text;
        bool fixed;
    };
    // The flag matters for "1e5": fixed stops at the e and reads 1, general reads 100000.
    const Case cases[] = {
        {"0.5", true}, {"-12.25", true}, {"3", true},   {"1e5", true}, {"1e5", false},   {"2.5E-3", false},
        {"1e", false}, {".5", false},    {"abc", true}, {"-", true},   {"1e999", false}, {"7.x", true},
    };
    for (const Case& c : cases) {
        const char* last = c.text + std::strlen(c.text);
        const std::chars_format format = c.fixed ? std::chars_format::fixed : std::chars_format::general;
        // No case reads as -1, so a successful read that stores nothing is noticed.
        double nativeValue = -1;
        double ourValue = -1;
        const auto n = std::from_chars(c.text, last, nativeValue, format);
        const auto o = compat::doubleFromChars(c.text, last, ourValue, c.fixed);
        EXPECT_EQ(o.ec, n.ec) << c.text;
        // Offsets show how much text was consumed, also when reading fails.
        EXPECT_EQ(o.ptr - c.text, n.ptr - c.text) << c.text;
        if (n.ec == std::errc()) {
            EXPECT_EQ(ourValue, nativeValue) << c.text;
        }
    }
}

}  // namespace
