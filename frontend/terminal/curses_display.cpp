/*
 * Drives an ncurses screen as a view::Display, turning terminal input into view::InputEvents and a
 * painted CellBuffer into ncurses cells. A caller alternates poll() and present() on one object:
 * poll() takes in a new window size and drains the waiting input, and present() has CellScreen
 * paint the Ui and sends the cells that differ from the last frame. The two halves meet in
 * State::repaintAll, which a resize sets and the next present() clears. The SIGWINCH handler
 * shares a file-wide flag with poll(), and stdscr is ncurses' own global, so the code assumes one
 * display at a time.
 */
#include "frontend/terminal/curses_display.hpp"

#include <langinfo.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, declared here
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

// Must stand before the include: it makes curses.h declare the wide-character calls used below,
// get_wch(), setcchar() and mvadd_wch().
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "frontend/host/signals.hpp"
#include "frontend/terminal/cell_screen.hpp"

namespace terminal {

namespace {

// Any-motion mouse reports, so the mouse can aim in a mission and hover over a pad;
// ncurses itself asks only for presses and releases.
constexpr const char* kMotionOn = "\033[?1003h";
// Switches off press, drag and motion reports and the extended coordinates together, so that this
// one string is enough in the emergency reset, where ncurses gets no chance to undo its own modes.
constexpr const char* kMouseOff = "\033[?1003l\033[?1002l\033[?1000l\033[?1006l";

// The terminal's size, as the kernel has it; {0, 0} when it cannot say.
struct Size {
    int width = 0, height = 0;
};
Size terminalSize() {
    winsize ws{};
    // A call that succeeds but reports zero columns or rows counts as a failure too, so callers
    // need to test just one dimension.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
    return {ws.ws_col, ws.ws_row};
}

// Resizes are ours to read (ncurses installs no handler of its own when there is one), so a
// huge window can be capped before ncurses sizes its screens by it.
volatile std::sig_atomic_t gResized = 0;
// A signal handler may do very little, so it sets a flag and poll() does the work. Several signals
// between two polls merge into one resize, which reads the latest size.
void onResize(int) { gResized = 1; }

// Sets LINES and COLUMNS while ncurses starts, which it takes over the kernel's size, and
// puts them back as they were.
class SizeOverride {
public:
    // Index 0 is LINES and takes the height, index 1 is COLUMNS and takes the width. A 1000 x 300
    // window capped by the constructor gives LINES=240 and COLUMNS=640.
    SizeOverride(int width, int height) {
        for (int i = 0; i < 2; ++i) {
            const char* old = std::getenv(kNames[i]);
            had_[i] = old != nullptr;
            // Copied before setenv(), which may invalidate the pointer that getenv() returned.
            if (old) old_[i] = old;
            setenv(kNames[i], std::to_string(i == 0 ? height : width).c_str(), 1);
        }
    }
    ~SizeOverride() {
        for (int i = 0; i < 2; ++i) {
            // had_ tells a variable that was unset from one that was set but empty; the first has
            // to be removed again, not set to nothing.
            if (had_[i]) {
                setenv(kNames[i], old_[i].c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    SizeOverride(const SizeOverride&) = delete;
    SizeOverride& operator=(const SizeOverride&) = delete;

private:
    static constexpr const char* kNames[2] = {"LINES", "COLUMNS"};
    bool had_[2] = {};
    std::string old_[2];
};

// Reads a terminfo string of the current terminal, so newterm() must have succeeded first. A
// missing capability becomes an empty string, which vanishes when strings are joined.
std::string capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    // The library's mark for a capability that is not a string is the address -1.
    if (!value || value == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    return value;
}

view::InputEvent keyEvent(view::KeyCode code) { return view::InputEvent::of(code); }

// Returns false for a key the game has no code for, leaving `out` untouched; poll() then drops the
// key.
bool translateKey(int code, view::InputEvent& out) {
    using view::KeyCode;
    switch (code) {
        case KEY_UP:
            out = keyEvent(KeyCode::Up);
            return true;
        case KEY_DOWN:
            out = keyEvent(KeyCode::Down);
            return true;
        case KEY_LEFT:
            out = keyEvent(KeyCode::Left);
            return true;
        case KEY_RIGHT:
            out = keyEvent(KeyCode::Right);
            return true;
        case KEY_BTAB:
            out = keyEvent(KeyCode::BackTab);
            return true;
        case KEY_ENTER:
            out = keyEvent(KeyCode::Enter);
            return true;
        case KEY_BACKSPACE:
            out = keyEvent(KeyCode::Backspace);
            return true;
        case KEY_DC:
            out = keyEvent(KeyCode::Delete);
            return true;
        case KEY_HOME:
            out = keyEvent(KeyCode::Home);
            return true;
        case KEY_END:
            out = keyEvent(KeyCode::End);
            return true;
        case KEY_PPAGE:
            out = keyEvent(KeyCode::PageUp);
            return true;
        case KEY_NPAGE:
            out = keyEvent(KeyCode::PageDown);
            return true;
        default:
            break;
    }
    // Relies on KeyCode::F1 to F12 being consecutive, as ncurses' codes are: KEY_F(5) becomes F1 +
    // 4.
    if (code >= KEY_F(1) && code <= KEY_F(12)) {
        out = keyEvent(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - KEY_F(1))));
        return true;
    }
    return false;
}

// Handles what get_wch() returns as a plain character. Keys that keypad() recognises arrive as key
// codes instead, so a 27 here is Escape by itself or the start of a sequence ncurses does not
// know.
view::InputEvent translateChar(wint_t ch) {
    using view::KeyCode;
    switch (ch) {
        case 27:
            return keyEvent(KeyCode::Escape);
        case '\r':
        case '\n':
            return keyEvent(KeyCode::Enter);
        case '\t':
            return keyEvent(KeyCode::Tab);
        // Terminals differ in which of the two control characters their Backspace key sends.
        case 8:
        case 127:
            return keyEvent(KeyCode::Backspace);
        default:
            return view::InputEvent::character(static_cast<char32_t>(ch));
    }
}

// The first matching state wins, so one report gives at most one event, and a button change takes
// precedence over movement. Other buttons return false.
bool translateMouse(const MEVENT& m, view::InputEvent& out) {
    using view::MouseKind;
    MouseKind kind;
    const mmask_t s = m.bstate;
    if (s & BUTTON1_PRESSED) {
        kind = MouseKind::Press;
    } else if (s & BUTTON1_RELEASED) {
        kind = MouseKind::Release;
    } else if (s & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED)) {
        kind = MouseKind::Click;
    } else if (s & BUTTON4_PRESSED) {
        kind = MouseKind::WheelUp;
#ifdef BUTTON5_PRESSED
    } else if (s & BUTTON5_PRESSED) {
        // The older ncurses mouse interface has no fifth button, hence the test for the macro.
        kind = MouseKind::WheelDown;
#endif
    } else if (s & REPORT_MOUSE_POSITION) {
        kind = MouseKind::Move;
    } else {
        return false;
    }
    out = view::InputEvent::pointer(kind, m.x, m.y);
    return true;
}

attr_t attributesOf(std::uint8_t attrs) {
    attr_t a = A_NORMAL;
    if (attrs & terminal::attr::kBold) a |= A_BOLD;
    if (attrs & terminal::attr::kDim) a |= A_DIM;
    if (attrs & terminal::attr::kReverse) a |= A_REVERSE;
    if (attrs & terminal::attr::kUnderline) a |= A_UNDERLINE;
    return a;
}

}  // namespace

// Asks the C library for the locale in force, so before setlocale() it would answer for the plain
// "C" locale. Both spellings of the name occur on different systems.
bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

struct CursesDisplay::State {
    SCREEN* screen = nullptr;
    // The terminal modes from before ncurses changed them, for the destructor and the emergency
    // reset.
    termios saved{};
    bool colors = false;
    bool motion = false;
    terminal::CellBuffer shown;  // what the terminal shows now
    // Starts true because `shown` is empty and gives the first frame nothing to compare with.
    bool repaintAll = true;
    terminal::CellScreen cells;  // the picture of the Ui, as cells
    struct sigaction resizeBefore {};
    // Kept uncapped, since the note on the last row quotes it.
    Size real;              // the terminal's own size
    bool tooLarge = false;  // capped: the last row says so
};

void CursesDisplay::requireTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("'vornhelm play' needs a terminal (its input or output is redirected)");
    }
}

