#include "frontend/host/user_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace host {

namespace {

std::filesystem::path xdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && *value && std::filesystem::path(value).is_absolute())
        return std::filesystem::path(value) / "vornhelm";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / fallback / "vornhelm";
    return {};
}

}  // namespace

std::filesystem::path configFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path stateFolder() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }

std::optional<std::string> readKeysFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
    // Without waiting, so a pipe at that path cannot hold the game before its first frame.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "cannot read " + path.string() + ": it is not a regular file";
        return std::nullopt;
    }
    // One byte more than allowed tells a file that grew past the limit from one that fits.
    std::string text(kMaxKeysFileBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > kMaxKeysFileBytes) {
        error = path.string() + " is larger than " + std::to_string(kMaxKeysFileBytes / 1024) +
                " KB; a key file needs a line or two for each action";
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

LogFile::LogFile(const std::filesystem::path& path) : path_(path) {
    if (path.empty()) {
        error_ = "no folder for the log (neither XDG_STATE_HOME nor HOME is set)";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // Only a log file of our own is rotated: a size that cannot be read is no reason to move
    // whatever the player put at that path (a link, a pipe, a folder) out of the way.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (!ec && std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > kRotateBytes) std::filesystem::rename(path, path.string() + ".1", ec);
    }
    // Without waiting: a pipe nobody reads would hold the game before its first frame.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        error_ = "cannot write the log " + path.string() + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
        ::close(fd);
        error_ = "cannot write the log " + path.string() + ": it is not a regular file";
        return;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        error_ = "cannot write the log " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
    }
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::write(const std::string& line) {
    if (!file_) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string safe;
    safe.reserve(line.size());
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            safe += escaped;
        } else {
            safe += c;
        }
    }
    std::fprintf(file_, "%s %s\n", stamp, safe.c_str());
    // A crash must not lose the lines that explain it.
    std::fflush(file_);
}

StderrToLog::StderrToLog(const std::filesystem::path& log) {
    const int fd =
        log.empty()
            ? -1
            : ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    // No log: the lines are dropped rather than drawn over the game.
    const int target = fd >= 0 ? fd : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (target < 0) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ >= 0) ::dup2(target, STDERR_FILENO);
    ::close(target);
}

StderrToLog::~StderrToLog() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace host
