// A plain value as scripts, scene bindings and reflection pass it around: nothing,
// a boolean, an integer, a float or a string.
#pragma once

#include <string>
#include <variant>

namespace engine {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ValueKind { None, Bool, Int, Float, String };

inline ValueKind kindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

std::string toString(const Value& v);
const char* kindName(ValueKind kind);

}  // namespace engine