// The order matters: the terminal check precedes every change, the modes are saved before
// newterm() alters them, and the SIGWINCH handler is in place before newterm() looks for one.
CursesDisplay::CursesDisplay(bool colors) : state_(std::make_unique<State>()) {
    requireTerminal();
    tcgetattr(STDIN_FILENO, &state_->saved);
    struct sigaction resize {};
    resize.sa_handler = onResize;
    sigemptyset(&resize.sa_mask);
    // Lets system calls that a resize interrupts carry on where they can, instead of failing with
    // EINTR.
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, &state_->resizeBefore);
    state_->real = terminalSize();
    {
        // Lives just for this block, so the environment is restored as soon as newterm() has read
        // it, and also before the throw below.
        std::optional<SizeOverride> capped;
        if (state_->real.width > kMaxWidth || state_->real.height > kMaxHeight) {
            capped.emplace(std::min(state_->real.width, kMaxWidth),
                           std::min(state_->real.height, kMaxHeight));
            state_->tooLarge = true;
        }
        // Unlike initscr(), which ends the process on an unknown terminal, newterm() returns null,
        // so the failure can become an exception.
        state_->screen = newterm(nullptr, stdout, stdin);
    }
    if (!state_->screen) {
        // The destructor does not run when a constructor throws, so the old handler is put back by
        // hand.
        sigaction(SIGWINCH, &state_->resizeBefore, nullptr);
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot draw on this terminal (TERM=") +
                                 (term ? term : "unset") + "); try TERM=xterm-256color");
    }
    set_term(state_->screen);
    set_escdelay(kEscapeDelayMs);
    cbreak();  // Ctrl-C still raises SIGINT, which quits in order
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // Makes get_wch() return ERR when nothing is waiting, which is how the loop in poll() ends.
    nodelay(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    curs_set(0);
    if (colors && has_colors()) {
        start_color();
        use_default_colors();
        // Pair n shows colour n - 1, so pair 1 is black and pair 2 red, on the terminal's own
        // background (-1, which needs use_default_colors()). present() uses an ink's number
        // directly as its pair, so the two numberings must stay in step.
        for (short ink = 1; ink <= 8; ++ink) init_pair(ink, static_cast<short>(COLOR_BLACK + ink - 1), -1);
        state_->colors = true;
    }
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    // No waiting to combine a press and a release into a click: each is reported at once, which
    // dragging and holding need.
    mouseinterval(0);
    refresh();
    if (has_mouse()) {
        // Written past ncurses straight to stdout, hence after refresh() and with a flush of its
        // own.
        std::fputs(kMotionOn, stdout);
        std::fflush(stdout);
        state_->motion = true;
    }
    // Put together now because a crash handler can neither query terminfo nor allocate. It stops
    // the mouse reports, resets the attributes, shows the cursor and leaves the alternate screen.
    std::string reset =
        std::string(kMouseOff) + capability("sgr0") + capability("cnorm") + capability("rmcup");
    host::setEmergencyReset(reset, state_->saved);
}

