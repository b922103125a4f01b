// A queue of parameterless jobs run on the main thread, once per frame: code that may
// run elsewhere (a reward path) queues the steps that must touch the scene. The newest
// dispatcher publishes itself in wkr; it lives with its scene.
//
// AddJob is safe from any thread. The drain takes one job at a time, so a job queued
// while the queue drains (by a running job, too) runs in the same frame, after the
// ones before it.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/engine.hpp"

class MainThreadDispatcher : public engine::Behaviour {
public:
    static inline engine::Ref<MainThreadDispatcher> wkr;

    void AddJob(std::function<void()> newJob);

    static void reflect(engine::TypeBuilder<MainThreadDispatcher>& t) { VH_INSTANCE(t, wkr); }

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs;
};
