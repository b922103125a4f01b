/*
 * Runs callbacks on one worker thread while the caller waits, or directly on the caller's thread
 * when there is no worker. deliver() queues a pointer to a task on its own stack; loop() takes
 * tasks in order and answers through the task's promise. One mutex guards the queue, the thread
 * handle and the stop flag.
 */
#include "platform/callback_thread.hpp"

namespace platform {

CallbackThread::~CallbackThread() { stop(); }

void CallbackThread::setSeparate(bool on) {
    if (threads_ == Threads::Inline) {
        const std::lock_guard lock(mutex_);
        separateAsked_ = on;
        return;
    }
    if (!on) {
        stop();
        return;
    }
    const std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { loop(); });
}

bool CallbackThread::separate() const {
    const std::lock_guard lock(mutex_);
    return threads_ == Threads::Inline ? separateAsked_ : thread_.joinable();
}

void CallbackThread::stop() {
    std::thread finishing;
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        // Taking the handle under the lock lets the join happen outside it, since loop() needs the
        // lock to finish. A second stop() then finds nothing to join.
        finishing = std::move(thread_);
    }
    wake_.notify_all();
    finishing.join();
}

void CallbackThread::deliver(const std::function<void()>& callback) {
    Task task{&callback, {}};
    std::future<void> done = task.done.get_future();
    {
        const std::lock_guard lock(mutex_);
        // A callback that raises another event runs that one at once: waiting for
        // ourselves would never end.
        if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) {
            task.callback = nullptr;
        } else {
            tasks_.push_back(&task);
        }
    }
    if (!task.callback) {
        callback();
        return;
    }
    wake_.notify_all();
    done.get();
}

void CallbackThread::loop() {
    for (;;) {
        Task* task = nullptr;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // Stopping alone does not end the loop: tasks already queued run first, so their
            // callers are not left waiting.
            if (tasks_.empty()) return;
            task = tasks_.front();
            tasks_.pop_front();
        }
        try {
            (*task->callback)();
            task->done.set_value();
        } catch (...) {
            task->done.set_exception(std::current_exception());
        }
    }
}

}  // namespace platform
