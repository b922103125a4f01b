// The platform log: single diagnostic lines, kept for checks and the dump, and handed
// to a sink (standard error, a file under the state directory, or nothing). Errors
// caught at the engine's callback boundary are log lines too, and are counted.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    void setSink(Sink sink) { sink_ = std::move(sink); }
    void write(std::string line);
    // An error caught at a callback boundary: "ERROR: Class.operation: what".
    void error(const std::string& where, const std::string& what);

    // The most recent lines (at least the last kKeptLines); older ones were handed to the
    // sink only, so a long session cannot fill memory with a repeated error.
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    static constexpr std::size_t kKeptLines = 10'000;
    [[nodiscard]] int errorCount() const { return errors_; }

private:
    Sink sink_;
    std::vector<std::string> lines_;
    int errors_ = 0;
};

}  // namespace engine
