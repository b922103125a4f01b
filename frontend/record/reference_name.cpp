/*
 * Works out a script reference for a scene object and proves it by resolving it again. referenceTo
 * climbs from the target through its parents, collecting the step down at each level, and tries a
 * name wherever heldObjects knows a field holding the current object. The first candidate that
 * resolvesTo confirms wins; at the root an "@" name is the last attempt. The quoting functions at
 * the end put references and other values into script form.
 */
#include "frontend/record/reference_name.hpp"

#include <map>
#include <vector>

#include "engine/reflection.hpp"
#include "frontend/runner/resolve.hpp"
#include "frontend/script/reference.hpp"

namespace record {

namespace {

// Every object a field of a live instance holds, with the first field that holds it:
// plain fields before array entries, classes in name order, so a name is the same on
// every run.
std::map<const engine::Object*, std::string> heldObjects(engine::Engine& engine) {
    std::map<const engine::Object*, std::string> held;
    // A field holding a component counts as holding the object that component sits on.
    auto objectOf = [](engine::Entity* e) -> const engine::Object* {
        if (auto* o = dynamic_cast<engine::Object*>(e)) return o;
        if (auto* c = dynamic_cast<engine::Component*>(e)) return &c->object();
        return nullptr;
    };
    const auto types = engine::Registry::global().types();
    for (const bool arrays : {false, true}) {
        for (const engine::TypeInfo* type : types) {
            engine::Behaviour* self = nullptr;
            bool looked = false;
            for (const engine::FieldInfo& field : type->fields) {
                if (field.kind != engine::FieldKind::Ref || field.isArray != arrays) continue;
                // The live instance is looked up at most once per type and pass, and only when a
                // non-static field needs it; looked also remembers that none was found. Static
                // fields are read without one.
                if (!field.isStatic && !looked) {
                    self = frontend::liveInstance(engine, *type);
                    looked = true;
                }
                if (!field.isStatic && !self) continue;
                const std::string name = type->name + "." + field.name;
                if (!arrays) {
                    // Index -1 reads a plain field. emplace keeps an existing entry, which is what
                    // makes the first field found the one that names the object.
                    if (const engine::Object* o = objectOf(field.entity(self, -1))) held.emplace(o, name);
                    continue;
                }
                const int size = field.size(self);
                for (int i = 0; i < size; ++i) {
                    if (const engine::Object* o = objectOf(field.entity(self, i)))
                        held.emplace(o, name + "[" + std::to_string(i) + "]");
                }
            }
        }
    }
    return held;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The step from a parent down to one of its children.
std::string step(const engine::Object& child) {
    const engine::Object* parent = child.parent();
    // A name serves only if looking it up finds this very child. Of two children called "Row", the
    // second, at index 3, becomes "3"; a child named "7" also goes by its index, as digits stand
    // for one.
    const bool byName = !child.name.empty() && child.name.find('/') == std::string::npos &&
                        !allDigits(child.name) && parent && parent->findChild(child.name) == &child;
    if (byName) return child.name;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (&parent->child(i) == &child) return std::to_string(i);
    }
    return "?";
}

bool resolvesTo(engine::Engine& engine, const std::string& text, const engine::Object& target) {
    auto parsed = script::parseObjectRef(text);
    const auto* ref = std::get_if<script::ObjectRef>(&parsed);
    if (!ref) return false;
    // A reference that fails to resolve throws, which here just means that this candidate is no
    // good.
    try {
        return &frontend::resolveObject(engine, *ref) == &target;
    } catch (const std::exception&) {
        return false;
    }
}

bool needsQuotes(const std::string& text) {
    // An empty word would vanish from the line, so it has to appear as a pair of quotes.
    if (text.empty()) return true;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\' ||
            static_cast<unsigned char>(c) < 0x20)
            return true;
    }
    return false;
}

std::string escaped(const std::string& text, bool pattern) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '*':
            case '?':
                // Only patterns give these a backslash: a*b becomes "a\*b" as a pattern and stays
                // "a*b" as a plain string.
                if (pattern) out += '\\';
                out += c;
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string quoted(const std::string& text) { return escaped(text, false); }
std::string quotedPattern(const std::string& text) { return escaped(text, true); }
std::string word(const std::string& text) { return needsQuotes(text) ? record::quoted(text) : text; }

std::optional<std::string> referenceTo(engine::Engine& engine, const engine::Object& target) {
    // Built afresh for each request, because fields can point to other objects by the next one.
    const auto held = heldObjects(engine);
    std::vector<std::string> down;  // steps from the current object to the target, reversed
    for (const engine::Object* at = &target; at; at = at->parent()) {
        if (const auto it = held.find(at); it != held.end()) {
            std::string text = it->second;
            // Steps were collected from the bottom up, so they are read backwards: with Menu.panel
            // holding the current object and "Icon", "Row" collected, the text is
            // Menu.panel/Row/Icon.
            for (auto s = down.rbegin(); s != down.rend(); ++s) text += "/" + *s;
            // A candidate that leads elsewhere is dropped and the climb goes on to the next object
            // above.
            if (resolvesTo(engine, text, target)) return word(text);
        }
        if (!at->parent()) {
            // A root without a name, or with a slash in it, cannot be written in the "@" form, so
            // the search ends with nothing.
            if (at->name.empty() || at->name.find('/') != std::string::npos) break;
            std::string text = "@" + at->name;
            for (auto s = down.rbegin(); s != down.rend(); ++s) text += "/" + *s;
            if (resolvesTo(engine, text, target)) return word(text);
            break;
        }
        down.push_back(step(*at));
    }
    return std::nullopt;
}

}  // namespace record
