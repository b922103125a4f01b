#include "frontend/script/pattern.hpp"

namespace script {

namespace {

// Length of the UTF-8 character starting at text[pos]; a malformed byte counts as one
// character so that arbitrary bytes still match `?` one at a time.
std::size_t charLength(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (pos + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

bool isEscapedWildcard(std::string_view pattern, std::size_t p) {
    return pattern[p] == '\\' && p + 1 < pattern.size() && (pattern[p + 1] == '*' || pattern[p + 1] == '?');
}

}  // namespace

bool matches(std::string_view pattern, std::string_view text) {
    constexpr std::size_t kNoStar = std::string_view::npos;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t afterStar = kNoStar;  // pattern position just past the last star seen
    std::size_t starText = 0;         // where in the text that star's run currently ends

    while (t < text.size()) {
        if (p < pattern.size()) {
            if (pattern[p] == '*') {
                afterStar = ++p;
                starText = t;
                continue;
            }
            if (pattern[p] == '?') {
                ++p;
                t += charLength(text, t);
                continue;
            }
            const bool escaped = isEscapedWildcard(pattern, p);
            const char literal = escaped ? pattern[p + 1] : pattern[p];
            if (text[t] == literal) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        // Mismatch: let the last star swallow one more character and try again from there.
        if (afterStar == kNoStar) return false;
        starText += charLength(text, starText);
        t = starText;
        p = afterStar;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace script
