// A game in play as its page's checks read it back (look.cpp).
#pragma once

#include <string>

#include "kit/arena.hpp"
#include "frontend/view/ui.hpp"
#include "frontend/window/mission_overlay.hpp"

namespace web {

// One line of JSON: {"ad", "texts", "buttons": [{"caption", "x", "y"}], "mission"}.
// `overlay`: where the window draws the ground now (its camera leads the aim and steps back).
std::string look(view::Ui& ui, bool adShown, kit::Arena* arena, const window::MissionOverlay& overlay);

}  // namespace web
