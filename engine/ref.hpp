// Weak references to scene objects and components. Every Entity owns a small anchor
// that outlives it; a Ref holds the anchor, so a reference to a destroyed (or never set)
// entity reads as empty instead of dangling, and using an empty one raises
// NullReferenceError, which the engine's callback boundary turns into a log line.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/errors.hpp"

namespace engine {

class Entity;

namespace detail {
struct Anchor {
    Entity* target = nullptr;
};
}  // namespace detail

// Base of everything a Ref can point at: scene objects and their components.
class Entity {
public:
    Entity() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    virtual ~Entity() { anchor_->target = nullptr; }
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    [[nodiscard]] const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): `ref = nullptr` reads naturally
    Ref(T* target) : anchor_(target ? target->anchor() : nullptr) {}  // NOLINT(google-explicit-constructor)
    Ref(T& target) : anchor_(target.anchor()) {}                      // NOLINT(google-explicit-constructor)
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
        : anchor_(other.anchor_) {}  // NOLINT(google-explicit-constructor)

    // The target, or nullptr when it was never set or has been destroyed.
    [[nodiscard]] T* get() const {
        return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr;
    }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = get();
        if (!target) {
            throw NullReferenceError("the " + shortTypeName(typeid(T).name()) +
                                     " reference is empty (never set, or destroyed)");
        }
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }

    // A reference of a derived type, empty when the target is not one.
    template <class U>
    [[nodiscard]] Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
