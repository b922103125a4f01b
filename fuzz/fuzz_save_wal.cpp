// A save found with its journal beside it: the game was killed, or the phone lost power,
// between a commit and the checkpoint (a -wal file, often with its -shm), or in the middle
// of a transaction on a file system without WAL (a hot -journal file). The input is
//     byte 0        bit 0: the second file is the -journal (else the -wal);
//                   bit 1: a -shm follows the second file
//     bytes 1..4    the length of the save file, little-endian (cut to what is there)
//     bytes 5..8    with bit 1 only: the length of the second file
//     then          the save file, the second file, the -shm
// fuzz/corpus/fuzz_save_wal/ holds real saves left by a crash in this form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "save_fuzz_support.hpp"

namespace {

constexpr const char* kName = "fuzz_save_wal";

// A length field, cut to what is left of the input.
std::size_t length(const std::uint8_t* field, std::size_t left) {
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i) n |= std::size_t{field[i]} << (8 * i);
    return n < left ? n : left;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzsave::Scratch scratch(kName);
    const bool rollbackJournal = size > 0 && (data[0] & 1) != 0;
    const bool withShm = size > 0 && (data[0] & 2) != 0;
    const std::size_t header = withShm ? 9 : 5;
    if (size < header) return -1;  // not in the format: kept out of the corpus
    std::string_view rest(reinterpret_cast<const char*>(data + header), size - header);
    const std::size_t saveSize = length(data + 1, rest.size());
    const std::size_t secondSize =
        withShm ? length(data + 5, rest.size() - saveSize) : rest.size() - saveSize;

    fuzzsave::Files files = {{"", std::string(rest.substr(0, saveSize))},
                             {"-wal", std::nullopt},
                             {"-shm", std::nullopt},
                             {"-journal", std::nullopt}};
    rest.remove_prefix(saveSize);
    files[rollbackJournal ? "-journal" : "-wal"] = std::string(rest.substr(0, secondSize));
    if (withShm) files["-shm"] = std::string(rest.substr(secondSize));
    fuzzsave::lay(scratch, files);
    fuzzsave::openLikeTheGame(kName, scratch, files);
    return 0;
}
