// The player's own files besides the save: the key bindings under the configuration
// folder and the log under the state folder, found the XDG way (an unset, empty or
// relative XDG variable falls back to the folder under $HOME, as the XDG rules say).
//   $XDG_CONFIG_HOME/vornhelm/keys.conf     (~/.config/vornhelm/keys.conf)
//   $XDG_STATE_HOME/vornhelm/vornhelm.log   (~/.local/state/vornhelm/vornhelm.log)
// The log is where the game's log lines go while it is played, in a terminal or a window:
// never to the screen, which the game is drawn on. Every front end takes them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Empty when neither the XDG variable nor HOME gives a folder.
std::filesystem::path configFolder();
std::filesystem::path stateFolder();

// A keys.conf of more is refused: a full one is a few kilobytes.
inline constexpr std::size_t kMaxKeysFileBytes = std::size_t{64} * 1024;

// The text of keys.conf; nothing when there is none; a line for the player (naming the
// file) in `error` when it is there but cannot be read, is not a regular file (a pipe, a
// link to a device) or is larger than kMaxKeysFileBytes.
std::optional<std::string> readKeysFile(const std::filesystem::path& path, std::string& error);

// An appended log file, one line a call, each after the local time. A log that cannot be
// opened costs nothing but the lines (and error() says why).
class LogFile {
public:
    // Beyond this, the old log is kept as vornhelm.log.1 and a new one started.
    static constexpr std::uintmax_t kRotateBytes = 1 << 20;

    explicit LogFile(const std::filesystem::path& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Control characters in the line are written as \xNN, so reading the log in a
    // terminal is as safe as playing.
    void write(const std::string& line);
    [[nodiscard]] bool open() const { return file_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

// While it lives, whatever anything writes to standard error (a library's warning, a stray
// debug line) is appended to the log file instead of landing on the game's screen.
// Standard error is back as it was when it goes, so a last error is read on the terminal.
class StderrToLog {
public:
    explicit StderrToLog(const std::filesystem::path& log);
    ~StderrToLog();
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

private:
    int saved_ = -1;
};

}  // namespace host
