// Behaviours: components with the lifecycle callbacks of a component engine, and the
// game-facing helpers (routines, delayed calls, time, scenes) they use.
//
// Lifecycle, advanced only by the engine:
//   onCreate   once, the first time the object is active in the hierarchy;
//   onEnable   each time it becomes active and enabled (at once, inside the call that
//              activated it);
//   onStart    once, in step 2 of the first frame after it was first enabled, before
//              that frame's input and main-thread jobs and its first onUpdate; never
//              when its object was destroyed before that;
//   onUpdate / onFixedUpdate   every frame / every physics step while active and enabled;
//   onDisable  each time it stops being active and enabled (also before destruction);
//   onDestroy  once, when it is destroyed, if onCreate ran.
// An error thrown by any callback is logged by the engine, which goes on with the next.
#pragma once

#include <cstddef>
#include <string>

#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace engine {

class Behaviour : public Component {
public:
    enum class Life : unsigned char { Fresh, Created, Destroyed };

    Behaviour() { behaviour_ = this; }

    [[nodiscard]] Life life() const { return life_; }
    [[nodiscard]] bool started() const { return started_; }

    // Runs the routine now up to its first wait; the engine resumes it later. Starting
    // one on an object that is not active in the hierarchy is an error.
    void startRoutine(Routine routine);

    // Delayed calls of a public operation without argument, by name, in scaled seconds.
    // They keep running while the object is inactive and end with its destruction.
    void invoke(const std::string& operation, double delay);
    void invokeRepeating(const std::string& operation, double delay, double rate);
    void cancelInvoke(const std::string& operation);
    void cancelInvoke();
    [[nodiscard]] bool isInvoking(const std::string& operation) const;

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    void enabledChanged() override;

    Life life_ = Life::Fresh;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::size_t slot_ = 0;  // where the engine's creation-order list holds this behaviour
};

}  // namespace engine
