/*
 * Parses the text forms of references into their parts and writes them back as text. Small readers
 * share a position: each consumes its piece and leaves pos on the next character, so the public
 * parsers can chain them and then decide whether leftover text is an error. Failures are returned
 * as a message in the variant's string alternative, and each caller passes the first one on
 * unchanged.
 */
#include "frontend/script/reference.hpp"

#include <algorithm>
#include <charconv>

#include "frontend/script/lexer.hpp"

namespace script {

namespace {

// Compares ASCII ranges directly, so the result doesn't depend on the locale and bytes of
// multi-byte UTF-8 characters are refused.
bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

std::string quoteChar(char c) { return "'" + printable(std::string_view(&c, 1)) + "'"; }

bool isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// An index written in the script: digits only, within int.
std::optional<int> toIndex(std::string_view text) {
    // The digit test comes first because from_chars would accept a leading minus and give a
    // negative index. It also rejects empty text, as in `[]`.
    if (!isDigits(text)) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits too large for int end here: with a 32-bit int, 2147483647 is accepted and 2147483648
    // is not.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Reads an identifier at text[pos]; empty when there is none.
std::string_view readIdentifier(std::string_view text, std::size_t& pos) {
    // If no identifier starts here, pos stays put and the result is empty, which callers use as
    // their error test.
    const std::size_t start = pos;
    if (pos < text.size() && isIdentifierStart(text[pos])) {
        while (pos < text.size() && isIdentifierChar(text[pos])) ++pos;
    }
    return text.substr(start, pos - start);
}

// `Class.member`, leaving pos on what follows the member name. `what` names the
// member in messages: "a field", "an operation".
std::variant<std::pair<std::string, std::string>, std::string> readDotted(std::string_view text,
                                                                          std::size_t& pos,
                                                                          std::string_view what) {
    const std::string_view className = readIdentifier(text, pos);
    if (className.empty()) return std::string("a reference starts with a class name or '@'");
    // The end test must come first, since text[pos] is not valid to read at the end of the view.
    if (pos == text.size() || text[pos] != '.') {
        return "expected '.' and " + std::string(what) + " name after '" + printable(className) + "'";
    }
    ++pos;
    const std::string_view member = readIdentifier(text, pos);
    if (member.empty()) {
        return "expected " + std::string(what) + " name after '" + printable(className) + ".'";
    }
    return std::pair{std::string(className), std::string(member)};
}

// `Class.field` or `Class.field[i]`, leaving pos on what follows.
std::variant<FieldRef, std::string> readField(std::string_view text, std::size_t& pos) {
    auto dotted = readDotted(text, pos, "a field");
    if (auto* error = std::get_if<std::string>(&dotted)) return std::move(*error);
    auto& [className, field] = std::get<0>(dotted);
    FieldRef ref{std::move(className), std::move(field), std::nullopt};
    if (pos < text.size() && text[pos] == '[') {
        const std::size_t close = text.find(']', pos);
        if (close == std::string_view::npos) return std::string("expected ']' after the index");
        // Takes what lies between the brackets. In `A.b[12]/c` the bracket is at 3 and close is 6,
        // so two characters from 4 give "12", and pos moves to 7, on the slash.
        const auto index = toIndex(text.substr(pos + 1, close - pos - 1));
        if (!index) return std::string("an index in [ ] must be a whole number from 0 up");
        ref.index = *index;
        pos = close + 1;
    }
    return ref;
}

// The `/step` list from pos to the end.
std::variant<std::vector<ChildStep>, std::string> readSteps(std::string_view text, std::size_t pos) {
    // Each round starts on a slash and ends on the next one or at the end. For "/3/Name" the steps
    // are the index 3 and then the name "Name".
    std::vector<ChildStep> steps;
    while (pos < text.size()) {
        if (text[pos] != '/') {
            return "unexpected " + quoteChar(text[pos]) + " in a reference (a child step starts with '/')";
        }
        ++pos;
        const std::size_t end = std::min(text.find('/', pos), text.size());
        const std::string_view step = text.substr(pos, end - pos);
        // Catches both a doubled slash and a trailing one, where pos has reached the end and the
        // step is empty.
        if (step.empty()) return std::string("empty child name after '/'");
        if (isDigits(step)) {
            const auto index = toIndex(step);
            // A digits-only step that doesn't fit int is an error; it is not taken as a child name
            // instead.
            if (!index) return std::string("child index out of range");
            steps.emplace_back(*index);
        } else {
            steps.emplace_back(std::string(step));
        }
        pos = end;
    }
    return steps;
}

}  // namespace

// Reads the starting point, either a root name or a field, then hands the rest to readSteps, which
// consumes everything or fails. That is why no leftover check is needed here.
std::variant<ObjectRef, std::string> parseObjectRef(std::string_view text) {
    ObjectRef ref;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '@') {
        // The root name runs to the first slash: `@Root/Child` gives end 5 and the name "Root",
        // with pos left on the slash. An end of 1 means nothing followed the '@', as in "@" or
        // "@/x".
        const std::size_t end = std::min(text.find('/', 1), text.size());
        if (end == 1) return std::string("expected a root object name after '@'");
        ref.start = RootObject{std::string(text.substr(1, end - 1))};
        pos = end;
    } else {
        auto field = readField(text, pos);
        if (auto* error = std::get_if<std::string>(&field)) return std::move(*error);
        ref.start = std::move(std::get<FieldRef>(field));
    }
    auto steps = readSteps(text, pos);
    if (auto* error = std::get_if<std::string>(&steps)) return std::move(*error);
    ref.children = std::move(std::get<std::vector<ChildStep>>(steps));
    return ref;
}

std::variant<FieldRef, std::string> parseFieldRef(std::string_view text) {
    // Tested up front because readField would otherwise complain in words that suggest '@' is
    // allowed here.
    if (!text.empty() && text[0] == '@') {
        return std::string("expected a plain field (Class.field), not an object path");
    }
    std::size_t pos = 0;
    auto field = readField(text, pos);
    // Leftover text matters only if a field was read; otherwise the reader's own message is
    // returned below. A slash gets a separate message, as it marks a valid object path used in the
    // wrong place.
    if (std::holds_alternative<FieldRef>(field) && pos != text.size()) {
        if (text[pos] == '/') {
            return std::string("expected a plain field (Class.field), not an object path");
        }
        return "unexpected " + quoteChar(text[pos]) + " after the field name";
    }
    return field;
}

std::variant<OperationRef, std::string> parseOperationRef(std::string_view text) {
    std::size_t pos = 0;
    auto dotted = readDotted(text, pos, "an operation");
    if (auto* error = std::get_if<std::string>(&dotted)) return std::move(*error);
    // Operations take no index or child steps, so `Class.op[0]` fails on the '['.
    if (pos != text.size()) {
        return "unexpected " + quoteChar(text[pos]) + " after the operation name";
    }
    auto& [className, operation] = std::get<0>(dotted);
    return OperationRef{std::move(className), std::move(operation)};
}

std::string toString(const FieldRef& ref) {
    std::string out = ref.className + "." + ref.field;
    // Tests whether an index is present, not its value, so index 0 is still written as `[0]`.
    if (ref.index) out += "[" + std::to_string(*ref.index) + "]";
    return out;
}

std::string toString(const OperationRef& ref) { return ref.className + "." + ref.operation; }

// Rebuilds the script form part by part. Numbers come back in plain decimal, so a step written as
// `/007` is shown as `/7`.
std::string toString(const ObjectRef& ref) {
    std::string out;
    if (const auto* field = std::get_if<FieldRef>(&ref.start)) {
        out = toString(*field);
    } else {
        out = "@" + std::get<RootObject>(ref.start).name;
    }
    for (const ChildStep& step : ref.children) {
        out += "/";
        if (const int* index = std::get_if<int>(&step)) {
            out += std::to_string(*index);
        } else {
            out += std::get<std::string>(step);
        }
    }
    return out;
}

}  // namespace script
