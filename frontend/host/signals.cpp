#include "frontend/host/signals.hpp"

#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, declared here
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace host {

namespace {

// Every signal whose default action ends the program. Those that dump core by default count
// as crashes (the state may be broken, and the core is worth having); the others ask for an
// orderly quit, which writes the save too.
constexpr int kQuitSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGPIPE, SIGUSR1, SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT,
                                 SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

// What each signal did before, put back by removeSignalHandlers(); `ours` when we replaced it.
struct Saved {
    struct sigaction before {};
    bool ours = false;
};
Saved gSaved[NSIG];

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
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a quit signal should wake the frame's sleep.
    action.sa_flags = 0;
    Saved& saved = gSaved[signal];
    sigaction(signal, &action, &saved.before);
    saved.ours = true;
    // A signal ignored by whoever started the game (nohup, a shell's background job) does
    // not end it, so it stays ignored.
    if (saved.before.sa_handler == SIG_IGN) {
        sigaction(signal, &saved.before, nullptr);
        saved.ours = false;
    }
}

template <class F>
void forEachSignal(F f) {
    for (int s : kQuitSignals) f(s, onQuit);
    for (int s : kCrashSignals) f(s, onCrash);
    // The real-time signals end the program by default as well.
    for (int s = SIGRTMIN; s <= SIGRTMAX && s < NSIG; ++s) f(s, onQuit);
}

}  // namespace

void installSignalHandlers() { forEachSignal(install); }

void removeSignalHandlers() {
    forEachSignal([](int signal, void (*)(int)) {
        Saved& saved = gSaved[signal];
        if (saved.ours) sigaction(signal, &saved.before, nullptr);
        saved.ours = false;
    });
}

bool stopRequested() { return gStop != 0; }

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
    while (written < gResetLength) {
        const ssize_t n = write(STDOUT_FILENO, gReset + written, gResetLength - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
}

}  // namespace host
