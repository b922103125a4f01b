// `snapshot FILE.png` in a script: the window's picture of the session's current frame,
// drawn as `vornhelm play` draws it in a window (the scene, the mission's world, an ad
// being shown, the toasts that came in since the last picture), but in memory, on SDL's
// offscreen driver with the software renderer, so a script takes one with no display.
//
// Like the terminal's picture (frontend/runner/picture.hpp) it only reads the game.
#pragma once

#include <string>

#include "frontend/session.hpp"

namespace window {

// The picture as the bytes of a PNG of width x height pixels; throws std::runtime_error
// saying what went wrong.
std::string snapshot(frontend::Session& session, int width, int height);

// Makes snapshot() the runner's picture for `.png` snapshots.
void installSnapshot();

}  // namespace window
