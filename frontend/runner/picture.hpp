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
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/platform_ads.hpp"
#include "frontend/view/platform_notices.hpp"
#include "frontend/view/ui.hpp"

namespace frontend {

// What PlayLoop hands its Ui, without a display: a picture of a script takes its frames
// through these, kept from one picture to the next of a run so a toast is shown in the
// pictures after it came, as in play, and not again and again.
struct PictureParts {
    view::Ui ui;
    view::KitMission mission;
    view::PlatformAdScreens ads;
    view::PlatformNotices notices;

    explicit PictureParts(view::UiOptions options = {});
    ~PictureParts();
    PictureParts(const PictureParts&) = delete;
    PictureParts& operator=(const PictureParts&) = delete;

    // Follows the session to its current frame: a new run of the application drops what
    // the last picture knew of the old one; the facts and notices that came in since are
    // taken.
    void follow(Session& session);

private:
    BeginWatch begun_;
    kit::FactFeed facts_;
};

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
    std::unique_ptr<PictureParts> parts_;
    terminal::CellScreen screen_;
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
};

// The window front end's picture of the session's current frame: the bytes of a PNG of
// width x height pixels; throws std::runtime_error with what went wrong.
using WindowSnapshot = std::function<std::string(Session& session, int width, int height)>;

// The window front end sets this when it is in the build; empty otherwise.
void setWindowSnapshot(WindowSnapshot snapshot);
[[nodiscard]] const WindowSnapshot& windowSnapshot();

}  // namespace frontend
