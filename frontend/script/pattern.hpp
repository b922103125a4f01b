// Patterns for every string a check compares: `*` matches any run of characters, `?`
// exactly one character (one UTF-8 sequence, so `?` matches "é"), and `\*` and `\?`
// match a literal star and question mark. Any other character, a lone backslash
// included, matches itself. An empty pattern matches only the empty text.
//
// Matching is the greedy two-pointer walk that, on a mismatch, retries from the last
// star one character further on: O(pattern * text) at worst, never exponential, so a
// star-heavy pattern against a long log line stays cheap.
#pragma once

#include <string>
#include <string_view>

namespace script {

bool matches(std::string_view pattern, std::string_view text);

// A pattern as a check holds it; text() is what the script wrote, for messages.
class Pattern {
public:
    Pattern() = default;
    explicit Pattern(std::string text) : text_(std::move(text)) {}

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] bool matches(std::string_view subject) const { return script::matches(text_, subject); }

    bool operator==(const Pattern&) const = default;

private:
    std::string text_;
};

}  // namespace script
