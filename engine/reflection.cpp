/*
 * Resolves names to reflected types and their members: define hands out an empty entry for the
 * builder to fill, and the lookups return null for an unknown name.
 */
#include "engine/reflection.hpp"

namespace engine {

// With duplicate names the first registered wins; the pointer dangles if fields grows later.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view opName) const {
    for (const OpInfo& op : ops) {
        if (op.name == opName) return &op;
    }
    return nullptr;
}

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::define(const std::string& name) {
    auto& slot = types_[name];
    // A non-null slot means the name is taken; the first definition stays intact.
    if (slot) throw EngineError("two classes are registered under the name " + name);
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    return *slot;
}

const TypeInfo* Registry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

void Registry::resetStatics() const {
    for (const auto& [name, type] : types_) {
        for (const FieldInfo& f : type->fields) {
            // Instance fields leave reset empty, and calling an empty std::function throws.
            if (f.reset) f.reset();
        }
    }
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : types_) all.push_back(type.get());
    return all;
}

}  // namespace engine
