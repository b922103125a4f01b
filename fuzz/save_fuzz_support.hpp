// What the save fuzzers share: one scratch folder per fuzzing process on a memory file
// system, the save's files written and read back byte for byte, and the checks every
// opened store must pass whatever it was opened from.
//
// The folder is made once and its files are removed before every input, so an input never
// sees what the one before it left (a -wal or -shm file would change what SQLite does) and
// the run stays in memory, thousands of inputs a second.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/save_store.hpp"

#include "fuzz_report.hpp"
namespace fuzzsave {

namespace fs = std::filesystem;

[[noreturn]] inline void broken(const char* fuzzer, const std::string& what) {
    fuzzreport::broken(fuzzer, what);
}

// /dev/shm when there is one (no disk writes), else $TMPDIR or /tmp.
inline fs::path scratchRoot() {
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
}

class Scratch {
public:
    explicit Scratch(const char* fuzzer)
        : folder_(scratchRoot() / (std::string(fuzzer) + "-" + std::to_string(getpid()))),
          save_(folder_ / "save.sqlite3") {
        fs::create_directories(folder_);
    }
    ~Scratch() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    [[nodiscard]] const fs::path& save() const { return save_; }
    [[nodiscard]] fs::path beside(const char* suffix) const { return save_.string() + suffix; }

    // Nothing of the last input is left.
    void clear() const {
        std::error_code error;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(save_.string() + suffix, error);
    }

private:
    fs::path folder_;
    fs::path save_;
};

inline void writeFile(const fs::path& path, std::string_view bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0)
        broken("save fuzzer", "cannot write " + path.string());
}

// The file's bytes; nothing when it is not there.
inline std::optional<std::string> readFile(const fs::path& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
    std::fclose(in);
    return bytes;
}

using Entries = std::vector<std::pair<std::string, engine::SaveValue>>;

// What the integer read gives for a text: the number when the whole text is one 32-bit
// decimal number (a hand edit that typed "1" for 1), otherwise the default 0.
inline int32_t numberIn(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return text.empty() || error != std::errc() || at != end ? 0 : value;
}

// Every key the store lists reads back as what it lists, through every getter, and the
// list is sorted without repeats: what the game's code would see key by key.
inline void checkReads(const char* fuzzer, const engine::SaveStore& store, const Entries& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [key, value] = entries[i];
        if (i > 0 && !(entries[i - 1].first < key)) broken(fuzzer, "entries not sorted or repeated");
        if (!store.hasKey(key)) broken(fuzzer, "a listed key is absent");
        if (const auto* number = std::get_if<int32_t>(&value)) {
            if (store.getInt(key) != *number || !store.getString(key).empty())
                broken(fuzzer, "an int key reads back otherwise");
        } else if (store.getString(key) != std::get<std::string>(value) ||
                   store.getInt(key) != numberIn(std::get<std::string>(value))) {
            broken(fuzzer, "a string key reads back otherwise");
        }
    }
}

// What is on disk under the save's name, file by file: "", "-wal", "-shm", "-journal".
using Files = std::map<std::string, std::optional<std::string>>;

inline Files snapshot(const Scratch& scratch) {
    Files files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        files[suffix] = readFile(scratch.beside(suffix));
    return files;
}

// Writes `files` (absent ones are not made) after clearing what the last input left.
inline void lay(const Scratch& scratch, const Files& files) {
    scratch.clear();
    for (const auto& [suffix, bytes] : files) {
        if (bytes) writeFile(scratch.beside(suffix.c_str()), *bytes);
    }
}

inline bool hasControl(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// Log lines go to the player's log and messages to the terminal: one line each.
inline engine::SaveLog checkedLog(const char* fuzzer) {
    return [fuzzer](const std::string& line) {
        if (line.rfind("SAVE: ", 0) != 0 || hasControl(line)) broken(fuzzer, "bad log line: " + line);
    };
}

// Opens the save as the game does, from whatever the input put on disk. A refusal must
// leave every file as it was and say which file it refused, on one line. A store that
// opens must read safely, take a write, and open again holding what it held plus the
// write: a save the game has written to must never be refused on the next start.
inline void openLikeTheGame(const char* fuzzer, const Scratch& scratch, const Files& before) {
    std::unique_ptr<engine::SaveStore> store;
    try {
        store = engine::SaveStore::open(scratch.save(), checkedLog(fuzzer));
    } catch (const engine::SaveError& error) {
        const std::string what = error.what();
        // A hot -journal is SQLite's to roll back (its recovery, run by any program that opens
        // the file), so only a save without one must be found byte for byte as it was.
        if (!before.at("-journal") && snapshot(scratch) != before)
            broken(fuzzer, "a refused save was changed on disk: " + what);
        if (what.find(scratch.save().string()) == std::string::npos || hasControl(what))
            broken(fuzzer, "a refusal that does not name the file on one line: " + what);
        return;
    }
    Entries entries = store->entries();
    checkReads(fuzzer, *store, entries);

    const std::string key = "fuzz.written";
    store->setInt(key, 1);
    const bool flushed = store->flush();
    store->close();
    store.reset();
    std::unique_ptr<engine::SaveStore> again;
    try {
        again = engine::SaveStore::open(scratch.save(), checkedLog(fuzzer));
    } catch (const engine::SaveError& error) {
        broken(fuzzer, std::string("a save the game opened and wrote is refused: ") + error.what());
    }
    if (!flushed) return;
    std::erase_if(entries, [&](const auto& entry) { return entry.first == key; });
    entries.emplace_back(key, int32_t{1});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (again->entries() != entries) broken(fuzzer, "the save reopened holds other values");
}

}  // namespace fuzzsave
