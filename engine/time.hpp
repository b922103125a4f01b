// The engine's frame times, read once at the start of each frame from the injected clock.
// Game code reads these fields; only the time scale is meant to be written. The local
// date and time is not among them: Engine::localNow() reads the clock at each call.
#pragma once

#include <cstdint>

#include "engine/clock.hpp"

namespace engine {

struct Time {
    // Scaled seconds of the last frame: min(real frame time, maximumDeltaTime) x timeScale.
    float deltaTime = 0;
    // Real seconds of the last frame, uncapped.
    float unscaledDeltaTime = 0;
    // Scaled seconds since the application started (the sum of deltaTime).
    double time = 0;
    // Real seconds since the application started.
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
};

}  // namespace engine
