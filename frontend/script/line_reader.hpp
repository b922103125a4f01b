// The parser's cursor over the tokens of one line. Every read names what it wants and
// what it follows, so a bad line fails with a message a tester can act on:
//     expected a number after 'frame', got "abc"
// A failed read throws LineError; parseScript catches it at the line and turns it into
// a ParseError, so no exception ever leaves the parser.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/script/lexer.hpp"
#include "frontend/script/literal.hpp"
#include "frontend/script/pattern.hpp"
#include "frontend/script/reference.hpp"

namespace script {

class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message);

// "'a', 'b' or 'c'", for messages that list the words allowed.
std::string listOfWords(const std::vector<std::string_view>& words);

template <class T>
struct Option {
    std::string_view word;
    T value;
};

enum class Bound { Any, NonNegative, Positive };

class LineReader {
public:
    explicit LineReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    [[nodiscard]] bool atEnd() const { return next_ == tokens_.size(); }
    [[nodiscard]] std::size_t remaining() const { return tokens_.size() - next_; }
    [[nodiscard]] const Token* peek() const { return atEnd() ? nullptr : &tokens_[next_]; }
    void skip() {
        if (!atEnd()) ++next_;
    }
    // The next token is this bare word (a quoted string never counts as a keyword).
    [[nodiscard]] bool nextIsWord(std::string_view word) const;

    // `after` reads as written in messages: "'frame'", "the reference".
    const Token& take(std::string_view what, std::string_view after);
    std::string text(std::string_view what, std::string_view after);  // a word or a string
    Pattern pattern(std::string_view what, std::string_view after);
    void expectWord(std::string_view word, std::string_view after);

    template <class T>
    T choose(std::initializer_list<Option<T>> options, std::string_view after) {
        if (next_ < tokens_.size() && tokens_[next_].kind == TokenKind::Word) {
            for (const Option<T>& option : options) {
                if (option.word == tokens_[next_].text) {
                    ++next_;
                    return option.value;
                }
            }
        }
        std::vector<std::string_view> words;
        for (const Option<T>& option : options) words.push_back(option.word);
        failExpected(listOfWords(words), after);
    }

    std::int64_t integer(std::string_view after, std::int64_t min = 0,
                         std::int64_t max = std::numeric_limits<std::int64_t>::max());
    // A seed for the random numbers (see toSeed).
    std::uint64_t seed(std::string_view after);
    double number(std::string_view after, Bound bound = Bound::Any);
    bool boolean(std::string_view after);
    // A typed value: a number, a quoted string or a boolean.
    Literal literal(std::string_view after);
    // An optional `~ TOL` at this point of the line.
    std::optional<double> tolerance();

    ObjectRef objectRef(std::string_view after);
    FieldRef fieldRef(std::string_view after);
    OperationRef operationRef(std::string_view after);

    // Fails if words are left over after a complete `command`.
    void expectEnd(std::string_view command) const;

    [[noreturn]] void failExpected(std::string_view what, std::string_view after) const;

private:
    [[nodiscard]] std::string describeNext() const;

    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

}  // namespace script
