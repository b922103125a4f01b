// How the ad services receive network callbacks. A network may call from its own
// thread; game logic must not run there (it reads panels and writes the store that the
// main thread uses at the same moment). So every handler the ad services attach is
// wrapped here: the wrapper copies the callback's arguments into a job for the
// engine's main-thread queue, which runs it at step 3 of the next frame, inside the
// callback boundary, and not at all once the service's object is gone.
#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/engine.hpp"

namespace ads {

// The name the log gives the handler's class: the one scripts and the inspector use.
template <class T>
const std::string& className() {
    return engine::typeOf<T>().name;
}

template <class T, class... Args>
std::function<void(Args...)> onMainThread(T& self, void (T::*handler)(Args...), const char* operation) {
    engine::Engine* engine = &self.engine();
    engine::Ref<T> target(self);
    return [engine, target, handler, operation](Args... args) {
        engine->post([engine, target, handler, operation,
                      saved = std::tuple<std::decay_t<Args>...>(args...)]() mutable {
            T* live = target.get();
            if (!live) return;
            engine->guarded(className<T>(), operation,
                            [&] { std::apply([&](auto&... a) { (live->*handler)(a...); }, saved); });
        });
    };
}

// As onMainThread, for a handler that needs the scene that was active when the network
// reported (a callback may wait in the queue across a scene switch): the name is taken
// in the callback, on whatever thread the network uses, and passed first.
template <class T, class... Args>
std::function<void(Args...)> onMainThreadWithScene(T& self, void (T::*handler)(const std::string&, Args...),
                                                   const char* operation) {
    engine::Engine* engine = &self.engine();
    engine::Ref<T> target(self);
    return [engine, target, handler, operation](Args... args) {
        engine->post([engine, target, handler, operation, scene = engine->activeSceneNameFromAnyThread(),
                      saved = std::tuple<std::decay_t<Args>...>(args...)]() mutable {
            T* live = target.get();
            if (!live) return;
            engine->guarded(className<T>(), operation,
                            [&] { std::apply([&](auto&... a) { (live->*handler)(scene, a...); }, saved); });
        });
    };
}

}  // namespace ads

// Inside a member of an ad service: `handler` (a member of the same class) wrapped for
// the main thread, and named in the log as it is written here.
#define VH_ON_MAIN_THREAD(handler) \
    ::ads::onMainThread(*this, &std::remove_cvref_t<decltype(*this)>::handler, #handler)
