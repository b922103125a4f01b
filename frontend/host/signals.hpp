// What `vornhelm play` does with signals, whatever its display: none that ends the program
// leaves the terminal raw, on the alternate screen or reporting the mouse.
// SIGINT (Ctrl-C), SIGTERM, SIGHUP, SIGPIPE, SIGUSR1/2, SIGALRM, the other timer and I/O
// signals and the real-time ones ask for an orderly quit: the play loop sees stopRequested(),
// finishes its frame, writes the save and gives the terminal back. SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT and the other signals that dump core (SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU,
// SIGXFSZ) cannot be quit from in order: the handler writes the terminal's reset sequences and
// puts the tty modes back (both async-signal-safe) when a display set them
// (setEmergencyReset), then the signal kills the program as it would have. A signal the game was started with
// ignored stays ignored.
#pragma once

#include <string_view>

struct termios;

namespace host {

void installSignalHandlers();
// Puts back what each signal did before installSignalHandlers().
void removeSignalHandlers();
[[nodiscard]] bool stopRequested();
// What the crash handler writes and the tty modes it puts back; `reset` is cut to 511
// bytes. Until this is called a crash restores nothing.
void setEmergencyReset(std::string_view reset, const termios& modes);
void clearEmergencyReset();
// Writes the reset sequences and modes now (the same thing the crash handler does).
void emergencyReset();

}  // namespace host
