// Whether the platform's own threads (the Android UI thread, the networks' callback
// thread) are real threads or run their work inline on the main loop. A page in a
// browser gets threads only from special hosting, so the browser build runs them inline:
// work for the UI thread waits in its queue until the main loop settles it (step 3 of the
// next frame, where a real UI thread's work has settled too), and a network callback runs
// on the thread that raised its event. What a run shows is the same either way.
#pragma once

namespace platform {

enum class Threads { Real, Inline };

#ifdef __EMSCRIPTEN__
inline constexpr Threads kDefaultThreads = Threads::Inline;
#else
inline constexpr Threads kDefaultThreads = Threads::Real;
#endif

}  // namespace platform
