// A game in play as its page's checks read it back (look.cpp).
#pragma once

#include <string>

#include "kit/arena.hpp"
#include "frontend/view/ui.hpp"

namespace web {

// One line of JSON: {"ad", "texts", "buttons": [{"caption", "x", "y"}], "mission"}.
std::string look(view::Ui& ui, bool adShown, kit::Arena* arena);

}  // namespace web
