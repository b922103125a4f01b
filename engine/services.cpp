#include "engine/services.hpp"

namespace engine {

void Input::press(Key key) { queued_[static_cast<int>(key)] = true; }

void Input::beginFrame() {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        down_[k] = queued_[k];
        queued_[k] = false;
    }
}

}  // namespace engine
