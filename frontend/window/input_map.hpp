// SDL's keys as the front end's keys: the same names the terminal reports, so keys.conf
// and the help mean the same in both.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "frontend/view/input_event.hpp"

namespace window {

// A key that is not text (arrows, Tab, Enter, Escape, editing keys, F1..F12), or nothing.
std::optional<view::KeyPress> keyOf(const SDL_Keysym& key);
// A printable key as the character it types, without shift (for held mission keys).
std::optional<char32_t> characterOf(SDL_Keycode key);
// UTF-8 text (SDL's text input) as characters; bad bytes are skipped.
void charactersOf(const char* utf8, std::vector<char32_t>& out);

}  // namespace window
