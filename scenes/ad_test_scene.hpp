// "AdTest", the developer's ad test screen: outside the build's scene order (build
// index -1), opened with `start AdTest` in a script or `vornhelm play --scene AdTest`.
// As the first scene of its run it holds its own ad services, in test mode with their
// log lines on, and a button per operation of the test screen.
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr const char* kAdTestScene = "AdTest";

void buildAdTest(engine::Engine& e);

}  // namespace scenes
