#include "game/ads/main_thread_dispatcher.hpp"

void MainThreadDispatcher::onCreate() { wkr = this; }

void MainThreadDispatcher::AddJob(std::function<void()> newJob) {
    const std::lock_guard lock(mutex_);
    jobs.push_back(std::move(newJob));
}

void MainThreadDispatcher::onUpdate() {
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(mutex_);
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // One faulty job costs its own log line, not the rest of the queue.
        engine().guarded("MainThreadDispatcher", "job", job);
    }
}
