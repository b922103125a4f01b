/*
 * Hands each line to the sink, then stores it, counting errors.
 */
#include "engine/log.hpp"

namespace engine {

void Log::write(std::string line) {
    if (sink_) sink_(line);
    // At 20,000 stored lines the oldest 10,000 go.
    if (lines_.size() >= 2 * kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines);
    lines_.push_back(std::move(line));
}

void Log::error(const std::string& where, const std::string& what) {
    ++errors_;
    write("ERROR: " + where + ": " + what);
}

}  // namespace engine
