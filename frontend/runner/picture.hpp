// The pictures of a scripted session: what the terminal would show of the current frame,
// drawn as `vornhelm play` draws it with no colour (the scene, the mission's world, an
// ad being shown, the toasts that came in since the last picture), as text; and a hook
// for the window front end's picture, which it fills in when the build has it.
//
// The picture only reads the game: taking one changes nothing a check can see.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frontend/session.hpp"

namespace frontend {

class TerminalPicture {
public:
    static constexpr int kDefaultWidth = 80;
    static constexpr int kDefaultHeight = 24;

    TerminalPicture();
    ~TerminalPicture();
    TerminalPicture(const TerminalPicture&) = delete;
    TerminalPicture& operator=(const TerminalPicture&) = delete;

    void setSize(int width, int height);
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // The picture of the session's current frame: every row, each ended by a newline.
    std::string text(Session& session);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
};

// Writes the window front end's picture of the session's current frame as a PNG of
// width x height pixels; throws std::runtime_error with what went wrong.
using WindowSnapshot =
    std::function<void(Session& session, const std::filesystem::path& file, int width, int height)>;

// The window front end sets this when it is in the build; empty otherwise.
void setWindowSnapshot(WindowSnapshot snapshot);
[[nodiscard]] const WindowSnapshot& windowSnapshot();

}  // namespace frontend
