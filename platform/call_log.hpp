// The record of every call the game makes into the stand-in ad networks, one line per
// call in the form the design notes list ("primary banner load banner-unit"). Scripts
// count these lines with `expect sdk`; the game may call from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

class CallLog {
public:
    void record(std::string line) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }

    [[nodiscard]] std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace platform
