// Scripts found by fuzzing the parser (fuzz/fuzz_script_parser), kept as tests so they stay
// fixed: a reference made of one long class name, with no '.' or nothing after it, came
// back with the whole name in its message, a line of any length on the tester's terminal.
#include <string>

#include <gtest/gtest.h>

#include "script_test_support.hpp"

namespace script {
namespace {

TEST(ParserFuzzRegressions, ALongClassNameIsCutInItsMessage) {
    const std::string name(5000, 'B');
    const struct {
        std::string line;
        const char* says;
    } cases[] = {
        {"expect active spl" + name, "expected '.' and a field name after 'splBBB"},
        {"click spl" + name + ".", "name after 'splBBB"},
        {"call spl" + name, "expected '.' and an operation name after 'splBBB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        const ParseError error = testing::parseFailure(c.line);
        EXPECT_EQ(error.line, 1);
        EXPECT_LT(error.message.size(), 400u) << error.message.substr(0, 400);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message.substr(0, 400);
        EXPECT_NE(error.message.find("...'"), std::string::npos) << error.message.substr(0, 400);
    }
}

}  // namespace
}  // namespace script
