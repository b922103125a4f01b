// The mission as the window shows it around the scene's widgets: the world view
// (world_view.hpp) under them, and over them what the window draws its own way: the enemy
// counter with what it counts, the map of the whole yard, the health number beside the
// bar, the weapon panel, the cues and the crosshair where the aim is.
//
// Before the widgets are painted every one of them is marked: painted by the screen
// painter, drawn here, or not shown at all (a vehicle button that cannot be used now: the
// phone shows both at all times, the window only the one that works; a widget not shown is
// not hit either).
//
// The world is centred where the mission view's camera is, placed from the kit's state
// each frame, so a point under the mouse is the same ground for the window and the view.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "frontend/view/bindings.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/window/canvas.hpp"
#include "frontend/window/pointer.hpp"
#include "frontend/window/world_view.hpp"

namespace window {

// A cell of the mission view's camera.
struct GroundCell {
    int x = 0, y = 0;
};

class MissionOverlay {
public:
    enum Mark : unsigned char { kPainted = 0, kDrawnHere = 1, kNotShown = 2 };

    void attach(view::KitMission& mission) { mission_ = &mission; }
    // Touch input was used: the phone's controls are drawn in the play field and the camera
    // follows the player as the phone's does. Else (mouse, keys, a pad) they are not, and
    // the compact HUD along the edges says the same with the key for each.
    void setTouch(bool touch) {
        touch_ = touch;
        world_.setFramed(!touch);
    }
    [[nodiscard]] bool touch() const { return touch_; }
    // Every box of the HUD drawn in the last frame (the scene's widgets shown and what is
    // drawn here), on the grid.
    [[nodiscard]] const std::vector<GridBox>& hudBoxes() const { return hudBoxes_; }
    // The keys the compact HUD names, from the player's bindings.
    void setBindings(const view::Bindings* bindings) { bindings_ = bindings; }
    // The battlefield while the mission view is shown, else nullptr.
    [[nodiscard]] kit::Arena* shownArena(const engine::Engine& engine) const;
    // The mission view is shown and takes the controls.
    [[nodiscard]] bool takesControls(const engine::Engine& engine) const {
        return mission_ && mission_->shown(engine) && mission_->takesControls(engine);
    }
    // The battlefield of the scene, shown or not, else nullptr.
    [[nodiscard]] kit::Arena* arena(const engine::Engine& engine) const;

    // The camera placed, the world drawn and the widgets marked (one mark each). `blast`:
    // a grenade went off in the frame.
    void drawUnder(Canvas& c, const engine::Engine& engine, kit::Arena& arena, const view::SceneView& scene,
                   const Pointer& pointer, bool blast, double now, std::vector<unsigned char>& marks);
    // What is drawn over the widgets; `controlling`: the mission has the controls (no
    // panel is up), so the crosshair is drawn.
    void drawOver(Canvas& c, const engine::Engine& engine, kit::Arena& arena, const view::SceneView& scene,
                  const std::vector<unsigned char>& marks, const Pointer& pointer, bool controlling,
                  double now);
    // A control did nothing for a reason (kit/presentation.hpp's words): said in the HUD
    // for kRefusalSeconds of real time.
    static constexpr double kRefusalSeconds = 1.5;
    void noteRefusal(std::string_view word, double now) {
        refusal_ = word;
        refusedAt_ = now;
    }
    // The refusal the HUD says at `now`, or "".
    [[nodiscard]] std::string_view refusalShown(double now) const {
        return now - refusedAt_ < kRefusalSeconds ? refusal_ : std::string_view();
    }

    // Between the grid, the ground and the mission view's cells, for the pointer.
    [[nodiscard]] engine::Vector3 toGround(float gx, float gy) const { return world_.toGround(gx, gy); }
    [[nodiscard]] Pt toGrid(engine::Vector3 at) const { return world_.toGrid(at); }
    // The ground under the pointer, for the mission view to aim at exactly (see
    // KitMission::setPointerGround).
    void pointAt(std::optional<engine::Vector3> ground, bool exact) {
        if (mission_) mission_->setPointerGround(ground, exact);
    }
    // The mission view's cell of a ground point, kept inside the view's area.
    [[nodiscard]] GroundCell cellOf(engine::Vector3 ground) const;

private:
    [[nodiscard]] Mark markOf(const engine::Engine& engine, kit::Arena& arena, const view::Element& e) const;
    [[nodiscard]] bool claimed(const engine::Engine& engine, const view::Element& e) const;
    void drawEdges(Canvas& c, kit::Arena& arena, const view::SceneView& scene);
    void addBox(const GridBox& b) { hudBoxes_.push_back(b); }

    view::KitMission* mission_ = nullptr;
    WorldView world_;
    bool touch_ = false;
    const view::Bindings* bindings_ = nullptr;
    std::vector<GridBox> hudBoxes_;
    std::string_view refusal_;  // the kit's words live as long as the program
    double refusedAt_ = -1e9;
};

}  // namespace window
