/*
 * Checks how reference text becomes class fields, array entries, root objects and operations, and
 * how refusals are worded. The parse functions return a variant that holds either the reference or
 * an error string, so a test has to settle which one came back before it can compare. Valid object
 * paths are compared with values built by the fieldObject and rootObject helpers, which do not go
 * through the parser. toString is checked on its own, from built values to text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_test_support.hpp"

namespace script {
namespace {

using testing::fieldObject;
using testing::rootObject;

// A path segment made only of digits is a child position, so "007" means child 7, while "-1" and
// "x.y[2]" stay names. Dots and brackets therefore lose their meaning once a child name has begun.
TEST(Reference, ObjectForms) {
    const std::vector<std::pair<std::string, ObjectRef>> cases = {
        {"splash.privacyPanel", fieldObject("splash", "privacyPanel")},
        {"Store_Script.Guns[3]", fieldObject("Store_Script", "Guns", 3)},
        {"MainMenu.ProfilePanel/2", fieldObject("MainMenu", "ProfilePanel", {}, {2})},
        {"MainMenu.Panels[0]/Title/1/Label",
         fieldObject("MainMenu", "Panels", 0, {std::string("Title"), 1, std::string("Label")})},
        {"@Canvas", rootObject("Canvas")},
        {"@Canvas/Menu/Play Button", rootObject("Canvas", {std::string("Menu"), std::string("Play Button")})},
        {"@Canvas/007", rootObject("Canvas", {7})},
        {"@Canvas/-1", rootObject("Canvas", {std::string("-1")})},  // not digits: a name
        {"@Panel (1)/x.y[2]", rootObject("Panel (1)", {std::string("x.y[2]")})},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = parseObjectRef(text);
        // The streamed message reads the error alternative, which works because gtest evaluates it
        // only after the assertion has failed.
        ASSERT_TRUE(std::holds_alternative<ObjectRef>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<ObjectRef>(parsed), expected);
    }
    EXPECT_EQ(toString(fieldObject("A", "b", 2, {std::string("C"), 0})), "A.b[2]/C/0");
    EXPECT_EQ(toString(rootObject("Canvas", {1})), "@Canvas/1");
}

// 99999999999 does not fit an int and is refused in both places, but in brackets it gets the whole
// number message and after a slash the out of range one.
TEST(Reference, MalformedObjectForms) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "starts with a class name or '@'"},
        {"3", "starts with a class name or '@'"},
        {"MainMenu", "expected '.' and a field name after 'MainMenu'"},
        {"MainMenu.", "expected a field name after 'MainMenu.'"},
        {"MainMenu.3x", "expected a field name"},
        {"A.b.c", "unexpected '.'"},
        {"A.b[", "expected ']'"},
        {"A.b[]", "an index in [ ] must be a whole number"},
        {"A.b[-1]", "an index in [ ] must be a whole number"},
        {"A.b[x]", "an index in [ ] must be a whole number"},
        {"A.b[99999999999]", "an index in [ ] must be a whole number"},
        {"A.b[1]x", "unexpected 'x'"},
        {"A.b/", "empty child name"},
        {"A.b//x", "empty child name"},
        {"A.b/99999999999", "child index out of range"},
        {"@", "expected a root object name after '@'"},
        {"@/x", "expected a root object name after '@'"},
        {"@Canvas/", "empty child name"},
        {std::string("A.b\x01", 4), "unexpected '\\x01'"},
    };
    for (const auto& [text, fragment] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = parseObjectRef(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        // Only a fragment is searched for, so the rest of a message can change without breaking
        // the case.
        EXPECT_NE(std::get<std::string>(parsed).find(fragment), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

TEST(Reference, PlainFieldsAndOperations) {
    // If the parse failed, std::get throws and gtest reports the exception as a failure of this
    // test.
    EXPECT_EQ(std::get<FieldRef>(parseFieldRef("MainMenu.levelNum")),
              (FieldRef{"MainMenu", "levelNum", std::nullopt}));
    EXPECT_EQ(std::get<FieldRef>(parseFieldRef("Level.delays[4]")), (FieldRef{"Level", "delays", 4}));
    EXPECT_EQ(std::get<OperationRef>(parseOperationRef("splash.Accept")), (OperationRef{"splash", "Accept"}));

    // "A.b[1]/x" has the shape of a good object path, but it ends at a child and so cannot name a
    // field.
    const std::vector<std::pair<std::string, std::string>> badFields = {
        {"@Canvas", "not an object path"},
        {"A.b/2", "not an object path"},
        {"A.b[1]/x", "not an object path"},
        {"A.b.c", "unexpected '.' after the field name"},
    };
    for (const auto& [text, fragment] : badFields) {
        const auto parsed = parseFieldRef(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
        EXPECT_NE(std::get<std::string>(parsed).find(fragment), std::string::npos)
            << std::get<std::string>(parsed);
    }
    // An operation is a class name, a dot and a name: an index, a child path or a root object is
    // refused.
    const std::vector<std::pair<std::string, std::string>> badOperations = {
        {"splash", "expected '.' and an operation name"},
        {"splash.Accept[0]", "unexpected '['"},
        {"splash.Accept/x", "unexpected '/'"},
        {"@Canvas", "starts with a class name"},
    };
    for (const auto& [text, fragment] : badOperations) {
        const auto parsed = parseOperationRef(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
        EXPECT_NE(std::get<std::string>(parsed).find(fragment), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

}  // namespace
}  // namespace script
