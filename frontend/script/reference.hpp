// References as a script writes them, kept as parts for the runner to resolve against
// the live scene (the parser never sees the engine, so it checks only the shape):
//
//   Class.field           the object a field of the live instance of Class holds
//   Class.field[i]        entry i of an array field
//   REF/3   REF/Name      child 3 (from 0) / the first child called Name, repeatable
//   @Root/Child/...       an object by its path from a root object
//
// Class and field names are identifiers (letters, digits, '_'); an object name is any
// text without '/'. A step of digits only is a child index. `set`, `expect value` and
// `call` take the plain forms FieldRef and OperationRef.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace script {

struct FieldRef {
    std::string className;
    std::string field;
    std::optional<int> index;  // [i] on an array field

    bool operator==(const FieldRef&) const = default;
};

struct OperationRef {
    std::string className;
    std::string operation;

    bool operator==(const OperationRef&) const = default;
};

// `@Name`: a root object of the loaded scenes, kept objects included.
struct RootObject {
    std::string name;

    bool operator==(const RootObject&) const = default;
};

// One `/` step: a child by index, or the first child with that name.
using ChildStep = std::variant<int, std::string>;

struct ObjectRef {
    std::variant<FieldRef, RootObject> start;
    std::vector<ChildStep> children;

    bool operator==(const ObjectRef&) const = default;
};

// Each parser gives the reference, or a message saying what is wrong with its shape.
std::variant<ObjectRef, std::string> parseObjectRef(std::string_view text);
std::variant<FieldRef, std::string> parseFieldRef(std::string_view text);
std::variant<OperationRef, std::string> parseOperationRef(std::string_view text);

// The reference written back in script form, for messages.
std::string toString(const FieldRef& ref);
std::string toString(const OperationRef& ref);
std::string toString(const ObjectRef& ref);

}  // namespace script
