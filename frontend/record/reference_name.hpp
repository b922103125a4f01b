// The name a script gives a scene object, found from the object: the reference the
// runner resolves back to that same object. A recorder writes a player's click on a
// button as `click MainMenu.mainPanel/PlayButton`, never as a place on the screen.
//
// The name starts at the nearest object (the object itself or one above it) that a field
// of a class's live instance holds, and goes down by child names (by index where a name
// would find another child first); without such a field, from the root object (`@Root/...`).
// Every name is resolved back before it is given, so a name is never wrong.
#pragma once

#include <optional>
#include <string>

#include "engine/engine.hpp"

namespace record {

// The reference in script form (quoted when it holds a blank), or nothing when no
// reference reaches the object.
std::optional<std::string> referenceTo(engine::Engine& engine, const engine::Object& target);

// TEXT as a script string: in double quotes, with \" \\ \n \t escaped.
std::string quoted(const std::string& text);
// The same, with * and ? escaped too, for a check that compares it as a pattern.
std::string quotedPattern(const std::string& text);
// A script word for the text: as it is when it is one plain word, else quoted.
std::string word(const std::string& text);

}  // namespace record
