// Inside the parser: the tables that map a command's first word (or a check's word
// after `expect`) to the function that reads the rest of the line. One file per group
// of the scenario page: application, time and input; platform events; checks.
#pragma once

#include <string_view>
#include <vector>

#include "frontend/script/line_reader.hpp"
#include "frontend/script/script.hpp"

namespace script {

using ParseFn = Command (*)(LineReader&);

struct CommandParser {
    std::string_view word;
    ParseFn parse;
};

const std::vector<CommandParser>& applicationParsers();  // parse_application.cpp
const std::vector<CommandParser>& platformParsers();     // parse_platform.cpp
const std::vector<CommandParser>& checkParsers();        // parse_checks.cpp

// Reads the next word, runs its parser and checks nothing is left on the line. `kind`
// names the table in messages ("command", "check"); `prefix` is what came before.
Command dispatch(LineReader& reader, const std::vector<CommandParser>& parsers, std::string_view kind,
                 std::string_view prefix);

}  // namespace script
