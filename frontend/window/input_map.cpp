/*
 * Translates SDL key codes and typed UTF-8 into the front end's key presses and characters, and
 * decides which held keys count again. Named keys and printable ones go through separate
 * functions, and a key that neither accepts yields no press. Whether a key repeats depends on the
 * action the bindings give it, except that an edited field decides by key code alone. The held-key
 * list is the only state here: presses and releases change it, and each repeat pass reads it
 * without altering it.
 */
#include "frontend/window/input_map.hpp"

namespace window {

using view::KeyCode;

// Only Tab looks at the modifiers, so a keysym with nothing but its sym filled in is enough for
// every other key.
std::optional<view::KeyPress> keyOf(const SDL_Keysym& key) {
    auto press = [](KeyCode code) { return view::KeyPress{code, 0}; };
    switch (key.sym) {
        case SDLK_UP:
            return press(KeyCode::Up);
        case SDLK_DOWN:
            return press(KeyCode::Down);
        case SDLK_LEFT:
            return press(KeyCode::Left);
        case SDLK_RIGHT:
            return press(KeyCode::Right);
        case SDLK_TAB:
            return press((key.mod & KMOD_SHIFT) ? KeyCode::BackTab : KeyCode::Tab);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return press(KeyCode::Enter);
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return press(KeyCode::Escape);
        case SDLK_BACKSPACE:
            return press(KeyCode::Backspace);
        case SDLK_DELETE:
            return press(KeyCode::Delete);
        case SDLK_HOME:
            return press(KeyCode::Home);
        case SDLK_END:
            return press(KeyCode::End);
        case SDLK_PAGEUP:
            return press(KeyCode::PageUp);
        case SDLK_PAGEDOWN:
            return press(KeyCode::PageDown);
        case SDLK_F1:
            return press(KeyCode::F1);
        case SDLK_F2:
            return press(KeyCode::F2);
        case SDLK_F3:
            return press(KeyCode::F3);
        case SDLK_F4:
            return press(KeyCode::F4);
        case SDLK_F5:
            return press(KeyCode::F5);
        case SDLK_F6:
            return press(KeyCode::F6);
        case SDLK_F7:
            return press(KeyCode::F7);
        case SDLK_F8:
            return press(KeyCode::F8);
        case SDLK_F9:
            return press(KeyCode::F9);
        case SDLK_F10:
            return press(KeyCode::F10);
        case SDLK_F11:
            return press(KeyCode::F11);
        case SDLK_F12:
            return press(KeyCode::F12);
        default:
            return std::nullopt;
    }
}

std::optional<char32_t> characterOf(SDL_Keycode key) {
    // SDL numbers printable ASCII keys by their character, so the A key is 0x61, 'a'. Arrows and
    // function keys have codes far above this range, and 0x7F, Delete, is left to keyOf.
    if (key >= 0x20 && key < 0x7F) return static_cast<char32_t>(key);
    return std::nullopt;
}

void charactersOf(const char* utf8, std::vector<char32_t>& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        char32_t c = 0;
        int more = 0;
        if (*s < 0x80) {
            c = *s;
        } else if ((*s & 0xE0) == 0xC0) {
            c = *s & 0x1F, more = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            c = *s & 0x0F, more = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            c = *s & 0x07, more = 3;
        } else {
            // A stray continuation byte or an impossible lead byte costs one step, and decoding
            // resumes at the next byte.
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < more; ++i, ++s) {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end. The failing byte is not consumed: the outer loop takes it as the start of
            // the next character.
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 gives
            // 0xE9, é.
            c = (c << 6) | (*s & 0x3F);
        }
        if (ok && c >= 0x20 && c != 0x7F) out.push_back(c);
    }
}

bool actsWhileHeld(view::Action action) {
    using view::Action;
    switch (action) {
        case Action::MoveUp:
        case Action::MoveDown:
        case Action::MoveLeft:
        case Action::MoveRight:
        case Action::AimUp:
        case Action::AimDown:
        case Action::AimLeft:
        case Action::AimRight:
        case Action::Fire:
            return true;
        default:
            return false;
    }
}

bool repeatsOnScreens(const view::Bindings& bindings, const view::KeyPress& key, bool editing) {
    using view::Action;
    // Tested before the bindings, so a letter bound to an action still repeats as text in a field.
    if (editing) return key.code != KeyCode::Enter && key.code != KeyCode::Escape;
    // A key bound on screens is settled here: Backspace bound to something other than a focus move
    // does not reach the editing keys below.
    if (const auto action = bindings.lookup(view::Context::Screens, key)) {
        switch (*action) {
            case Action::FocusUp:
            case Action::FocusDown:
            case Action::FocusLeft:
            case Action::FocusRight:
            case Action::FocusNext:
            case Action::FocusPrevious:
                return true;
            default:
                return false;
        }
    }
    if (bindings.lookup(view::Context::Mission, key)) return false;  // the pause key on a panel
    switch (key.code) {
        case KeyCode::Backspace:
        case KeyCode::Delete:
        case KeyCode::Home:
        case KeyCode::End:
        case KeyCode::PageUp:
        case KeyCode::PageDown:
            return true;
        default:
            return false;
    }
}

void HeldKeys::down(SDL_Keycode key) {
    // Each key is stored once, so a single release removes it. With the list full a further key is
    // ignored, and its release then finds nothing.
    if (held(key) || count_ == kMaxHeld) return;
    keys_[count_++] = key;
}

void HeldKeys::up(SDL_Keycode key) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (keys_[i] != key) continue;
        // The last key fills the gap, so order is not kept: releasing A from A, B, C leaves C, B.
        keys_[i] = keys_[--count_];
        return;
    }
}

bool HeldKeys::held(SDL_Keycode key) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (keys_[i] == key) return true;
    }
    return false;
}

void HeldKeys::repeat(const view::Bindings& bindings, std::vector<view::InputEvent>& out) const {
    for (std::size_t i = 0; i < count_; ++i) {
        SDL_Keysym sym{};
        // The modifiers stay zero, so a held Shift changes nothing: W is looked up as 'w', and Tab
        // as plain Tab.
        sym.sym = keys_[i];
        view::KeyPress key{};
        if (auto k = keyOf(sym)) {
            key = *k;
        } else if (auto ch = characterOf(keys_[i])) {
            key = {KeyCode::Char, *ch};
        } else {
            continue;
        }
        // Looked up on every pass, not remembered from the press, so the bindings passed in now
        // decide what a held key does.
        const auto action = bindings.lookup(view::Context::Mission, key);
        if (!action || !actsWhileHeld(*action)) continue;
        out.push_back({view::InputEvent::Type::Key, key, {}, 0, 0});
    }
}

}  // namespace window
