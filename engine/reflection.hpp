// Reflection: every behaviour class lists its fields (static ones too) and its public
// operations by name. Scene data binds buttons through it, delayed calls find their
// operation through it, the scenario runner calls and checks through it, and the
// terminal front end's inspector shows it.
//
// A class describes itself in a static function the engine finds by name. The
// registration macros take the member as written in the class and make its name from
// it, so a name is spelled once and a renamed member cannot leave a stale string:
//
//     static void reflect(engine::TypeBuilder<MainMenu>& t) {
//         VH_INSTANCE(t, instance);
//         VH_FIELD(t, ProfilePanel);
//         VH_STATIC_FIELD(t, levelNum);
//         VH_OP(t, OnPlayBtnClick);
//     }
//
// The builder's own calls (t.field("name", &MainMenu::member)) stay for the rare member
// whose published name differs from the one in the class.
//
// Static fields remember their value at registration, so a restart of the application
// can put them back (registerType runs before the first scene is built).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/errors.hpp"
#include "engine/ref.hpp"
#include "engine/value.hpp"

namespace engine {

class Behaviour;

enum class FieldKind { Bool, Int, Float, String, Ref };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isArray = false;
    bool isStatic = false;
    // Element access; `index` is ignored for a field that is not an array. `self` is
    // ignored for static fields and may be null.
    std::function<Value(Behaviour* self, int index)> get;
    std::function<void(Behaviour* self, int index, const Value&)> set;
    std::function<Entity*(Behaviour* self, int index)> entity;
    std::function<int(Behaviour* self)> size;
    std::function<void()> reset;
};

struct OpInfo {
    std::string name;
    ValueKind argument = ValueKind::None;
    std::function<void(Behaviour& self, const Value& argument)> call;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // The published static instance, when the class has one.
    std::function<Behaviour*()> instance;

    [[nodiscard]] const FieldInfo* findField(std::string_view fieldName) const;
    [[nodiscard]] const OpInfo* findOp(std::string_view opName) const;
};

// Every registered type by name. Filled once at start-up, read afterwards.
class Registry {
public:
    static Registry& global();

    TypeInfo& define(const std::string& name);
    [[nodiscard]] const TypeInfo* find(std::string_view name) const;
    // Put every static field back to the value it had when it was registered.
    void resetStatics() const;
    [[nodiscard]] std::vector<const TypeInfo*> types() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

namespace detail {

template <class F>
struct PlainKind;
template <>
struct PlainKind<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct PlainKind<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct PlainKind<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct PlainKind<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};

template <class F>
concept Plain = requires {
    PlainKind<F>::kind;
};

template <class F>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class F>
struct IsArray : std::false_type {};
template <class T>
struct IsArray<Array<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsArray<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class Arg>
constexpr ValueKind argumentKind() {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<A, int>) return ValueKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ValueKind::Float;
    else {
        static_assert(std::is_same_v<A, std::string>,
                      "a public operation takes at most one bool, int, float or string");
        return ValueKind::String;
    }
}

// Converts a script or binding value to a plain type; an integer passes for a float,
// any other mismatch is an error naming the field or operation.
template <Plain F>
F convert(const Value& v, const std::string& what) {
    if constexpr (std::is_same_v<F, float>) {
        if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    }
    if (const F* f = std::get_if<F>(&v)) return *f;
    throw EngineError(what + " takes " + kindName(argumentKind<F>()) + ", not " + kindName(kindOf(v)));
}

template <class E>
Value readElement(const E& e) {
    if constexpr (Plain<E>) {
        return Value(e);
    } else {
        return Value{};
    }
}

template <class E>
Entity* entityOf(const E& e) {
    if constexpr (IsRef<E>::value) {
        return e.get();
    } else {
        return nullptr;
    }
}

