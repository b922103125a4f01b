// What a front end needs to know of the game: a name and how to fill a fresh engine
// with the game's scenes and types. The front ends know no game class by name; cli/
// hands them the game.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
}
namespace platform {
struct Platform;
}

namespace frontend {

struct Game {
    std::string name;
    // Registers every reflected class, once, before the first start: scripts may name
    // static fields before any instance exists, and restarts put statics back.
    std::function<void()> registerTypes;
    // Registers the scene table (and the reflected types) on a new engine, and connects
    // the game to the platform of this run.
    std::function<void(engine::Engine&, platform::Platform&)> install;
};

}  // namespace frontend
