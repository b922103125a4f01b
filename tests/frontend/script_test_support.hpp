// Helpers shared by the script parser tests: building references without going through
// the parser under test, reading one line, and readable gtest output for commands.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/script/parser.hpp"

namespace script {

// gtest finds these through the namespaces of the variant's alternatives.
inline void PrintTo(const Command& command, std::ostream* os) {
    *os << "command alternative #" << command.index();
}

inline void PrintTo(const ObjectRef& ref, std::ostream* os) { *os << toString(ref); }

}  // namespace script

namespace script::testing {

inline ObjectRef fieldObject(std::string className, std::string field,
                             std::optional<int> index = std::nullopt, std::vector<ChildStep> children = {}) {
    return ObjectRef{FieldRef{std::move(className), std::move(field), index}, std::move(children)};
}

inline ObjectRef rootObject(std::string name, std::vector<ChildStep> children = {}) {
    return ObjectRef{RootObject{std::move(name)}, std::move(children)};
}

// The error of a script that is expected not to parse.
inline ParseError parseFailure(std::string_view text) {
    auto result = parseScript(text, "test.scn");
    if (auto* error = std::get_if<ParseError>(&result)) return *error;
    ADD_FAILURE() << "expected a parse error for: " << text;
    return {};
}

// The single command of a one-line script that is expected to parse.
inline std::optional<Command> parseOne(std::string_view line) {
    auto result = parseScript(line, "test.scn");
    if (auto* error = std::get_if<ParseError>(&result)) {
        ADD_FAILURE() << "unexpected error: " << error->toString();
        return std::nullopt;
    }
    const auto& steps = std::get<Script>(result).steps;
    if (steps.size() != 1) {
        ADD_FAILURE() << "expected one command, got " << steps.size();
        return std::nullopt;
    }
    return steps.front().command;
}

}  // namespace script::testing
