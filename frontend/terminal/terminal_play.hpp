// `vornhelm play` in this terminal: the play loop (frontend/play.hpp) with the terminal as
// its display, ASCII where the locale is not UTF-8, no colour when NO_COLOR or --no-color
// asks, and whatever a library writes to standard error sent to the log while the game is
// drawn.
#pragma once

#include "frontend/game.hpp"
#include "frontend/play.hpp"

namespace terminal {

// The save and the first scene first (a damaged save throws engine::SaveError before the
// terminal is touched), then the terminal until the game or a signal quits; the save is
// written on the way out. Returns the exit status.
int playInTerminal(const frontend::Game& game, const frontend::PlayOptions& options);
// The same with the recording already made (frontend::PlayRecording).
int playInTerminal(const frontend::Game& game, const frontend::PlayOptions& options,
                   frontend::PlayRecording& recording);

}  // namespace terminal
