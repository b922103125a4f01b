// Components: what a scene object is made of. Widgets, colliders, cameras and audio
// sources are plain components; behaviours (behaviour.hpp) are components with
// lifecycle callbacks. A component belongs to exactly one object for its whole life.
#pragma once

#include "engine/ref.hpp"

namespace engine {

class Behaviour;
class Engine;
class Object;
class Transform;
struct TypeInfo;

class Component : public Entity {
public:
    [[nodiscard]] Object& object() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Engine& engine() const;
    [[nodiscard]] const TypeInfo& type() const { return *type_; }

    // The component's own flag; a behaviour gets its enable and disable callbacks
    // when this changes while its object is active in the hierarchy.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // This component as a behaviour, or null: what dynamic_cast<Behaviour*> answers, for
    // the engine's walks over every component of a scene (building, waking and destroying
    // one walks thousands, and a dynamic_cast costs a few hundred instructions each).
    [[nodiscard]] Behaviour* asBehaviour() const { return behaviour_; }

protected:
    Component() = default;
    virtual void enabledChanged() {}

private:
    friend class Object;
    friend class Behaviour;
    Behaviour* behaviour_ = nullptr;  // set by Behaviour's constructor
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
