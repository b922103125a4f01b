// The limit on redraws for the mission's "draw again until it differs" loops. With
// valid level data each redraw succeeds with a chance of at least one half, so a
// hundred misses in a row only happen when the data leaves no other value (one spawn
// volume, one patrol point, no point far enough away, a one-value list): the loop then
// gives up, keeps what it has and writes one log line instead of hanging the game.
#pragma once

namespace mission {

inline constexpr int kMaxDraws = 100;

}  // namespace mission
