// Scenario scripts come from testers' editors, bug reports and copy-paste: any bytes. The
// parser promises an answer for every input and never an exception; the answer names a
// line inside the text, and an error is one short line without control characters, as
// the runner prints it on a terminal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "frontend/script/parser.hpp"

#include "fuzz_report.hpp"
namespace {

int countLines(std::string_view text) {
    const auto newlines = std::count(text.begin(), text.end(), '\n');
    const bool unterminated = !text.empty() && text.back() != '\n';
    return static_cast<int>(newlines) + (unterminated ? 1 : 0);
}

[[noreturn]] void broken(const char* what, std::string_view detail = {}) {
    fuzzreport::broken("fuzz_script_parser", std::string(what) + ": " + std::string(detail));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = countLines(text);
    // No try: an exception out of parseScript is a finding, and libFuzzer reports it.
    const auto result = script::parseScript(text, "fuzz.scn");
    if (const auto* error = std::get_if<script::ParseError>(&result)) {
        if (error->line < 1 || error->line > lines) broken("error line outside the text", error->toString());
        if (error->file != "fuzz.scn") broken("error names another file", error->file);
        if (error->message.empty()) broken("empty error message");
        if (error->message.size() >= 400) broken("error message longer than a line", error->message);
        const bool controlFree = std::none_of(error->message.begin(), error->message.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        });
        if (!controlFree) broken("control character in the error message", error->message);
        return 0;
    }
    const auto& parsed = std::get<script::Script>(result);
    int previous = 0;
    for (const script::Step& step : parsed.steps) {
        // Steps keep the order of their lines, one command a line.
        if (step.line <= previous || step.line > lines) broken("step line out of order or outside the text");
        previous = step.line;
    }
    return 0;
}
