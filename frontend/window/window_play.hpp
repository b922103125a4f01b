// `vornhelm play` in a window: the same play loop as the terminal (frontend/play.hpp),
// with the window as its display, SDL's clock-free pacing (vsync, else a 60 fps sleep),
// and the window's sound. `--record FILE` records it as the terminal's play does
// (frontend::PlayRecording), with F12 for a bug report's checks.
//
// openWindow() is tried first; when it returns nothing (no display, no renderer, no
// font) the caller plays in the terminal and shows `why` in one line.
#pragma once

#include <memory>
#include <string>

#include "frontend/game.hpp"
#include "frontend/play.hpp"
#include "frontend/window/host.hpp"
#include "frontend/window/text.hpp"

namespace window {

// The fonts' textures belong to the host's renderer: the fonts go first (members are
// destroyed in reverse order; never assign over a live one).
struct OpenWindow {
    std::unique_ptr<Host> host;
    std::unique_ptr<Fonts> fonts;
};

// The window and its font, or nothing with `why` set.
OpenWindow openWindow(const HostOptions& options, std::string& why);

// Plays until the game quits, the window is closed or a quit signal comes; the save is
// written on the way out. Returns the exit status. `recording` is made before the window
// opens (a recording that cannot be kept is refused with no window flashing up).
int playInWindow(const frontend::Game& game, const frontend::PlayOptions& options, OpenWindow window,
                 frontend::PlayRecording& recording);

}  // namespace window
