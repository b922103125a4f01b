// Reading a stored index that picks an entry of an array ("ProfileImg" an avatar,
// "quality" a label, "currentShirt" a shirt, "currentGun" a gun). The game only ever
// writes indexes inside its arrays, but a save can be edited by hand: an index outside
// is one logged error naming the key, and the caller goes on with the fallback (none,
// -1, where the key has a none; else 0), so the rest of its step still runs.
#pragma once

#include <string_view>

#include "engine/engine.hpp"

namespace progress {

inline constexpr int kNoIndex = -1;

// The value of `key` when it lies in [0, size), or is kNoIndex and `fallback` is
// kNoIndex (the key's none); otherwise `fallback`, after one error line. A bad value is
// told once while the line is among the log's recent lines, whichever screen reads it
// next: one that re-reads the key twice a second does not fill the log.
// `type` and `operation` name the reader in the error line; nothing is allocated unless
// the index is bad, so a screen may read it every frame.
int storedIndex(engine::Engine& e, std::string_view type, std::string_view operation, const char* key,
                int size, int fallback);

}  // namespace progress
