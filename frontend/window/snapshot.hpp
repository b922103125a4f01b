// `snapshot FILE.png` in a script: the window's picture of the session's current frame,
// drawn as `vornhelm play` draws it in a window (the scene, the mission's world, an ad
// being shown, the toasts that came in since the last picture), but in memory, on SDL's
// offscreen driver with the software renderer, so a script takes one with no display.
//
// Like the terminal's picture (frontend/runner/picture.hpp) it only reads the game.
#pragma once

#include <filesystem>

#include "frontend/session.hpp"

namespace window {

// Writes the picture as a PNG of width x height pixels; throws std::runtime_error saying
// what went wrong.
void snapshot(frontend::Session& session, const std::filesystem::path& file, int width, int height);

// Makes snapshot() the runner's picture for `.png` snapshots.
void installSnapshot();

}  // namespace window
