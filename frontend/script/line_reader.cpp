/*
 * Each read looks at the token under the cursor, checks its kind, shape and range, and moves the
 * cursor only once the value is accepted. That order matters because failure messages describe
 * whatever token the cursor is on. The take-based reads move first, so the reference reads hand
 * the taken token to their own error message. Failures all end in a thrown LineError, so a caller
 * either gets a valid value or control leaves the line.
 */
#include "frontend/script/line_reader.hpp"

namespace script {

void fail(const std::string& message) { throw LineError(message); }

std::string listOfWords(const std::vector<std::string_view>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The separator goes before each word but the first: with three words, i = 1 adds a comma
        // and i = 2 adds " or "; with two, i = 1 is already the last. An empty list gives empty
        // text.
        if (i > 0) out += (i + 1 == words.size()) ? " or " : ", ";
        out += "'" + std::string(words[i]) + "'";
    }
    return out;
}

bool LineReader::nextIsWord(std::string_view word) const {
    return next_ < tokens_.size() && tokens_[next_].kind == TokenKind::Word && tokens_[next_].text == word;
}

std::string LineReader::describeNext() const {
    return atEnd() ? "the end of the line" : describeToken(tokens_[next_]);
}

void LineReader::failExpected(std::string_view what, std::string_view after) const {
    fail("expected " + std::string(what) + " after " + std::string(after) + ", got " + describeNext());
}

// The reference points into the reader's own tokens, so it must not outlive the reader.
const Token& LineReader::take(std::string_view what, std::string_view after) {
    if (atEnd()) failExpected(what, after);
    return tokens_[next_++];
}

std::string LineReader::text(std::string_view what, std::string_view after) { return take(what, after).text; }

Pattern LineReader::pattern(std::string_view what, std::string_view after) {
    return Pattern(text(what, after));
}

void LineReader::expectWord(std::string_view word, std::string_view after) {
    if (!nextIsWord(word)) failExpected("'" + std::string(word) + "'", after);
    ++next_;
}

std::int64_t LineReader::integer(std::string_view after, std::int64_t min, std::int64_t max) {
    const NumberShape shape = (!atEnd() && tokens_[next_].kind == TokenKind::Word)
                                  ? numberShape(tokens_[next_].text)
                                  : NumberShape::None;
    // The end of the line and quoted strings also have shape None, so they stop here and the
    // indexing below stays in bounds.
    if (shape == NumberShape::None) failExpected("a number", after);
    if (shape == NumberShape::Float) failExpected("an integer", after);
    const auto value = toInteger(tokens_[next_].text);
    // Digits of the right shape can still overflow 64 bits, as 9223372036854775808 does.
    if (!value) failExpected("a number in range", after);
    if (*value < min || *value > max) {
        // Both ends are inclusive. With the default maximum only the lower limit is worth naming,
        // so `-1` where min is 0 reports "an integer of at least 0".
        const std::string range =
            max == std::numeric_limits<std::int64_t>::max()
                ? "an integer of at least " + std::to_string(min)
                : "an integer from " + std::to_string(min) + " to " + std::to_string(max);
        failExpected(range, after);
    }
    ++next_;
    return *value;
}

std::uint64_t LineReader::seed(std::string_view after) {
    const auto value =
        (!atEnd() && tokens_[next_].kind == TokenKind::Word) ? toSeed(tokens_[next_].text) : std::nullopt;
    if (!value) failExpected(kSeedRange, after);
    ++next_;
    return *value;
}

// Integer-shaped words pass too: `3` reads as 3.0.
double LineReader::number(std::string_view after, Bound bound) {
    const bool numberShaped = !atEnd() && tokens_[next_].kind == TokenKind::Word &&
                              numberShape(tokens_[next_].text) != NumberShape::None;
    if (!numberShaped) failExpected("a number", after);
    const auto value = toFloat(tokens_[next_].text);
    if (!value) failExpected("a number in range", after);
    if (bound == Bound::NonNegative && *value < 0) failExpected("a number of 0 or more", after);
    if (bound == Bound::Positive && *value <= 0) failExpected("a number above 0", after);
    ++next_;
    return *value;
}

bool LineReader::boolean(std::string_view after) {
    const std::optional<bool> value =
        (!atEnd() && tokens_[next_].kind == TokenKind::Word) ? toBool(tokens_[next_].text) : std::nullopt;
    if (!value) failExpected("true, false, on or off", after);
    ++next_;
    return *value;
}

Literal LineReader::literal(std::string_view after) {
    constexpr std::string_view kWhat = "a number, a string in quotes, true or false";
    if (atEnd()) failExpected(kWhat, after);
    const Token& token = tokens_[next_];
    // Tested first, so a quoted "3" or "true" stays text.
    if (token.kind == TokenKind::String) {
        ++next_;
        return token.text;
    }
    if (const auto flag = toBool(token.text)) {
        ++next_;
        return *flag;
    }
    // The cursor stays put here, because integer() and number() read the same token again and
    // advance it themselves. So `3` becomes an integer and `3.0` a double.
    switch (numberShape(token.text)) {
        case NumberShape::Integer:
            // The explicit minimum lets negative literals through; the default of 0 would reject
            // them.
            return integer(after, std::numeric_limits<std::int64_t>::min());
        case NumberShape::Float:
            return number(after);
        case NumberShape::None:
            break;
    }
    failExpected(kWhat, after);
}

std::optional<double> LineReader::tolerance() {
    // The tilde must be a word of its own: `~ 0.5` matches, while `~0.5` is one token and is left
    // unread. Once it is taken, a number has to follow.
    if (!nextIsWord("~")) return std::nullopt;
    ++next_;
    return number("'~'", Bound::NonNegative);
}

namespace {

// Unwraps a reference parser's answer, or fails with its reason.
template <class Ref>
Ref unwrapRef(std::variant<Ref, std::string> parsed, const Token& token, std::string_view after) {
    // fail() does not return, so past this branch the variant must hold a Ref.
    if (auto* error = std::get_if<std::string>(&parsed)) {
        fail("bad reference " + describeToken(token) + " after " + std::string(after) + ": " + *error);
    }
    return std::move(std::get<Ref>(parsed));
}

}  // namespace

ObjectRef LineReader::objectRef(std::string_view after) {
    // take() accepts a quoted string as well as a bare word, and the reference parser judges the
    // text.
    const Token& token = take("a reference", after);
    return unwrapRef(parseObjectRef(token.text), token, after);
}

FieldRef LineReader::fieldRef(std::string_view after) {
    const Token& token = take("a field (Class.field)", after);
    return unwrapRef(parseFieldRef(token.text), token, after);
}

OperationRef LineReader::operationRef(std::string_view after) {
    const Token& token = take("an operation (Class.Operation)", after);
    return unwrapRef(parseOperationRef(token.text), token, after);
}

void LineReader::expectEnd(std::string_view command) const {
    if (atEnd()) return;
    // Only the first leftover token is named.
    fail("unexpected " + describeNext() + " at the end of the '" + std::string(command) + "' command");
}

}  // namespace script
