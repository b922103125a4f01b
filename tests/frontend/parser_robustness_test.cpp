// The parser reads whatever a tester, an editor or a fuzzer hands it. These feed it
// hostile input and check the promise of parser.hpp: an answer, never an exception,
// with a line inside the text and a one-line message.
#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "script_test_support.hpp"

namespace script {
namespace {

// Counts lines the way the line checks below need them: each newline ends a line, and text after
// the last newline is one more. So "a\nb" gives 1 + 1 = 2, "a\n" gives 1 and an empty text gives
// 0.
int countLines(std::string_view text) {
    const auto newlines = std::count(text.begin(), text.end(), '\n');
    const bool unterminated = !text.empty() && text.back() != '\n';
    return static_cast<int>(newlines) + (unterminated ? 1 : 0);
}

// Takes either outcome, a script or an error, and checks only what must hold for both. An empty
// text has 0 lines, so no error line could satisfy both bounds: such a text has to parse as a
// script without steps.
void expectWellFormedAnswer(std::string_view text) {
    std::variant<Script, ParseError> result;
    // On an exception the ASSERT returns from this helper only, so the loop in the calling test
    // goes on with its next text. It also keeps the checks below from reading a result that was
    // never assigned.
    ASSERT_NO_THROW(result = parseScript(text, "fuzz.scn"));
    if (const auto* error = std::get_if<ParseError>(&result)) {
        EXPECT_GE(error->line, 1);
        EXPECT_LE(error->line, countLines(text));
        EXPECT_FALSE(error->message.empty());
        // Messages quote the offending input, so the bound has to hold however long the bad word
        // was.
        EXPECT_LT(error->message.size(), 400u) << error->message;
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there, fall
        // below 0x20 and be taken for a control character.
        const bool controlFree = std::none_of(error->message.begin(), error->message.end(),
                                              [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        EXPECT_TRUE(controlFree) << error->message;
    } else {
        for (const Step& step : std::get<Script>(result).steps) {
            EXPECT_GE(step.line, 1);
            EXPECT_LE(step.line, countLines(text));
        }
    }
}

// Scripts spliced from the language's own words and its special characters, so the
// random walk reaches deep into the command parsers instead of failing on word one.
TEST(ParserRobustness, RandomScriptsAlwaysGetAnAnswer) {
    // The pieces are joined with nothing between them, so only the whitespace entries separate
    // words; the space and the newline are listed more than once to be drawn more often. The NUL
    // is built with std::string(1, '\0') because the literal "\0" would become an empty string.
    // "\xC3" opens a two-byte UTF-8 character that may never be completed, and the twenty nines do
    // not fit in 64 bits.
    const std::vector<std::string> pieces = {"frame",
                                             "expect",
                                             "store",
                                             "int",
                                             "string",
                                             "=",
                                             "~",
                                             "ad",
                                             "primary",
                                             "secondary",
                                             "kit",
                                             "calendar",
                                             "until",
                                             "scene",
                                             "within",
                                             "set",
                                             "call",
                                             "click",
                                             "pointer",
                                             "colour",
                                             "value",
                                             "weapon",
                                             "unarmed",
                                             "init",
                                             "earned",
                                             "failed",
                                             "A.b",
                                             "A.b[3]",
                                             "@Root/x/2",
                                             "A.b[",
                                             "@",
                                             "/",
                                             "3",
                                             "-1",
                                             "0.5",
                                             "99999999999999999999",
                                             "on",
                                             "\"",
                                             "\\",
                                             "\\\"",
                                             "#",
                                             " ",
                                             " ",
                                             " ",
                                             "\t",
                                             "\r",
                                             "\n",
                                             "\n",
                                             std::string(1, '\0'),
                                             "\xC3",
                                             "\xFF",
                                             "absent",
                                             "flag",
                                             "scoped",
                                             "localtime",
                                             "\"2030-01-01 12:00:00\"",
                                             "seed",
                                             "start"};
    // The fixed seed gives the same texts on each run with the same standard library. The
    // distributions may map the generator's numbers differently in another one, so a round number
    // is only comparable within one library.
    std::mt19937 random(20300101);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // The length is drawn once, in the loop's start, and 0 is possible, which tests the empty
        // text.
        for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
        // The generator carries its state from round to round, so replaying a failed round means
        // running the ones before it too.
        SCOPED_TRACE("round " + std::to_string(round));
        expectWellFormedAnswer(text);
    }
}

TEST(ParserRobustness, RandomBytes) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
        // The byte distribution also picks the length, so the texts run from 0 to 255 bytes, NULs
        // included.
        std::string text(static_cast<std::size_t>(byte(random)), '\0');
        for (char& c : text) c = static_cast<char>(byte(random));
        expectWellFormedAnswer(text);
    }
}

// Each text stretches one part of the grammar: a word, a whole number, a fraction too small for a
// double, a quote that is never closed, an index and a run of empty path parts. The helper accepts
// a script or an error, so these lines do not settle which one comes back.
TEST(ParserRobustness, HugeInputs) {
    expectWellFormedAnswer(std::string(1'000'000, 'a'));
    expectWellFormedAnswer("frame " + std::string(100'000, '9'));
    expectWellFormedAnswer("wait 0." + std::string(100'000, '0') + "1");
    expectWellFormedAnswer("type A.b \"" + std::string(100'000, '\\'));
    expectWellFormedAnswer("click A.b[" + std::string(100'000, '1') + "]");
    expectWellFormedAnswer("click A.b" + std::string(100'000, '/'));

    std::string manyWords = "frame";
    for (int i = 0; i < 100'000; ++i) manyWords += " 1";
    expectWellFormedAnswer(manyWords);

    // A long valid script: every line counted, nothing lost.
    std::string longScript;
    for (int i = 0; i < 50'000; ++i) longScript += (i % 3 == 0) ? "# note\n" : "frame 2\n";
    auto result = parseScript(longScript, "long.scn");
    ASSERT_TRUE(std::holds_alternative<Script>(result));
    const auto& steps = std::get<Script>(result).steps;
    ASSERT_EQ(steps.size(), 33'333u);
    EXPECT_EQ(steps.back().line, 50'000);
}

// Holds one long word to a tighter bound than the 400 of the helper above. The message must show
// the start of the word and then "...'" where the cut was made.
TEST(ParserRobustness, LongTokensAreCutInMessages) {
    const ParseError error = testing::parseFailure(std::string(100'000, 'x'));
    EXPECT_EQ(error.line, 1);
    EXPECT_LT(error.message.size(), 200u);
    EXPECT_NE(error.message.find("unknown command 'xxxx"), std::string::npos);
    EXPECT_NE(error.message.find("...'"), std::string::npos);
}

}  // namespace
}  // namespace script
