// Scene objects: a name, a tag, an own active flag, a parent and ordered children, a
// transform and components. Objects are made and destroyed only through the Engine,
// which owns them; everything else holds Ref<Object>.
//
// Active in the hierarchy = own flag set and parent active in the hierarchy. Turning
// an object on runs the created and enabled callbacks of its behaviours (and of its
// newly active descendants) at once, inside setActive; turning it off runs the
// disabled callbacks at once and stops their routines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/reflection.hpp"
#include "engine/transform.hpp"

namespace engine {

class Behaviour;

class Object final : public Entity {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    std::string name;
    std::string tag = "Untagged";

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Engine& engine() const { return *engine_; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool value);

    [[nodiscard]] Object* parent() const { return parent_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    // Child i, counted from 0; an index outside the children is an IndexError.
    [[nodiscard]] Object& child(int i) const;
    // The first child named `childName`, or nullptr.
    [[nodiscard]] Object* findChild(std::string_view childName) const;
    // A descendant by a path of names, "Panel/Buttons/Play", or nullptr.
    [[nodiscard]] Object* find(std::string_view path) const;
    // Moves the object under another parent (nullptr: to the top level of its scene).
    void setParent(Object* newParent, bool keepWorldPosition = true);

    // Marks a top-level object (and so its children) to survive scene loads.
    void keepOnLoad();
    [[nodiscard]] bool keptOnLoad() const { return kept_; }
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }
    // The object or one of its parents is to be destroyed at the end of the frame.
    [[nodiscard]] bool destroyPendingInHierarchy() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (o->destroyPending_) return true;
        }
        return false;
    }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component), &typeOf<T>());
        return added;
    }

    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) return match;
        }
        return nullptr;
    }

    // The first T on this object or a descendant, depth first; inactive objects count
    // only with includeInactive.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (const auto& c : children_) {
            if (T* found = c->getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collect<T>(found, includeInactive);
        return found;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    void attach(std::unique_ptr<Component> component, const TypeInfo* type);

    template <class T>
    void collect(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
        }
        for (const auto& c : children_) c->collect<T>(found, includeInactive);
    }

    Engine* engine_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool kept_ = false;
    bool destroyPending_ = false;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace engine