template <class E>
constexpr FieldKind elementKind() {
    if constexpr (Plain<E>) {
        return PlainKind<E>::kind;
    } else {
        static_assert(IsRef<E>::value,
                      "a reflected field must be bool, int, float, std::string, a Ref or an array of those");
        return FieldKind::Ref;
    }
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    // The class being described, for the registration macros below.
    using Self = T;

    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field of every instance. C may be T or a base of T.
    template <class F, class C>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or one of its bases");
        FieldInfo f = describe<F>(std::move(name),
                                  [member](Behaviour* self) -> F& { return static_cast<T*>(self)->*member; });
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A static field; restarts put it back to the value it has now.
    template <class F>
    TypeBuilder& staticField(std::string name, F* variable) {
        FieldInfo f = describe<F>(std::move(name), [variable](Behaviour*) -> F& { return *variable; });
        f.isStatic = true;
        f.reset = [variable, initial = *variable] { *variable = initial; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The static field in which the class publishes its live instance.
    template <class U>
    TypeBuilder& instance(std::string name, Ref<U>* published) {
        info_.instance = [published]() -> Behaviour* { return published->get(); };
        return staticField(std::move(name), published);
    }

    template <class C>
    TypeBuilder& op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.ops.push_back({std::move(name), ValueKind::None,
                             [fn](Behaviour& self, const Value&) { (static_cast<T&>(self).*fn)(); }});
        return *this;
    }

    template <class C, class A>
    TypeBuilder& op(std::string name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        const std::string what = info_.name + "." + name;
        info_.ops.push_back(
            {std::move(name), detail::argumentKind<A>(), [fn, what](Behaviour& self, const Value& v) {
                 (static_cast<T&>(self).*fn)(detail::convert<Arg>(v, what));
             }});
        return *this;
    }

private:
    template <class F, class Access>
    FieldInfo describe(std::string name, Access access) {
        FieldInfo f;
        const std::string what = info_.name + "." + name;
        f.name = std::move(name);
        if constexpr (detail::IsArray<F>::value) {
            using E = typename detail::IsArray<F>::Element;
            f.kind = detail::elementKind<E>();
            f.isArray = true;
            f.size = [access](Behaviour* self) { return static_cast<int>(std::size(access(self))); };
            auto element = [access](Behaviour* self, int i) -> E& {
                auto& items = access(self);
                if (i < 0 || i >= static_cast<int>(std::size(items))) {
                    throw IndexError("index " + std::to_string(i) + " is outside an array of " +
                                     std::to_string(std::size(items)));
                }
                return items[static_cast<std::size_t>(i)];
            };
            f.get = [element](Behaviour* self, int i) { return detail::readElement<E>(element(self, i)); };
            f.entity = [element](Behaviour* self, int i) { return detail::entityOf<E>(element(self, i)); };
            if constexpr (detail::Plain<E>) {
                f.set = [element, what](Behaviour* self, int i, const Value& v) {
                    element(self, i) = detail::convert<E>(v, what);
                };
            }
        } else {
            f.kind = detail::elementKind<F>();
            f.get = [access](Behaviour* self, int) { return detail::readElement<F>(access(self)); };
            f.entity = [access](Behaviour* self, int) { return detail::entityOf<F>(access(self)); };
            if constexpr (detail::Plain<F>) {
                f.set = [access, what](Behaviour* self, int, const Value& v) {
                    access(self) = detail::convert<F>(v, what);
                };
            }
        }
        return f;
    }

    TypeInfo& info_;
};

// The registration macros: `builder` is the reflect function's TypeBuilder, `member` a
// member of the class (or of one of its bases) as it is named in the class; the
// published name is that same spelling.
#define VH_FIELD(builder, member) \
    (builder).field(#member, &std::remove_reference_t<decltype(builder)>::Self::member)
#define VH_STATIC_FIELD(builder, member) \
    (builder).staticField(#member, &std::remove_reference_t<decltype(builder)>::Self::member)
#define VH_INSTANCE(builder, member) \
    (builder).instance(#member, &std::remove_reference_t<decltype(builder)>::Self::member)
#define VH_OP(builder, member) \
    (builder).op(#member, &std::remove_reference_t<decltype(builder)>::Self::member)

namespace detail {
template <class T>
concept Reflects = requires(TypeBuilder<T>& t) {
    T::reflect(t);
};
}  // namespace detail

// The type information of T, defined on first use. A class without a reflect function
// gets a name and nothing else.
template <class T>
const TypeInfo& typeOf() {
    static const TypeInfo& info = []() -> const TypeInfo& {
        TypeInfo& t = Registry::global().define(shortTypeName(typeid(T).name()));
        if constexpr (detail::Reflects<T>) {
            TypeBuilder<T> builder(t);
            T::reflect(builder);
        }
        return t;
    }();
    return info;
}

// Registers T now, so its statics are captured before any scene runs and scripts can
// find it by name before the first instance exists.
template <class T>
void registerType() {
    (void)typeOf<T>();
}

// The classes a program registers, written down once: registerTypes registers each, and
// names lists them by their registered name without registering any (tests compare it
// with the classes the sources describe).
template <class... T>
struct TypeList {
    static void registerTypes() { (registerType<T>(), ...); }
    static std::vector<std::string> names() { return {shortTypeName(typeid(T).name())...}; }
};

}  // namespace engine