CursesDisplay::~CursesDisplay() {
    // Withdrawn first, as the orderly teardown takes over from here. The saved modes go back after
    // endwin(), so that they have the last word.
    host::clearEmergencyReset();
    if (state_->motion) {
        std::fputs(kMouseOff, stdout);
        std::fflush(stdout);
    }
    endwin();
    delscreen(state_->screen);
    tcsetattr(STDIN_FILENO, TCSANOW, &state_->saved);
    sigaction(SIGWINCH, &state_->resizeBefore, nullptr);
}

bool CursesDisplay::colors() const { return state_->colors; }

int CursesDisplay::width() const { return getmaxx(stdscr); }

// A capped screen keeps its last row for the word that the window is too large.
int CursesDisplay::height() const { return getmaxy(stdscr) - (state_->tooLarge ? 1 : 0); }

bool CursesDisplay::tooLarge() const { return state_->tooLarge; }

void CursesDisplay::poll(std::vector<view::InputEvent>& events) {
    if (gResized) {
        // Cleared before the size is read: a signal arriving in between sets it again and is
        // handled by the next poll().
        gResized = 0;
        const Size real = terminalSize();
        if (real.width > 0) {
            state_->real = real;
            // Set before height() is called, which subtracts a row for the note. A 1000 x 100
            // window becomes 640 x 100 in ncurses and is reported as 640 x 99.
            state_->tooLarge = real.width > kMaxWidth || real.height > kMaxHeight;
            resizeterm(std::min(real.height, kMaxHeight), std::min(real.width, kMaxWidth));
            state_->repaintAll = true;
            events.push_back(view::InputEvent::resize(width(), height()));
        }
    }
    for (;;) {
        wint_t ch = 0;
        // The return value tells key codes from characters, whose numbers overlap: 259 is both
        // KEY_UP and the letter U+0103.
        const int kind = get_wch(&ch);
        if (kind == ERR) return;
        view::InputEvent event;
        if (kind == KEY_CODE_YES) {
            if (ch == KEY_RESIZE) {
                state_->repaintAll = true;
                events.push_back(view::InputEvent::resize(width(), height()));
            } else if (ch == KEY_MOUSE) {
                MEVENT m{};
                if (getmouse(&m) == OK && translateMouse(m, event)) events.push_back(event);
            } else if (translateKey(static_cast<int>(ch), event)) {
                events.push_back(event);
            }
            continue;
        }
        events.push_back(translateChar(ch));
    }
}

