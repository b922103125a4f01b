/*
 * Checks a stored index against an array's size and logs a bad one, leaving the stored value
 * itself unchanged.
 */
#include "game/progress/stored_index.hpp"

#include <algorithm>
#include <string>

#include "engine/prefs_store.hpp"

namespace progress {

int storedIndex(engine::Engine& e, std::string_view type, std::string_view operation, const char* key,
                int size, int fallback) {
    const int value = engine::PrefsStore::getInt(key);
    // With size 8, 7 passes and 8 does not; -1 passes only if the fallback is -1 too.
    if ((value >= 0 && value < size) || (value == kNoIndex && fallback == kNoIndex)) return value;
    // This part leaves out the size and the reader, so another screen reading the same bad value
    // finds the earlier line. A different bad value is logged anew.
    const std::string said =
        "the stored \"" + std::string(key) + "\" " + std::to_string(value) + " is outside";
    const auto& lines = e.log().lines();
    const bool told = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(said) != std::string::npos;
    });
    if (!told) {
        e.log().error(std::string(type) + "." + std::string(operation),
                      said + " an array of " + std::to_string(size) + "; using " +
                          (fallback == kNoIndex ? std::string("none") : std::to_string(fallback)));
    }
    return fallback;
}

}  // namespace progress
