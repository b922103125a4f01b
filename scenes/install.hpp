// The game as the engine sees it: the scene table and every reflected game class,
// registered on a fresh engine for one run of the application.
#pragma once

namespace engine {
class Engine;
}
namespace platform {
struct Platform;
}

namespace scenes {

// Every reflected game class, registered once before the first start.
void registerTypes();

void install(engine::Engine& engine, platform::Platform& platform);

}  // namespace scenes
