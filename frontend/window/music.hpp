// The window's music, made by code at start-up: a calm loop for the menus and a driving
// one for missions, each a few bars long and played round and round. Sound mixes the
// one chosen under the game's volume, with the effects over it.
#pragma once

#include <vector>

namespace window {

enum class Tune { None, Menu, Mission };

// One loop of `tune` as mono samples at `rate`, its end leading straight into its start.
std::vector<float> makeTune(Tune tune, int rate);

}  // namespace window
