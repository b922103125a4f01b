// Reads a whole scenario script into commands before anything runs, so a typo on the
// last line stops the run at once instead of after minutes of frames. The first error
// wins; the runner prints it as `FILE:LINE: message` and exits with status 2.
//
// parseScript never throws and never trusts its input: any bytes, NULs, endless lines
// and numbers too big for their field come back as a ParseError.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "frontend/script/script.hpp"

namespace script {

struct ParseError {
    int line = 0;  // 1-based
    std::string message;
    std::string file;

    // `FILE:LINE: message`
    [[nodiscard]] std::string toString() const;
};

std::variant<Script, ParseError> parseScript(std::string_view text, std::string fileName);

}  // namespace script
