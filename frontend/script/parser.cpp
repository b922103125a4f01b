/*
 * Turns script text into a list of steps, one for each line that holds a command. parseScript cuts
 * off a line, has it lexed, and passes the tokens to dispatch, which finds the first word in a
 * table and runs the parser stored there. An `expect` line goes through dispatch twice, the second
 * time with the table of checks. Errors inside a line travel as exceptions up to parseScript,
 * which adds the current line number and returns a ParseError instead of a partial script.
 */
#include "frontend/script/parser.hpp"

#include <algorithm>
#include <new>

#include <climits>

#include "frontend/script/command_parsers.hpp"
#include "frontend/script/suggest.hpp"

namespace script {

namespace {

// Runs with `expect` already consumed, so the inner dispatch sees the check's name as its first
// word. The inner call also checks for leftover tokens, and the outer one then finds the line
// already used up.
Command parseExpect(LineReader& reader) { return dispatch(reader, checkParsers(), "check", "expect "); }

const std::vector<CommandParser>& topLevelParsers() {
    static const std::vector<CommandParser> kParsers = [] {
        // Takes a copy, so appending the platform parsers and `expect` leaves the application's
        // own table unchanged.
        std::vector<CommandParser> parsers = applicationParsers();
        const auto& platform = platformParsers();
        parsers.insert(parsers.end(), platform.begin(), platform.end());
        parsers.push_back({"expect", parseExpect});
        return parsers;
    }();
    return kParsers;
}

// The next line of `text` from `pos`, without its newline; pos moves past it.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    // With no newline left, find gives npos and min turns that into the text's size. For "a\nb"
    // the lines are "a" and "b", with pos going 0, 2, 4; ending past the size stops the caller's
    // loop.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

}  // namespace

// Matches the first word against the table, runs that parser, and insists that it used the whole
// line. Individual parsers therefore need no end-of-line check of their own.
Command dispatch(LineReader& reader, const std::vector<CommandParser>& parsers, std::string_view kind,
                 std::string_view prefix) {
    const Token* token = reader.peek();
    // `prefix` is "expect " for checks; messages quote it without the blank.
    const std::string after = "'" + std::string(prefix.substr(0, prefix.find(' '))) + "'";
    // Both failure calls below must not return, because the search after them dereferences token,
    // which is null on an empty line.
    if (!token || token->kind != TokenKind::Word) {
        if (prefix.empty()) {
            fail("expected a command, got " +
                 (token ? describeToken(*token) : std::string("the end of the line")));
        }
        reader.failExpected("a " + std::string(kind), after);
    }
    for (const CommandParser& parser : parsers) {
        if (parser.word != token->text) continue;
        const std::string name = std::string(prefix) + token->text;
        reader.skip();
        Command command = parser.parse(reader);
        reader.expectEnd(name);
        return command;
    }
    std::vector<std::string_view> words;
    words.reserve(parsers.size());
    for (const CommandParser& parser : parsers) words.push_back(parser.word);
    std::string message = "unknown " + std::string(kind) + " '" + printable(token->text) + "'";
    if (!prefix.empty()) message += " after " + after;
    if (const auto suggestion = closestWord(token->text, words)) {
        message += " (did you mean '" + std::string(*suggestion) + "'?)";
    }
    fail(message);
}

std::string ParseError::toString() const { return file + ":" + std::to_string(line) + ": " + message; }

std::variant<Script, ParseError> parseScript(std::string_view text, std::string fileName) {
    Script script;
    int lineNumber = 0;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    try {
        bool started = false;
        for (std::size_t pos = 0; pos < text.size();) {
            // Checked before the increment, since going past INT_MAX would be signed overflow.
            if (lineNumber == INT_MAX) {
                return ParseError{lineNumber, "too many lines", std::move(fileName)};
            }
            ++lineNumber;
            LexResult lexed = lexLine(nextLine(text, pos));
            if (lexed.error) return ParseError{lineNumber, *lexed.error, std::move(fileName)};
            // Lines without tokens add no step but have been counted already, so later line
            // numbers still match the file.
            if (lexed.tokens.empty()) continue;

            LineReader reader(std::move(lexed.tokens));
            Command command = dispatch(reader, topLevelParsers(), "command", "");
            // The seed feeds the random numbers the application starts with.
            if (std::holds_alternative<Seed>(command) && started) {
                // Only a `start` on an earlier line counts, as the flag is updated after this
                // check. Several seeds before it are accepted.
                fail("'seed' must come before 'start'");
            }
            started = started || std::holds_alternative<Start>(command);
            script.steps.push_back(Step{lineNumber, std::move(command)});
        }
    } catch (const LineError& error) {
        // lineNumber is declared outside the try block so that it still holds the failing line
        // here.
        return ParseError{lineNumber, error.what(), std::move(fileName)};
    } catch (const std::bad_alloc&) {
        return ParseError{lineNumber, "out of memory", std::move(fileName)};
    } catch (const std::exception& error) {
        // Nothing below throws anything else; this only keeps the promise of the header.
        return ParseError{lineNumber, std::string("internal error: ") + error.what(), std::move(fileName)};
    }
    script.file = std::move(fileName);
    return script;
}

}  // namespace script
