// The file a script's `snapshot FILE` writes, opened so that a script someone sends can
// write nothing outside its pictures' folder (the script's own, or `run --pictures DIR`):
// FILE is a relative path inside that folder, with no `..` leading out of it; no link on
// the way is followed (each folder is opened on its own, without following); and the file
// is never a pipe, a device, a save or its -wal, or a file a running game holds. An
// existing picture is replaced only once all of that holds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace frontend {

class PictureFile {
public:
    // Throws ScriptError saying why FILE cannot be written there.
    PictureFile(const std::filesystem::path& folder, const std::string& name);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Replaces what the file holds with all of `bytes`. When they cannot be written whole
    // (the disk full), the file is removed and `why` says why.
    bool write(std::string_view bytes, std::string& why);
    // The folder and FILE, for messages.
    [[nodiscard]] const std::filesystem::path& shown() const { return shown_; }

private:
    int folder_ = -1;  // the folder the file is in
    int fd_ = -1;
    std::string leaf_;
    std::filesystem::path shown_;
};

}  // namespace frontend
