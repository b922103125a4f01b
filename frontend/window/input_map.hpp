// SDL's keys as the front end's keys: the same names the terminal reports, so keys.conf
// and the help mean the same in both; and which held keys are said again.
//
// A held key repeats only where holding it means "go on": the arrows and Tab walking the
// focus through a menu, the editing keys in a name field, and in a mission walking,
// aiming and the trigger. Everything else acts on the first press only (SDL's repeat
// flag): a held H uses one health kit, a held G throws one grenade, a held P or Escape
// does not pause and resume, a held Enter presses a buy button once.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "frontend/view/bindings.hpp"
#include "frontend/view/input_event.hpp"

namespace window {

// A key that is not text (arrows, Tab, Enter, Escape, editing keys, F1..F12), or nothing.
std::optional<view::KeyPress> keyOf(const SDL_Keysym& key);
// A printable key as the character it types, without shift (for held mission keys).
std::optional<char32_t> characterOf(SDL_Keycode key);
// UTF-8 text (SDL's text input) as characters; bad bytes are skipped.
void charactersOf(const char* utf8, std::vector<char32_t>& out);

// A mission action that goes on while its key is held, and so is reported again.
[[nodiscard]] bool actsWhileHeld(view::Action action);
// Whether SDL's repeat of `key` on a menu screen is passed on: the focus moves and the
// editing keys; while a field is edited, every key but Enter and Escape.
[[nodiscard]] bool repeatsOnScreens(const view::Bindings& bindings, const view::KeyPress& key, bool editing);

// The keys held down, from SDL's key events (pressed, let go, all let go when the window
// loses the keyboard), so that a mission hears its held keys again every so often.
class HeldKeys {
public:
    static constexpr std::size_t kMaxHeld = 16;  // more than hands can hold

    void down(SDL_Keycode key);
    void up(SDL_Keycode key);
    void clear() { count_ = 0; }
    // The held keys bound to a mission action that goes on while held, as key events.
    void repeat(const view::Bindings& bindings, std::vector<view::InputEvent>& out) const;
    [[nodiscard]] bool held(SDL_Keycode key) const;

private:
    SDL_Keycode keys_[kMaxHeld] = {};
    std::size_t count_ = 0;
};

}  // namespace window
