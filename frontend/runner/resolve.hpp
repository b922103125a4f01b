// Resolving a script's references against the running engine, through reflection and
// the classes' published instances. A reference that names nothing is a ScriptError:
// the runner reports it as a malformed line.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/engine.hpp"
#include "frontend/script/reference.hpp"

namespace frontend {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The live instance of a class: the one in its published static instance field while
// that object exists, otherwise the first existing instance in creation order.
engine::Behaviour* liveInstance(engine::Engine& engine, const engine::TypeInfo& type);

const engine::TypeInfo& findType(const std::string& className);

// A plain field and the instance it lives on (null for a static field).
struct PlainField {
    const engine::FieldInfo* info = nullptr;
    engine::Behaviour* self = nullptr;
    int index = -1;

    [[nodiscard]] engine::Value get() const { return info->get(self, index); }
};

PlainField resolveField(engine::Engine* engine, const script::FieldRef& ref);

engine::Object& resolveObject(engine::Engine& engine, const script::ObjectRef& ref);

// The component of type T on the object, or a ScriptError naming what is missing.
template <class T>
T& componentOf(engine::Object& object, const char* what, const script::ObjectRef& ref) {
    if (T* c = object.getComponent<T>()) return *c;
    throw ScriptError(script::toString(ref) + " (" + object.name + ") has no " + what);
}

}  // namespace frontend
