// The window as a view::Display: SDL's events in (window_input.hpp), the picture out,
// drawn from the Ui's model of the screen rather than from the terminal's cells.
//
// The Ui is told the window is 160 x 91 cells: its scene area is then the 160 x 90 grid
// itself, so every element's rectangle is in grid units, the mouse is reported in grid
// units, and the hit map the Ui keeps is the window's too. (The 91st row is the Ui's
// status line, which the window leaves out: the help overlay says the same.)
//
// Its state, by concern: the input (pointer, held keys, pads), the mission overlay (the
// world under the widgets and the HUD the window draws its own way), the scene cache (what
// is found once a scene), the still picture (a frame whose picture is still right is not
// drawn again) and the sound cues.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "frontend/view/display.hpp"
#include "frontend/window/canvas.hpp"
#include "frontend/window/host.hpp"
#include "frontend/window/mission_overlay.hpp"
#include "frontend/window/pointer.hpp"
#include "frontend/window/scene_cache.hpp"
#include "frontend/window/screen_painter.hpp"
#include "frontend/window/sound.hpp"
#include "frontend/window/window_input.hpp"

namespace frontend {
class Session;
class PlayLoop;
}  // namespace frontend
namespace view {
class Ui;
class KitMission;
}  // namespace view

namespace window {

class WindowDisplay final : public view::Display {
public:
    static constexpr int kCells = 160, kRows = 91;

    WindowDisplay(Host& host, Fonts& fonts);
    ~WindowDisplay() override;

    // What it draws from; call before the first poll. present() is handed the same Ui.
    void attach(frontend::Session& session, view::Ui& ui, view::KitMission& mission);
    void setSound(Sound* sound) { sound_ = sound; }

    void runBegan(engine::Engine& engine) override;
    void sceneBegan(engine::Engine& engine) override;
    [[nodiscard]] int width() const override { return kCells; }
    [[nodiscard]] int height() const override { return kRows; }
    void poll(std::vector<view::InputEvent>& events) override;
    [[nodiscard]] const view::HitTest* hitTest() const override { return &hits_; }
    void present(const view::Ui& ui, double now) override;

    // Draws the picture without showing it (for screenshots); present() does both.
    void draw(double now);
    // The window was closed, or the display it was on went away.
    [[nodiscard]] bool closed() const { return input_.closed() || Host::displayLost(); }
    // A network's full-screen ad is up.
    [[nodiscard]] bool adShown() const;
    [[nodiscard]] int presented() const { return still_.presented; }
    // Frames whose picture was still right and so was not drawn again.
    [[nodiscard]] std::int64_t skipped() const { return still_.skipped; }
    [[nodiscard]] Host& host() const { return host_; }
    [[nodiscard]] Gamepads& gamepads() { return input_.gamepads(); }
    // Where the mission's ground is drawn (for a point of it on the grid).
    [[nodiscard]] const MissionOverlay& missionOverlay() const { return overlay_; }
    // What the help (F1) says: every way to play, and the action names keys.conf takes.
    [[nodiscard]] std::string helpText() const;
    // The Back-role button last pressed, drawn pressed while the game takes its time to
    // answer (kHeardSeconds at most, or until the screen changes); -1 for none.
    static constexpr double kHeardSeconds = 1.5;
    [[nodiscard]] int heldPressed(double now) const;
    // The boxes of the mission's HUD in the last picture, on the grid.
    [[nodiscard]] const std::vector<GridBox>& hudBoxes() const { return overlay_.hudBoxes(); }
    // The system pointer is hidden (in a mission the crosshair is the pointer).
    [[nodiscard]] bool pointerHidden() const { return pointerHidden_; }

private:
    // What the picture is made from, apart from the scene's own changes (its versions):
    // equal keys in a row mean the picture on screen is still right.
    struct StillKey {
        std::uint64_t scene = 0, status = 0;
        int focus = -1, hover = -1, down = 0;
        std::int64_t editing = -1, blink = 0, ad = 0, stage = 0;
        std::uintptr_t overlay = 0;
        float camera[3] = {0, 0, 0};
        bool operator==(const StillKey& o) const {
            return scene == o.scene && status == o.status && focus == o.focus && hover == o.hover &&
                   down == o.down && editing == o.editing && blink == o.blink && ad == o.ad &&
                   stage == o.stage && overlay == o.overlay && camera[0] == o.camera[0] &&
                   camera[1] == o.camera[1] && camera[2] == o.camera[2];
        }
    };
    struct StillPicture {
        StillKey last;
        bool known = false;
        int frames = 0;  // presents in a row with the same key
        int presented = 0;
        std::int64_t skipped = 0;
    };
    // The field being typed into, and its text when typing began (shown selected until it changes).
    struct Editing {
        int element = -1;
        std::string seen;
    };

    [[nodiscard]] bool inMission() const;
    [[nodiscard]] StillKey stillKey(double now);
    [[nodiscard]] bool stillPicture(double now);
    void playCues();
    void drawScene(double now);
    void drawBackdrop();
    [[nodiscard]] bool blastSeen(double now);
    [[nodiscard]] PaintInput paintInput(bool world, double now);
    void drawFigures(const engine::Engine& engine);
    void drawOverlays();
    void drawHelp();
    void drawAway();
    void noteBackPressed(const std::vector<view::InputEvent>& events);
    void showPointer();
    void drawAd(const view::AdScreen& ad);
    void drawOverlayText(const char* title, const std::string& text);
    void drawStatus();
    void drawToast();
    void drawMessage();

    Host& host_;
    Fonts& fonts_;
    Canvas canvas_;
    ScreenPainter painter_;
    frontend::Session* session_ = nullptr;
    const view::Ui* ui_ = nullptr;
    view::Ui* holder_ = nullptr;  // told when the player is away
    bool pointerHidden_ = false;
    struct Heard {
        const engine::Object* object = nullptr;
        int element = -1;
        double at = -1;
    } heard_;

    WindowHits hits_;
    MissionOverlay overlay_;
    WindowInput input_;
    SceneCache scene_;
    std::vector<unsigned char> marks_;  // per element: who draws it (MissionOverlay::Mark)
    Editing editing_;
    StillPicture still_;
    Sound* sound_ = nullptr;
    SoundCues cues_;
    std::uint64_t factsHeard_ = 0;  // the Ui's facts version the cues last heard
    std::uint64_t factsDrawn_ = 0;  // and the picture last drew
};

}  // namespace window
