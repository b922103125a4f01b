#include "frontend/script/pattern.hpp"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace script {
namespace {

struct PatternCase {
    const char* pattern;
    const char* text;
    bool matches;
};

TEST(Pattern, MatchesTable) {
    const PatternCase cases[] = {
        {"", "", true},
        {"", "a", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"Bought *", "bought gloves", false},  // case matters
        {"*", "", true},
        {"*", "anything at all", true},
        {"**a**", "xa", true},
        {"*x", "xxxx", true},
        {"*.png", "gun.png", true},
        {"*.png", "gun.png.bak", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"a*b", "abab", true},
        {"primary banner create * bottom", "primary banner create banner-unit standard bottom", true},
        {"Level ?", "Level 3", true},
        {"Level ?", "Level 10", false},
        {"a?c", "ac", false},
        {"?", "", false},
        {"\\*", "*", true},
        {"\\*", "x", false},
        {"\\?", "?", true},
        {"\\?", "a", false},
        {"price: 5\\*", "price: 5*", true},
        {"price: 5\\*", "price: 50", false},
        {"*\\*", "a*", true},
        {"*\\*", "ab", false},
        {"\\a", "\\a", true},  // a backslash before anything else is itself
        {"end\\", "end\\", true},
        {"?", "\xC3\xA9", true},  // é is one character
        {"??", "\xC3\xA9", false},
        {"*??", "\xE2\x82\xAC", false},  // € is one character, whatever the star swallows
        {"*?", "\xE2\x82\xAC", true},
        // Two characters then 'a': "€a€" has none, unless the star stops inside the first €.
        {"*??a*",
         "\xE2\x82\xAC"
         "a"
         "\xE2\x82\xAC",
         false},
        {"?", "\xFF", true},  // a stray byte is one character too
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' text '" + c.text + "'");
        EXPECT_EQ(matches(c.pattern, c.text), c.matches);
        EXPECT_EQ(Pattern(c.pattern).matches(c.text), c.matches);
    }
}

// A backtracking matcher takes exponential time on these; ours stays linear per star.
TEST(Pattern, StarHeavyPatternsOnLongTextsStayFast) {
    const std::string longText(200'000, 'a');
    std::string manyStars;
    for (int i = 0; i < 30; ++i) manyStars += "*a";

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(matches(manyStars + "*b", longText));
    EXPECT_TRUE(matches(manyStars + "*", longText));
    EXPECT_TRUE(matches("*?*?*?*?*?*?*?*?", longText));
    EXPECT_FALSE(matches("*a*a*a*a*a*a*a*a*a*a*a*a*ab", longText));
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
}  // namespace script
