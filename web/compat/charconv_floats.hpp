// The floating-point half of <charconv> that the browser's C++ library (libc++ 13) lacks:
// std::to_chars for float and double (shortest, fixed, scientific, general) and
// std::from_chars for double. The text is the same as the native build's, digit for digit,
// so a script's output, a recording and a number shown on screen read the same in a page
// as on the desktop. Force-included into every file of the browser build (web/CMakeLists.txt);
// the native build never sees it.
#pragma once

#include <charconv>
#include <system_error>

namespace compat {

enum class FloatFormat { Shortest, Fixed, Scientific, General };

std::to_chars_result floatToChars(char* first, char* last, double value, FloatFormat format, bool single);
std::from_chars_result doubleFromChars(const char* first, const char* last, double& value, bool fixedOnly);

}  // namespace compat

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline compat::FloatFormat compatFormat(chars_format format) {
    switch (format) {
        case chars_format::fixed:
            return compat::FloatFormat::Fixed;
        case chars_format::scientific:
            return compat::FloatFormat::Scientific;
        default:
            return compat::FloatFormat::General;
    }
}

inline to_chars_result to_chars(char* first, char* last, double value) {
    return compat::floatToChars(first, last, value, compat::FloatFormat::Shortest, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return compat::floatToChars(first, last, value, compatFormat(format), false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return compat::floatToChars(first, last, value, compat::FloatFormat::Shortest, true);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return compat::floatToChars(first, last, value, compatFormat(format), true);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return compat::doubleFromChars(first, last, value, format == chars_format::fixed);
}

}  // namespace std
#endif
