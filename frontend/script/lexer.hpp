// Splits one line of a scenario script into tokens: bare words and double-quoted
// strings. It knows nothing about commands; the parser decides what a word means
// (a keyword, a number, a reference), so "3" is a word here and "\"3\"" a string.
//
// A line is blank-separated words. A `#` that starts a word begins a comment (so
// `frame 3 # ok` has two words, while `a#b` is one word and `"a # b"` one string).
// Strings take the escapes \" \\ \n \t; \* and \? are kept as written so that a
// pattern can still tell a literal star from a wildcard.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class TokenKind { Word, String };

struct Token {
    TokenKind kind = TokenKind::Word;
    std::string text;  // a string's text with its escapes already applied

    bool operator==(const Token&) const = default;
};

struct LexResult {
    std::vector<Token> tokens;
    std::optional<std::string> error;  // set on an unterminated string or a bad escape
};

// Blanks separate words; a carriage return counts as one, so CRLF scripts read the same.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

LexResult lexLine(std::string_view line);

// A piece of script text made safe to show inside an error message: control bytes
// become \xNN and long text is cut, so one bad line always gives one short message.
std::string printable(std::string_view text, std::size_t maxBytes = 48);

// How a token reads in "got ..." messages: `"abc"` for a word, `the string "abc"`.
std::string describeToken(const Token& token);

}  // namespace script
