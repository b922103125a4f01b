// A wall: a scene object with a box collider that stops walkers, bullets, sight and
// grenades. The box's footprint blocks movement whatever its height; bullets and sight
// lines pass over a box lower than they fly (eye height 1.65 m, shots about 1.45 m).
#pragma once

#include "engine/behaviour.hpp"
#include "engine/colliders.hpp"
#include "engine/reflection.hpp"

namespace kit {

class Arena;

class Wall : public engine::Behaviour {
public:
    // The collider on the same object; an EngineError when there is none.
    [[nodiscard]] const engine::BoxCollider& box() const;

    static void reflect(engine::TypeBuilder<Wall>&) {}

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Ref<Arena> arena_;
};

}  // namespace kit
