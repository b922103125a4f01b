// One event of a stand-in network (loaded, closed, earned reward...): the handlers the
// game attached, called in the order they were attached. The game attaches on the main
// thread and the network may fire on its own thread, so both sides take a lock; the
// handlers run outside it, on the firing thread.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) {
        const std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }

    void fire(Args... args) const {
        std::vector<Handler> handlers;
        {
            const std::lock_guard lock(mutex_);
            handlers = handlers_;
        }
        for (const Handler& h : handlers) h(args...);
    }

    [[nodiscard]] std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace platform
