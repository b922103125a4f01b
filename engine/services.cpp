/*
 * Queues key presses, telling an observer first if there is one, and turns them into one frame's
 * key-down flags; repeated presses between frames merge.
 */
#include "engine/services.hpp"

#include "engine/input_observer.hpp"

namespace engine {

void Input::press(Key key) {
    const InputScope input;
    if (InputObserver* o = input.observer()) o->keyPressed(key);
    queued_[static_cast<int>(key)] = true;
}

void Input::beginFrame() {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        down_[k] = queued_[k];
        queued_[k] = false;
    }
}

}  // namespace engine
