#include "scenes/install.hpp"

#include "engine/engine.hpp"
#include "platform/platform.hpp"

namespace scenes {

void registerTypes() {
    // Each reflected game class registers here: engine::registerType<T>().
}

void install(engine::Engine& /*engine*/, platform::Platform& /*platform*/) {
    // Each scene of the game registers here, with its builder from this folder.
}

}  // namespace scenes