const view::HitTest* CursesDisplay::hitTest() const { return &state_->cells.hits(); }

void CursesDisplay::present(const view::Ui& ui, double now) {
    State& s = *state_;
    const terminal::CellBuffer& frame = s.cells.paint(ui, now);
    // A frame of another size cannot be compared cell by cell with `shown`, so it is sent whole.
    // clearok() on curscr makes the next doupdate() clear the terminal and redraw it.
    if (s.shown.width() != frame.width() || s.shown.height() != frame.height() || s.repaintAll) {
        clearok(curscr, TRUE);
        s.repaintAll = true;
    }
    // After a resize the frame and the ncurses screen may differ in size, so the loops stay within
    // both.
    const int w = std::min(frame.width(), width()), h = std::min(frame.height(), height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const terminal::Cell& c = frame.at(x, y);
            // The tail of a wide glyph is skipped because writing its first cell already covers
            // both columns.
            if (c.glyph == terminal::kWideTail || (!s.repaintAll && c == s.shown.at(x, y))) continue;
            const wchar_t text[2] = {static_cast<wchar_t>(c.glyph), L'\0'};
            const short pair = s.colors ? static_cast<short>(c.style.ink) : 0;
            cchar_t cell;
            setcchar(&cell, text, attributesOf(c.style.attrs), pair, nullptr);
            mvadd_wch(y, x, &cell);
        }
    }
    // The note's row lies outside height(), so the loop above does not touch it and writing it on
    // full repaints is enough.
    if (s.tooLarge && s.repaintAll) {
        const std::string note = "This window is " + std::to_string(s.real.width) + " x " +
                                 std::to_string(s.real.height) + ", more than the game draws (" +
                                 std::to_string(kMaxWidth) + " x " + std::to_string(kMaxHeight) +
                                 "): make it smaller to use all of it.";
        attrset(A_REVERSE);
        mvaddnstr(getmaxy(stdscr) - 1, 0, note.c_str(), getmaxx(stdscr));
        attrset(A_NORMAL);
        clrtoeol();
    }
    // Becomes the basis of comparison for the next frame, so it must be updated after the loop
    // that reads it.
    s.shown = frame;
    s.repaintAll = false;
    wnoutrefresh(stdscr);
    doupdate();
}

}  // namespace terminal
