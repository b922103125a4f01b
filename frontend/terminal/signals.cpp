/*
 * Turns quit signals into a flag to be polled, and lets a crash give the terminal back before the
 * process dies. The crash handler works through the emergency reset, which uses a copy of the
 * sequences and modes held in globals, so nothing is allocated inside a handler.
 */
#include "frontend/terminal/signals.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace terminal {

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gResetReady = 0;
char gReset[512];
std::size_t gResetLength = 0;
termios gModes;

void onQuit(int) { gStop = 1; }

void onCrash(int signal) {
    emergencyReset();
    // Die of the same signal, so the shell and any core dump see what happened.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // The signal is blocked while its own handler runs, so the one raised next stays pending and
    // takes the default action when this handler returns.
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a quit signal should wake the frame's sleep.
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
    for (int s : kQuitSignals) install(s, onQuit);
    for (int s : kCrashSignals) install(s, onCrash);
}

void removeSignalHandlers() {
    for (int s : kQuitSignals) install(s, SIG_DFL);
    for (int s : kCrashSignals) install(s, SIG_DFL);
}

bool stopRequested() { return gStop != 0; }

void clearStopRequest() { gStop = 0; }

void setEmergencyReset(std::string_view reset, const termios& modes) {
    gResetReady = 0;
    gResetLength = std::min(reset.size(), sizeof gReset - 1);
    std::memcpy(gReset, reset.data(), gResetLength);
    gModes = modes;
    gResetReady = 1;
}

void clearEmergencyReset() { gResetReady = 0; }

void emergencyReset() {
    if (!gResetReady) return;
    std::size_t written = 0;
    // A write may take only part of the bytes, so the next one goes on from there. An error ends
    // the loop, and the modes are still put back.
    while (written < gResetLength) {
        const ssize_t n = write(STDOUT_FILENO, gReset + written, gResetLength - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
}

}  // namespace terminal
