// What the harness checks after each kill. It reads a copy of the save (the file, its -wal
// and any rollback journal, but not the -shm, which a crash leaves stale), so the file the
// player reopens next is exactly what the kill left and its own start does the recovery.
//
// A sound save after a kill:
//   - passes PRAGMA integrity_check, and the game's own SaveStore opens it and reads the
//     same keys as a plain SQLite connection;
//   - holds every acknowledged frame: its frame number is the last acknowledged one, and then
//     every key is as the acknowledgements left it, or one more (the kill fell between the
//     commit and the acknowledgement: that frame is in the save whole, and its writes are
//     what the player had not yet told);
//   - balances its books (tests/durability/common/ledger.hpp), so no purchase is half there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/durability/common/protocol.hpp"

namespace durability {

struct SaveReading {
    bool exists = false;
    Keys keys;
    // Empty when the copy is a sound save SaveStore opens to the same keys.
    std::string problem;
};

// Reads `save` through a copy made in `scratch` (a folder, emptied first).
SaveReading readSave(const std::filesystem::path& save, const std::filesystem::path& scratch);

struct Verdict {
    std::optional<std::string> problem;
    std::int64_t savedFrame = 0;
    // The save holds the frame after the last acknowledged one.
    bool ahead = false;
};

// `model`: every key as the acknowledgements up to frame `lastAck` left it.
Verdict checkSave(const SaveReading& reading, const Keys& model, std::int64_t lastAck);

std::string describe(const engine::SaveValue& value);

}  // namespace durability
