// What a player does, as a display reports it: a key, a mouse event on a cell, or a new
// terminal size. The terminal translates its own codes into these, the null display is
// handed them by tests, and the controls never see a curses constant.
#pragma once

namespace view {

enum class KeyCode {
    Char,  // a printable character, in `ch`
    Up,
    Down,
    Left,
    Right,
    Tab,
    BackTab,
    Enter,
    Escape,
    Backspace,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct KeyPress {
    KeyCode code = KeyCode::Char;
    char32_t ch = 0;
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

enum class MouseKind { Press, Release, Click, Move, WheelUp, WheelDown };

struct MouseEvent {
    MouseKind kind = MouseKind::Click;
    int x = 0, y = 0;  // the cell, from the top-left corner
};

struct InputEvent {
    enum class Type { Key, Mouse, Resize };
    Type type = Type::Key;
    KeyPress key;
    MouseEvent mouse;
    int width = 0, height = 0;  // Resize: the new size in cells

    static InputEvent of(KeyCode code) { return {Type::Key, {code, 0}, {}, 0, 0}; }
    static InputEvent character(char32_t ch) { return {Type::Key, {KeyCode::Char, ch}, {}, 0, 0}; }
    static InputEvent click(int x, int y) { return {Type::Mouse, {}, {MouseKind::Click, x, y}, 0, 0}; }
    static InputEvent pointer(MouseKind kind, int x, int y) { return {Type::Mouse, {}, {kind, x, y}, 0, 0}; }
    static InputEvent resize(int width, int height) { return {Type::Resize, {}, {}, width, height}; }
};

}  // namespace view
