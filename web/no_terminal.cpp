// The terminal display in a build for the browser, which has no terminal to draw in: the
// terminal game says so and stops, as it does when standard output is not a terminal.
// `vornhelm run` (scripts under node) never opens a display; the page plays through the
// window's drawing (web/).
#include <stdexcept>

#include "frontend/terminal/curses_display.hpp"

namespace terminal {

bool localeIsUtf8() { return true; }

struct CursesDisplay::State {};

void CursesDisplay::requireTerminal() {
    throw std::runtime_error("this build runs in a browser and has no terminal game: open the page instead");
}

CursesDisplay::CursesDisplay(bool /*colors*/) { requireTerminal(); }

CursesDisplay::~CursesDisplay() = default;
bool CursesDisplay::colors() const { return false; }
int CursesDisplay::width() const { return 0; }
int CursesDisplay::height() const { return 0; }
bool CursesDisplay::tooLarge() const { return false; }
void CursesDisplay::poll(std::vector<view::InputEvent>& /*events*/) {}
void CursesDisplay::present(const view::Ui& /*ui*/, double /*now*/) {}
const view::HitTest* CursesDisplay::hitTest() const { return nullptr; }

}  // namespace terminal
