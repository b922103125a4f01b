/*
 * Turns values and value kinds into text, with one visitor overload for each type handled and one
 * phrase for each kind.
 */
#include "engine/value.hpp"

#include <cstdio>

namespace engine {

std::string toString(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buffer[32];
            // %g keeps six significant digits and drops trailing zeros: 0.5f gives "0.5", but
            // 1234567.0f gives "1.23457e+06", so the text may not read back exactly.
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
            return buffer;
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

const char* kindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "nothing";
        case ValueKind::Bool:
            return "a boolean";
        case ValueKind::Int:
            return "an integer";
        case ValueKind::Float:
            return "a float";
        case ValueKind::String:
            return "a string";
    }
    return "?";
}

}  // namespace engine
