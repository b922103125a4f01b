// How the kit's objects find the scene-wide ones (the arena, the event hub): the first
// existing behaviour of the type in the running engine, or a new one on a top-level
// object named "Kit", so a scene works without placing them by hand. No statics: two
// engines in one process (tests, benchmarks) never share an arena.
#pragma once

#include "engine/engine.hpp"

namespace kit {

template <class T>
T* findExisting(engine::Engine& engine) {
    for (engine::Behaviour* b : engine.behaviours()) {
        if (auto* match = dynamic_cast<T*>(b); match && !match->object().destroyPending()) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
T& findOrMake(engine::Engine& engine) {
    if (T* found = findExisting<T>(engine)) return *found;
    engine::Object* holder = nullptr;
    for (engine::Object* root : engine.roots()) {
        if (root->name == "Kit" && !root->destroyPending()) holder = root;
    }
    if (!holder) holder = &engine.createObject("Kit");
    return holder->addComponent<T>();
}

}  // namespace kit
