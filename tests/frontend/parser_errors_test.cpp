/*
 * Feeds malformed scripts to the parser and checks that each one is refused at the right line and
 * with the right wording. The tests are only tables of rows, grouped by area of the language, and
 * expectErrors does all the checking: it gets a ParseError for each row through parseFailure, then
 * compares the line exactly and the message by substring. Rows share no state, so one can be added
 * or moved without touching its neighbours. A change to a message in the parser has to be matched
 * here wherever a row quotes the changed part.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_test_support.hpp"

namespace script {
namespace {

using testing::parseFailure;

// The rows below fill this struct by position, so changing the order of its fields would mean
// rewriting every table.
struct ErrorCase {
    // A whole script, possibly of several lines. Being a std::string it can hold a NUL byte, which
    // one lexical row needs, and can be built at run time, as the row with 400 zeros is.
    std::string text;
    // Counted from 1 over all the lines of the text, blank and comment lines included.
    int line;
    // Only a part of the message, so a row can leave out an echoed value or a list of choices. It
    // must not be empty, because find would then succeed on whatever message came back.
    std::string fragment;
};

void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        // All rows fail at the same two assertions, so this trace is what tells which script was
        // being parsed.
        SCOPED_TRACE("script: " + c.text);
        const ParseError error = parseFailure(c.text);
        // Both checks are EXPECT and not ASSERT: a row with a wrong line still has its message
        // checked, and the later rows still run.
        EXPECT_EQ(error.line, c.line);
        // Prints the full message on failure, since the comparison itself would show nothing but
        // two positions.
        EXPECT_NE(error.message.find(c.fragment), std::string::npos) << error.message;
    }
}

// Covers the ways an argument can be wrong: missing, of the wrong kind, out of range, or one too
// many. A missing one is reported as "the end of the line", and a quoted one is named as a string,
// so "3" in quotes does not pass for the number 3.
TEST(ParserErrors, CommandsAndTheirArguments) {
    // Several rows sit just past a limit. 18446744073709551616 is one above the largest unsigned
    // 64-bit value, 2147483648 one above the largest signed 32-bit value and 9223372036854775808
    // one above the largest signed 64-bit value. A 1 with 400 zeros is 10^400, beyond the roughly
    // 1.8 * 10^308 a double can hold, and must be an error instead of infinity. 2031 is no leap
    // year, so its 29 February is refused, as is the hour 24.
    expectErrors({
        {"framee", 1, "unknown command 'framee' (did you mean 'frame'?)"},
        {"xyzzy", 1, "unknown command 'xyzzy'"},
        {"\"frame\"", 1, "expected a command, got the string \"frame\""},
        {"frame abc", 1, "expected a number after 'frame', got \"abc\""},
        {"frame 1.5", 1, "expected an integer after 'frame', got \"1.5\""},
        {"frame -1", 1, "expected an integer of at least 0 after 'frame', got \"-1\""},
        {"frame \"3\"", 1, "expected a number after 'frame', got the string \"3\""},
        {"frame 99999999999999999999", 1, "expected a number in range after 'frame'"},
        {"frame 3 4", 1, "unexpected \"4\" at the end of the 'frame' command"},
        {"restart now", 1, "unexpected \"now\" at the end of the 'restart' command"},
        {"seed -3", 1, "expected a whole number from 0 to 18446744073709551615 after 'seed', got \"-3\""},
        {"seed 18446744073709551616", 1,
         "expected a whole number from 0 to 18446744073709551615 after 'seed'"},
        {"seed 1.5", 1, "expected a whole number from 0 to 18446744073709551615 after 'seed'"},
        {"platform ios", 1, "expected 'android' or 'desktop' after 'platform', got \"ios\""},
        {"store float x 1", 1, "expected 'int' or 'string' after 'store'"},
        {"store int gems", 1, "expected a number after 'store int KEY', got the end of the line"},
        {"store int gems 2147483648", 1,
         "expected an integer from -2147483648 to 2147483647 after 'store int KEY'"},
        {"store string name", 1, "expected a text after 'store string KEY'"},
        {"dt 0", 1, "expected a number above 0 after 'dt'"},
        {"dt 1/60", 1, "expected a number after 'dt', got \"1/60\""},
        {"wait -1", 1, "expected a number of 0 or more after 'wait'"},
        {"wait 1" + std::string(400, '0'), 1, "expected a number in range after 'wait'"},
        {"until GamePlay", 1, "expected 'scene' after 'until', got \"GamePlay\""},
        {"until scene", 1, "expected a scene name after 'until scene'"},
        {"until scene X in 5", 1, "expected 'within' after 'until scene NAME', got \"in\""},
        {"until scene X within", 1, "expected a number after 'within', got the end of the line"},
        {"set A.f", 1,
         "expected a number, a string in quotes, true or false after 'set Class.field', got the "
         "end of the line"},
        {"set A.f abc", 1, "after 'set Class.field', got \"abc\""},
        {"set @Canvas/x 1", 1, "bad reference \"@Canvas/x\" after 'set': expected a plain field"},
        {"set A.f 9223372036854775808", 1, "expected a number in range after 'set Class.field'"},
        {"localtime \"2031-02-29 00:00:00\"", 1,
         "expected a date and time \"YYYY-MM-DD HH:MM:SS\" after 'localtime', got the string"},
        {"localtime \"2031-01-01 24:00:00\"", 1, "expected a date and time"},
        {"localtime 2031-01-01", 1, "expected a date and time"},
        {"localtime", 1,
         "expected a date and time \"YYYY-MM-DD HH:MM:SS\" after 'localtime', "
         "got the end of the line"},
        {"call splash", 1, "bad reference \"splash\" after 'call': expected '.' and an operation"},
        {"call A.b 1 2", 1, "unexpected \"2\" at the end of the 'call' command"},
        {"call A.b maybe", 1, "after 'call Class.Operation', got \"maybe\""},
        {"click", 1, "expected a reference after 'click', got the end of the line"},
        {"click 3", 1, "bad reference \"3\" after 'click': a reference starts with a class name"},
        {"click A.b[1", 1, "expected ']'"},
        {"click A.b//c", 1, "empty child name"},
        {"key home", 1, "expected 'back' after 'key', got \"home\""},
        {"type A.b", 1, "expected a text after 'type REF'"},
        {"toggle A.b yes", 1, "expected true, false, on or off after 'toggle REF', got \"yes\""},
        {"slide A.b high", 1, "expected a number after 'slide REF'"},
        {"pointer A.b sideways", 1,
         "expected 'down', 'up', 'enter' or 'exit' after the reference, got \"sideways\""},
        {"dump all", 1, "unexpected \"all\" at the end of the 'dump' command"},
    });
}

// These commands take a second and sometimes a third keyword, and the message must name the words
// already accepted. After "ad primary rewarded-unit earned 10" the amount has been read, so the
// complaint is about what follows 'earned AMOUNT'.
TEST(ParserErrors, PlatformEvents) {
    // Lower bounds differ between commands: 'calendar notify' starts at 1 and refuses 0, while
    // 'kit kill' starts at 0 and refuses -1. For "ad auto now" the trailing word is charged to the
    // 'ad' command as a whole.
    expectErrors({
        {"ad", 1, "expected 'primary', 'secondary', 'auto', 'manual' or 'thread' after 'ad'"},
        {"ad primary", 1, "expected an ad unit id or 'init' after 'ad primary'"},
        {"ad primary banner-unit shown", 1,
         "expected 'loaded', 'failed', 'opened', 'closed' or 'earned' after 'ad primary UNIT'"},
        {"ad primary rewarded-unit earned", 1, "expected a number after 'earned'"},
        {"ad primary rewarded-unit earned 10", 1, "expected a reward type after 'earned AMOUNT'"},
        {"ad secondary Banner_Android error", 1, "expected a message after 'error'"},
        {"ad secondary P failed CODE", 1, "expected a message after 'failed ERROR'"},
        {"ad secondary P done", 1, "after 'ad secondary PLACEMENT', got \"done\""},
        {"ad thread maybe", 1, "expected true, false, on or off after 'ad thread'"},
        {"ad auto now", 1, "at the end of the 'ad' command"},
        {"calendar notify 0", 1, "expected an integer from 1 to 2147483647 after 'calendar notify'"},
        {"calendar amount 1", 1, "expected a number after 'calendar amount DAY'"},
        {"calendar tomorrow", 1, "after 'calendar', got \"tomorrow\""},
        {"kit kill -1", 1, "expected an integer from 0 to 2147483647 after 'kit kill'"},
        {"kit fly", 1, "after 'kit', got \"fly\""},
        {"kit flag flying on", 1, "after 'kit flag', got \"flying\""},
        {"kit flag running", 1, "expected true, false, on or off after 'kit flag NAME'"},
        {"kit aim sky", 1, "expected 'enemy', 'wall' or 'nothing' after 'kit aim'"},
        {"kit hp", 1, "expected a number after 'kit hp'"},
    });
}

TEST(ParserErrors, Checks) {
    // A tolerance needs its '~': in "1 0.1" the second number is merely an extra word. It also
    // needs a number before it, so "x" ~ 0.1 fails. The colour row gives three numbers where four
    // are wanted, and so runs into the end of the line.
    expectErrors({
        {"expect", 1, "expected a check after 'expect', got the end of the line"},
        {"expect \"scene\" X", 1, "expected a check after 'expect', got the string \"scene\""},
        {"expect colr A.b = 1 1 1 1", 1, "unknown check 'colr' after 'expect' (did you mean 'colour'?)"},
        {"expect store gems 3", 1, "expected '=' after 'expect store KEY', got \"3\""},
        {"expect store gems", 1, "expected '=' after 'expect store KEY', got the end of the line"},
        {"expect store gems = 1.5", 1, "expected an integer or a string after 'expect store KEY ='"},
        {"expect store gems = 3000000000", 1, "expected an integer from -2147483648 to 2147483647"},
        {"expect store gems =", 1, "expected an integer or a string after 'expect store KEY ='"},
        {"expect value A.b 3", 1, "expected '=' after 'expect value Class.field'"},
        {"expect value A.b = abc", 1,
         "expected a number, a string in quotes, true or false after 'expect value Class.field ='"},
        {"expect value A.b = \"x\" ~ 0.1", 1, "'~ TOL' only follows a number"},
        {"expect value A.b = 1 ~", 1, "expected a number after '~', got the end of the line"},
        {"expect value A.b = 1 ~ -0.1", 1, "expected a number of 0 or more after '~'"},
        {"expect value A.b = 1 0.1", 1, "unexpected \"0.1\" at the end of the 'expect value' command"},
        {"expect active", 1, "expected a reference after 'expect active'"},
        {"expect hidden 12", 1, "bad reference \"12\" after 'expect hidden'"},
        {"expect text A.b \"Level 1\"", 1, "expected '=' after 'expect text REF'"},
        {"expect sprite A.b =", 1, "expected a pattern after '='"},
        {"expect fill A.b = half", 1, "expected a number after 'expect fill REF ='"},
        {"expect colour A.b = 1 0 0", 1,
         "expected a number after 'expect colour REF = R G B', got the end of the line"},
        {"expect toast", 1, "expected a pattern after 'expect toast'"},
        {"expect clicks many", 1, "expected a number after 'expect clicks'"},
        {"expect log \"ADS:*\" 3", 1, "expected '=' after 'expect log PATTERN'"},
        {"expect sdk * = -1", 1, "expected an integer of at least 0 after 'expect sdk PATTERN ='"},
        {"expect quality 1.5", 1, "expected an integer after 'expect quality'"},
        {"expect awake now", 1, "unexpected \"now\" at the end of the 'expect awake' command"},
        {"expect kit", 1, "after 'expect kit', got the end of the line"},
        {"expect kit hp 5", 1, "expected '=' after 'expect kit hp'"},
        {"expect kit weapon = sword", 1,
         "expected a weapon index or 'unarmed' after 'expect kit weapon =', got \"sword\""},
        {"expect kit weapon = -1", 1, "expected an integer from 0 to 2147483647"},
        {"expect kit crosshair = red", 1,
         "expected 'enemy', 'peaceful' or 'hidden' after 'expect kit crosshair ='"},
        {"expect kit soldiers = x", 1, "expected a number after 'expect kit soldiers ='"},
    });
}

// Covers quoting and escapes first, then line counting. Comments must be dropped before quotes are
// matched, or the lone quote in a comment would be reported as an unterminated string on an
// earlier line than the one expected.
TEST(ParserErrors, LexicalErrorsAndLineNumbers) {
    expectErrors({
        {"type A.b \"abc", 1, "unterminated string"},
        {R"(type A.b "a\qb")", 1, R"(unknown escape '\q' in a string)"},
        {"type A.b \"ab\"cd", 1, "expected a blank after the closing quote"},
        {"type A.b ab\"cd\"", 1, "a quote inside a word"},
        {"frame\n\n# comment\nframe x", 4, "got \"x\""},
        {"frame\r\nframe\r\nbogus\r\n", 3, "unknown command 'bogus'"},
        {"frame\n  # \"not a string\n\t\nfram", 4, "unknown command 'fram'"},
        {"frame # \"a comment hides this\nframe 2 # and this\nframe two", 3, "got \"two\""},
        {std::string("frame\nfr\0me\n", 12), 2, "unknown command 'fr\\x00me'"},
        {"frame\n\"open", 2, "unterminated string"},
    });
}

}  // namespace
}  // namespace script
