// A save file is the player's to edit, copy between machines or find half-written after a
// power cut: the game must refuse it, untouched, or load it and go on. Each input is the
// whole save file (no -wal beside it); fuzz_save_wal adds the journal files, fuzz_save_rows
// builds sound databases with hostile contents.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "save_fuzz_support.hpp"

namespace {
constexpr const char* kName = "fuzz_save_file";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzsave::Scratch scratch(kName);
    const fuzzsave::Files files = {{"", std::string(reinterpret_cast<const char*>(data), size)},
                                   {"-wal", std::nullopt},
                                   {"-shm", std::nullopt},
                                   {"-journal", std::nullopt}};
    fuzzsave::lay(scratch, files);
    fuzzsave::openLikeTheGame(kName, scratch, files);
    return 0;
}
