// How a fuzzer reports a broken promise: one line on standard error naming the fuzzer and
// what broke, then abort(), which libFuzzer turns into a saved crashing input. The text may
// quote the input, so control bytes are written as \xNN: the report is read in a terminal
// or a CI log, and grep must not take the log for a binary file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzreport {

[[noreturn]] inline void broken(const char* fuzzer, std::string_view what) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    for (const char c : what) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else {
            line += c;
        }
    }
    std::fprintf(stderr, "%s: %s\n", fuzzer, line.c_str());
    std::abort();
}

}  // namespace fuzzreport
