/*
 * Turns the names in a script reference into pointers to live engine data. A class name leads to
 * its type description, then a field to its description, then, unless the field is static, to a
 * live instance, and last an index is checked against that instance. Object references start at
 * such a field or at a named root and then walk down child by child. A step that fails throws
 * ScriptError, so callers get back a complete result or none.
 */
#include "frontend/runner/resolve.hpp"

namespace frontend {

// A null from the published accessor is not final: the scan of behaviours still runs. The scan
// compares type descriptions by address, not by name, so it relies on a class having a single
// TypeInfo.
engine::Behaviour* liveInstance(engine::Engine& engine, const engine::TypeInfo& type) {
    if (type.instance) {
        if (engine::Behaviour* published = type.instance()) return published;
    }
    for (engine::Behaviour* b : engine.behaviours()) {
        if (&b->type() == &type) return b;
    }
    return nullptr;
}

const engine::TypeInfo& findType(const std::string& className) {
    const engine::TypeInfo* type = engine::Registry::global().find(className);
    if (!type) throw ScriptError("no class named " + className);
    return *type;
}

namespace {

const engine::FieldInfo& findField(const engine::TypeInfo& type, const std::string& field) {
    const engine::FieldInfo* info = type.findField(field);
    if (!info) throw ScriptError(type.name + " has no field named " + field);
    return *info;
}

// Returns -1 for a field that is no array, and otherwise an index from 0 to size - 1: with 3
// entries, 2 passes and 3 throws. The size is read through self, so the instance must be resolved
// first.
int checkedIndex(const engine::FieldInfo& info, engine::Behaviour* self, const script::FieldRef& ref) {
    if (!ref.index) {
        if (info.isArray) throw ScriptError(script::toString(ref) + " is an array: name an entry with [i]");
        return -1;
    }
    if (!info.isArray) throw ScriptError(script::toString(ref) + " is not an array");
    const int size = info.size(self);
    if (*ref.index < 0 || *ref.index >= size) {
        throw ScriptError(script::toString(ref) + " is outside the array, which has " + std::to_string(size) +
                          " entries");
    }
    return *ref.index;
}

engine::Behaviour* instanceFor(engine::Engine* engine, const engine::TypeInfo& type,
                               const engine::FieldInfo& info) {
    // Static fields leave before the engine is looked at, which lets a script read or set them
    // while the application is not running.
    if (info.isStatic) return nullptr;
    if (!engine) throw ScriptError("the application is not running: start it first");
    engine::Behaviour* self = liveInstance(*engine, type);
    if (!self) throw ScriptError("there is no live instance of " + type.name);
    return self;
}

}  // namespace

PlainField resolveField(engine::Engine* engine, const script::FieldRef& ref) {
    const engine::TypeInfo& type = findType(ref.className);
    const engine::FieldInfo& info = findField(type, ref.field);
    // The kind is tested before the instance is sought, so a reference to the wrong kind of field
    // is reported as that even when nothing is running.
    if (info.kind == engine::FieldKind::Ref) {
        throw ScriptError(script::toString(ref) + " holds an object, not a plain value");
    }
    engine::Behaviour* self = instanceFor(engine, type, info);
    return {&info, self, checkedIndex(info, self, ref)};
}

engine::Object& resolveObject(engine::Engine& engine, const script::ObjectRef& ref) {
    engine::Object* at = nullptr;
    if (const auto* field = std::get_if<script::FieldRef>(&ref.start)) {
        const engine::TypeInfo& type = findType(field->className);
        const engine::FieldInfo& info = findField(type, field->field);
        if (info.kind != engine::FieldKind::Ref) {
            throw ScriptError(script::toString(*field) + " is a plain value, not an object");
        }
        engine::Behaviour* self = instanceFor(&engine, type, info);
        engine::Entity* held = info.entity(self, checkedIndex(info, self, *field));
        // A null reference fails both casts and ends in the "holds no object" error. A held
        // component stands for the object it sits on.
        if (auto* object = dynamic_cast<engine::Object*>(held)) {
            at = object;
        } else if (auto* component = dynamic_cast<engine::Component*>(held)) {
            at = &component->object();
        } else {
            throw ScriptError(script::toString(*field) + " holds no object");
        }
    } else {
        const auto& root = std::get<script::RootObject>(ref.start);
        // When roots share a name, the first in the engine's order wins.
        for (engine::Object* o : engine.roots()) {
            if (o->name == root.name) {
                at = o;
                break;
            }
        }
        if (!at) throw ScriptError("no root object named " + root.name);
    }
    // Errors name the object reached so far, which shows how much of the path did resolve. With no
    // child steps the starting object itself is the result.
    for (const script::ChildStep& step : ref.children) {
        if (const int* i = std::get_if<int>(&step)) {
            if (*i < 0 || *i >= at->childCount()) {
                throw ScriptError(at->name + " has no child " + std::to_string(*i) + " (it has " +
                                  std::to_string(at->childCount()) + ")");
            }
            at = &at->child(*i);
        } else {
            const auto& name = std::get<std::string>(step);
            engine::Object* next = at->findChild(name);
            if (!next) throw ScriptError(at->name + " has no child named " + name);
            at = next;
        }
    }
    return *at;
}

}  // namespace frontend
