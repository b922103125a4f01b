// The scene table and scene loads. A scene is a builder function registered under a
// name and a build index (-1 for developer scenes outside the build's order). A load
// replaces the current scene, except top-level objects kept on load; it takes effect
// in step 1 of a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

struct SceneEntry {
    std::string name;
    int buildIndex = -1;
    SceneBuilder build;
};

// The handle of an asynchronous load. Its progress rises from 0 toward 0.9 over the
// load's duration in real time; then the scene is built in step 1 of the next frame
// and the handle reports progress 1 and done.
class AsyncLoad {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }

private:
    friend class Engine;
    std::string scene_;
    double startedAt_ = 0;  // real seconds since start
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace engine
