// Where the stand-in networks run the game's callbacks: on the thread that raised the
// event (the default), or on a separate network thread, as phone ad libraries deliver
// them. Either way deliver() returns only once the callback has run, so whoever raised
// the event (a script line, the auto mode's timer) sees its effect before going on. With
// Threads::Inline no thread is started: a separate thread asked for is remembered, and
// callbacks run on the thread that raised the event.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "platform/threads.hpp"

namespace platform {

class CallbackThread {
public:
    explicit CallbackThread(Threads threads = kDefaultThreads) : threads_(threads) {}
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Starts or stops the separate thread; stopping waits for it to finish.
    void setSeparate(bool on);
    [[nodiscard]] bool separate() const;

    // Runs the callback and waits for it. An exception it throws comes back here.
    void deliver(const std::function<void()>& callback);

private:
    struct Task {
        const std::function<void()>* callback;
        std::promise<void> done;
    };
    void loop();
    void stop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task*> tasks_;
    std::thread thread_;
    bool stopping_ = false;
    const Threads threads_;
    bool separateAsked_ = false;
};

}  // namespace platform
