#include "frontend/terminal/terminal_play.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "frontend/host/user_files.hpp"
#include "frontend/terminal/curses_display.hpp"

namespace terminal {

namespace {

// The terminal's size before curses takes it, for the recording's header.
std::pair<int, int> terminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return {0, 0};
    return {size.ws_col, size.ws_row};
}

bool noColorAsked(bool flag) {
    // NO_COLOR: present and not empty.
    const char* env = std::getenv("NO_COLOR");
    return flag || (env && *env);
}

}  // namespace

int playInTerminal(const frontend::Game& game, const frontend::PlayOptions& options) {
    frontend::PlayRecording recording(options, frontend::savePathOf(options));
    return playInTerminal(game, options, recording);
}

int playInTerminal(const frontend::Game& game, const frontend::PlayOptions& options,
                   frontend::PlayRecording& recording) {
    std::setlocale(LC_ALL, "");
    frontend::FrontEnd terminal;
    terminal.name = "terminal";
    std::tie(terminal.width, terminal.height) = terminalSize();
    terminal.ui.glyphs = localeIsUtf8() ? view::Glyphs::Unicode : view::Glyphs::Ascii;
    terminal.ui.cellLayouts = true;
    terminal.statusStrip = true;
    terminal.canStart = [] { CursesDisplay::requireTerminal(); };
    frontend::PlaySession play(game, options, recording, std::move(terminal));
    {
        host::StderrToLog quiet(play.log().open() ? play.log().path() : std::filesystem::path());
        CursesDisplay display(!noColorAsked(options.noColor));
        frontend::playOn(display, play);
        // The display goes first: the terminal is back before the save is written, so an
        // error writing it is read on a normal screen.
    }
    return play.finish();
}

}  // namespace terminal
