// What the Android stand-in put on the phone's screen (platform/android_bridge.hpp):
// toasts and texts handed to the share sheet, moved into the Ui's notices, where a toast
// shows for about two seconds and a shared text as a message the player dismisses.
//
// The bridge keeps every toast and shared text of the run and hands out copies, so they
// are read a few times a second (every kEveryFrames frames) rather than every frame: a
// toast comes up within a tenth of a second, and a frame without one copies nothing.
#pragma once

#include <cstddef>

#include "frontend/view/notices.hpp"

namespace platform {
struct Platform;
}

namespace view {

class PlatformNotices {
public:
    static constexpr int kEveryFrames = 6;

    // The run in progress: its platform's toasts are counted from the first; nullptr
    // (between runs) reads nothing.
    void attach(const platform::Platform* platform) {
        platform_ = platform;
        toasts_ = shared_ = 0;
        wait_ = 0;
    }
    // Once a frame.
    void poll(Notices& notices);

private:
    const platform::Platform* platform_ = nullptr;
    std::size_t toasts_ = 0;
    std::size_t shared_ = 0;
    int wait_ = 0;
};

}  // namespace view
