/*
 * Runs single script lines through lexLine and checks either the exact tokens or the error text,
 * then checks the helpers that turn token text into values. A token keeps its kind beside its
 * text, so a quoted 3 and a bare 3 stay different all the way to the parser. The literal tests
 * cover the next step, where a word's shape decides whether it can become an integer, a float or a
 * boolean, and a failed conversion gives nullopt rather than a default value.
 */
#include "frontend/script/lexer.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/script/literal.hpp"

namespace script {
namespace {

// The text is what the token should hold after lexing: for a string, without its quotes and with
// its escapes resolved.
Token word(std::string text) { return Token{TokenKind::Word, std::move(text)}; }
Token str(std::string text) { return Token{TokenKind::String, std::move(text)}; }

struct LexCase {
    std::string line;
    std::vector<Token> tokens;
};

TEST(Lexer, SplitsWordsStringsAndComments) {
    // The last row needs its explicit length of 5: without it the std::string would end at the NUL
    // and the row would test just "a". A NUL is an ordinary word character, not a blank or an end
    // of line.
    const std::vector<LexCase> cases = {
        {"", {}},
        {"   \t ", {}},
        {"#", {}},
        {"  # a whole-line comment", {}},
        {"frame 3 # run three", {word("frame"), word("3")}},
        {"frame 3#x", {word("frame"), word("3#x")}},  // '#' inside a word is no comment
        {"x #\"", {word("x")}},                       // the comment hides the stray quote
        {"type A.b \"a # b\"", {word("type"), word("A.b"), str("a # b")}},
        {"\t frame\t2 \r", {word("frame"), word("2")}},
        {"\"\"", {str("")}},
        {"\"two  blanks\"  x", {str("two  blanks"), word("x")}},
        {R"("q\" b\\ n\n t\t")", {str("q\" b\\ n\n t\t")}},
        {R"("5\* or \?")", {str(R"(5\* or \?)")}},  // left for the pattern to read
        {"a\\*b", {word("a\\*b")}},
        {"toggle A.b on", {word("toggle"), word("A.b"), word("on")}},
        {std::string("a\0b c", 5), {word(std::string("a\0b", 3)), word("c")}},
    };
    for (const LexCase& c : cases) {
        SCOPED_TRACE("line: " + c.line);
        const LexResult result = lexLine(c.line);
        // The optional is dereferenced only when the check fails, which is when it holds an error.
        EXPECT_FALSE(result.error.has_value()) << *result.error;
        EXPECT_EQ(result.tokens, c.tokens);
    }
}

TEST(Lexer, RejectsMalformedStrings) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type A.b \"abc", "unterminated string"},
        {R"(type A.b "abc\")", "unterminated string"},  // the last quote is escaped
        {"type A.b \"abc\\", "unterminated string"},
        {R"("a\qb")", "unknown escape '\\q'"},
        {R"("\x41")", "unknown escape '\\x'"},
        {"\"ab\"cd", "expected a blank after the closing quote"},
        {"ab\"cd\"", "a quote inside a word"},
    };
    for (const auto& [line, fragment] : cases) {
        SCOPED_TRACE("line: " + line);
        const LexResult result = lexLine(line);
        // Ends the test if there is no error, since the next line dereferences the optional.
        ASSERT_TRUE(result.error.has_value());
        EXPECT_NE(result.error->find(fragment), std::string::npos) << *result.error;
    }
}

TEST(Lexer, PrintableEscapesControlBytesAndCutsLongText) {
    EXPECT_EQ(printable(std::string("a\0b\n", 4)), "a\\x00b\\x0A");
    // The limit counts the text kept, and the three dots come on top of it.
    EXPECT_EQ(printable(std::string(100, 'x'), 10), "xxxxxxxxxx...");
    // The cut never leaves half of a two-byte character behind.
    EXPECT_EQ(printable("abcd\xC3\xA9", 5), "abcd...");
    EXPECT_EQ(describeToken(str("x")), "the string \"x\"");
    EXPECT_EQ(describeToken(word("x")), "\"x\"");
}

TEST(Literal, NumberShapes) {
    // Stricter than the usual C++ number parsing: a float needs digits on both sides of the point,
    // and exponents, hex and a leading plus are refused. Leading zeros are allowed and don't mean
    // octal.
    const std::vector<std::pair<std::string, NumberShape>> cases = {
        {"3", NumberShape::Integer}, {"-1", NumberShape::Integer}, {"007", NumberShape::Integer},
        {"0.5", NumberShape::Float}, {"-0.5", NumberShape::Float}, {".5", NumberShape::None},
        {"5.", NumberShape::None},   {"1e3", NumberShape::None},   {"+3", NumberShape::None},
        {"-", NumberShape::None},    {"", NumberShape::None},      {"1.2.3", NumberShape::None},
        {"0x10", NumberShape::None}, {"3a", NumberShape::None},    {"--1", NumberShape::None},
    };
    for (const auto& [text, shape] : cases) {
        EXPECT_EQ(numberShape(text), shape) << text;
    }
}

TEST(Literal, ConversionsRefuseWhatDoesNotFit) {
    EXPECT_EQ(toInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(toInteger("9223372036854775807"), INT64_MAX);
    // One above the largest 64-bit value gives nullopt instead of wrapping round or sticking at
    // the limit.
    EXPECT_EQ(toInteger("9223372036854775808"), std::nullopt);
    EXPECT_EQ(toInteger("0.5"), std::nullopt);
    EXPECT_EQ(toFloat("3"), 3.0);
    EXPECT_EQ(toFloat("-0.25"), -0.25);
    EXPECT_EQ(toFloat("1" + std::string(400, '0')), std::nullopt);  // beyond a double
    EXPECT_EQ(toFloat("abc"), std::nullopt);

    EXPECT_EQ(toBool("on"), true);
    EXPECT_EQ(toBool("true"), true);
    EXPECT_EQ(toBool("off"), false);
    EXPECT_EQ(toBool("false"), false);
    EXPECT_EQ(toBool("TRUE"), std::nullopt);
    EXPECT_EQ(toBool("1"), std::nullopt);
}

TEST(Literal, IntegersStayConvertibleToFloats) {
    EXPECT_EQ(asNumber(Literal{std::int64_t{3}}), 3.0);
    EXPECT_EQ(asNumber(Literal{0.5}), 0.5);
    // C++ would turn true into 1 without complaint, so asNumber has to refuse booleans explicitly.
    EXPECT_EQ(asNumber(Literal{true}), std::nullopt);
    EXPECT_EQ(asNumber(Literal{std::string("3")}), std::nullopt);
    EXPECT_EQ(toString(Literal{0.1}), "0.1");
    EXPECT_EQ(toString(Literal{std::string("a")}), "\"a\"");
}

}  // namespace
}  // namespace script
