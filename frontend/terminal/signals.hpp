// What the terminal front end does with signals. SIGINT (Ctrl-C), SIGTERM and SIGHUP ask
// for an orderly quit: the play loop sees stopRequested(), finishes its frame, writes the
// save and gives the terminal back. SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT cannot be
// quit from in order: the handler writes the terminal's reset sequences and puts the tty
// modes back (both async-signal-safe), then the signal kills the program as it would have.
#pragma once

#include <string_view>

struct termios;

namespace terminal {

void installSignalHandlers();
// Puts the default handlers back.
void removeSignalHandlers();
[[nodiscard]] bool stopRequested();
void clearStopRequest();
// What the crash handler writes and the tty modes it puts back; `reset` is cut to 511
// bytes. Until this is called a crash restores nothing.
void setEmergencyReset(std::string_view reset, const termios& modes);
void clearEmergencyReset();
// Writes the reset sequences and modes now (the same thing the crash handler does).
void emergencyReset();

}  // namespace terminal
