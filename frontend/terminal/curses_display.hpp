// The terminal display: the front end's picture drawn with ncursesw, and the keyboard and
// mouse read from it. Taking the terminal over and giving it back are this object's
// construction and destruction, so an exception unwinding through the play loop gives the
// terminal back too; signals.hpp covers the crashes that do not unwind.
//
// Manners: the caller sets the locale first (setlocale(LC_ALL, "")), and draws ASCII when
// localeIsUtf8() is false; Escape is told from the start of a key sequence after 25 ms;
// input is read without waiting, all of it once a frame; a new size arrives as a Resize
// event (the display handles SIGWINCH itself, to cap the size); only the cells that changed
// since the last frame are sent.
#pragma once

#include <memory>
#include <vector>

#include "frontend/view/display.hpp"

namespace terminal {

// The locale's character set is UTF-8.
bool localeIsUtf8();

class CursesDisplay final : public view::Display {
public:
    static constexpr int kEscapeDelayMs = 25;
    // The most the game draws: a window beyond it (a tiny font on a huge screen, a terminal
    // that reports 10000 x 10000) is drawn in its top-left part, and its last row says so.
    // Every screen and copy of it grows with the area, so this keeps the memory and the time
    // a frame takes bounded.
    static constexpr int kMaxWidth = 640;
    static constexpr int kMaxHeight = 240;

    // Throws std::runtime_error, leaving the terminal alone, when standard input or output
    // is not a terminal or the terminal type is unknown.
    explicit CursesDisplay(bool colors);
    // The first of those checks alone, for a caller that wants to stop before it starts anything.
    static void requireTerminal();
    ~CursesDisplay() override;
    CursesDisplay(const CursesDisplay&) = delete;
    CursesDisplay& operator=(const CursesDisplay&) = delete;

    [[nodiscard]] int width() const override;
    [[nodiscard]] int height() const override;
    void poll(std::vector<view::InputEvent>& events) override;
    // Paints the Ui's cells (terminal::CellScreen) and sends the ones that changed.
    void present(const view::Ui& ui, double now) override;
    [[nodiscard]] const view::HitTest* hitTest() const override;

    // Colours are used: asked for, and the terminal has them.
    [[nodiscard]] bool colors() const;
    // The window is larger than kMaxWidth x kMaxHeight.
    [[nodiscard]] bool tooLarge() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace terminal
