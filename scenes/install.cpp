#include "scenes/install.hpp"

#include "engine/engine.hpp"
#include "platform/platform.hpp"

namespace scenes {

void install(engine::Engine& /*engine*/, platform::Platform& /*platform*/) {
    // Each scene of the game registers here, with its builder from this folder.
}

}  // namespace scenes
