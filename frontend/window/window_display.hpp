// The window as a view::Display: SDL's events in (keys, text, mouse, wheel, gamepads,
// the window's own events), the picture out, drawn from the Ui's model of the screen
// rather than from the terminal's cells.
//
// The Ui is told the window is 160 x 91 cells: its scene area is then the 160 x 90 grid
// itself, so every element's rectangle is in grid units, the mouse is reported in grid
// units, and the hit map the Ui keeps is the window's too. (The 91st row is the Ui's
// status line, which the window leaves out: the help overlay says the same.)
//
// In a mission the mouse over the ground is reported where the mission view's own camera
// has that ground, so its pointer aim catches what the player points at here.
//
// What else the window does with events:
//   F11                 full screen on and off
//   closing the window  an orderly quit (closed() becomes true; the save is written)
//   losing focus        pauses a mission, as a phone sent to the background does
//   right button        a grenade in a mission (aimed where the button is let go,
//                       its landing point and blast radius shown while it is held)
//   gamepad             left stick moves, right stick aims, right trigger fires, left
//                       trigger throws a grenade, X reloads, Y the vehicle, Start
//                       pauses; D-pad, A and B move, press and go back in menus
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "frontend/view/display.hpp"
#include "frontend/window/canvas.hpp"
#include "frontend/window/gamepads.hpp"
#include "frontend/window/host.hpp"
#include "frontend/window/input_map.hpp"
#include "frontend/window/screen_painter.hpp"
#include "frontend/window/sound.hpp"
#include "frontend/window/world_view.hpp"

namespace frontend {
class Session;
class PlayLoop;
}  // namespace frontend
namespace view {
class Ui;
class KitMission;
}  // namespace view

namespace window {

// The Ui's map of the grid, but a pointer the window sent for the ground of a mission is
// in the mission camera's cells, not on the grid: such a point is the battlefield
// whatever widget the grid has there.
class WindowHits final : public view::HitTest {
public:
    void use(const view::Ui& ui);
    void clearGround() { ground_.clear(); }
    void addGround(int x, int y) { ground_.push_back({x, y, 1, 1}); }
    // Elements the window does not show (marked `hidden` in `marks`): not hit.
    void setHidden(const std::vector<unsigned char>& marks, unsigned char hidden);
    [[nodiscard]] int at(int x, int y) const override;
    [[nodiscard]] bool reachable(int element) const override;
    [[nodiscard]] view::CellRect sliderTrack(const view::Element& slider) const override;

private:
    const view::Ui* ui_ = nullptr;
    std::vector<view::CellRect> ground_;
    std::vector<unsigned char> hidden_;
};

class WindowDisplay final : public view::Display {
public:
    static constexpr int kCells = 160, kRows = 91;

    WindowDisplay(Host& host, Fonts& fonts);
    ~WindowDisplay() override;

    // What it draws from; call before the first poll. present() is handed the same Ui.
    void attach(frontend::Session& session, const view::Ui& ui, view::KitMission& mission);
    void setSound(Sound* sound) { sound_ = sound; }

    [[nodiscard]] int width() const override { return kCells; }
    [[nodiscard]] int height() const override { return kRows; }
    void poll(std::vector<view::InputEvent>& events) override;
    [[nodiscard]] const view::HitTest* hitTest() const override { return &hits_; }
    void present(const view::Ui& ui, double now) override;

    // Draws the picture without showing it (for screenshots); present() does both.
    void draw(double now);
    [[nodiscard]] bool closed() const { return closed_; }
    // A network's full-screen ad is up.
    [[nodiscard]] bool adShown() const;
    [[nodiscard]] int presented() const { return presented_; }
    // Frames whose picture was still right and so was not drawn again.
    [[nodiscard]] std::int64_t skipped() const { return skipped_; }
    [[nodiscard]] Host& host() const { return host_; }
    [[nodiscard]] Gamepads& gamepads() { return pads_; }

private:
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
    [[nodiscard]] StillKey stillKey(double now) const;
    void drawScene(double now);
    [[nodiscard]] const engine::Camera* mainCamera(const engine::Engine& engine) const;
    void drawFigures(const engine::Engine& engine, double now);
    void drawHelp();
    void drawAd(const view::AdScreen& ad);
    void drawOverlayText(const char* title, const std::string& text);
    void drawStatus();
    void drawToast();
    void drawMessage();
    void pointerEvent(view::MouseKind kind, int x, int y, std::vector<view::InputEvent>& out);
    void missionKey(view::Action action, std::vector<view::InputEvent>& out) const;
    [[nodiscard]] bool inMission() const;

    Host& host_;
    Fonts& fonts_;
    Canvas canvas_;
    ScreenPainter painter_;
    WorldView world_;
    Gamepads pads_;
    HeldKeys held_;
    bool repeatedDown_ = false;  // the last key event was SDL's repeat of a held key
    Sound* sound_ = nullptr;
    frontend::Session* session_ = nullptr;
    const view::Ui* ui_ = nullptr;
    view::KitMission* mission_ = nullptr;
    WindowHits hits_;

    float pointerX_ = -1, pointerY_ = -1;  // grid units
    bool pointerInside_ = false;
    bool leftDown_ = false, rightDown_ = false;
    int pressedElement_ = -1;
    bool closed_ = false;
    double lastRepeat_ = -1;
    int presented_ = 0;
    mutable engine::Ref<engine::Camera> camera_;
    mutable const engine::Engine* cameraOf_ = nullptr;
    mutable std::string cameraScene_;
    StillKey lastKey_;
    bool haveKey_ = false;
    int stillFrames_ = 0;
    std::int64_t skipped_ = 0;
    SoundCues cues_;
    std::vector<unsigned char> skip_;
    std::vector<engine::Ref<engine::Object>> figures_;
    const engine::Engine* figuresOf_ = nullptr;
    std::string figuresScene_;
    std::string editSeen_;
    int editElement_ = -1;
    bool editUnchanged_ = false;
};

}  // namespace window
