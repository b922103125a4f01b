// Moving the keyboard focus between the widgets a player can see and use, and where the
// focus goes when the screen changes.
//
// Layers: a panel drawn on no other panel (a dialog, a full-screen store) is a layer with
// everything drawn on it; widgets on no panel are the screen's layer. The focus moves only
// within the top layer that has a usable widget, as a dialog holds a phone's attention:
// Tab in drawing order, the arrows to the nearest widget in that direction. A widget that
// is disabled, or hidden under something drawn after it, is skipped.
//
// The arrows, geometrically: a candidate starts and ends further in that direction than
// the focused widget (touching it or beyond its edge); one that overlaps it across the
// direction (in its beam, as a button straight below) beats any that does not; in the
// beam the nearest edge to edge wins; off it the nearest edge to edge along and aside, a step
// aside counting double, as the eye measures (a list just beside a card comes before a
// Back button further down that reaches nearer); then the nearest centre across.
// Distances count rows `aspect` times a column, so a terminal's tall cells measure as
// they look.
//
// FocusMemory: when a new layer comes up (a dialog opens, a screen changes), the focus
// moves into it, to the widget last focused there, else to its main action
// (Role::MainAction), else to its first widget; when it goes, the focus goes back to where
// it was under it. When a press makes the layer's main action usable (it was shown but
// disabled: a level chosen makes Next usable), the focus goes on to it. Where the focus
// must not be given by itself (the mission's world, so Enter does not press a HUD button),
// it stays with no widget until the player moves it, and coming back there (from the
// pause panel) it has none again.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ref.hpp"
#include "frontend/view/hit_test.hpp"
#include "frontend/view/scene_view.hpp"

namespace view {

enum class Direction { Up, Down, Left, Right };

[[nodiscard]] bool focusable(const SceneView& scene, const HitTest& hits, int element);
// The top layer with a focusable element: its panel's index, -1 for the screen's own
// layer, or kNoLayer when nothing can be focused.
inline constexpr int kNoLayer = -2;
[[nodiscard]] int topLayer(const SceneView& scene, const HitTest& hits);
// The next focusable element of `layer` after `current` (step +1) or before it (-1),
// wrapping round; the first (or last) when current is -1; -1 when there is none.
[[nodiscard]] int stepFocus(const SceneView& scene, const HitTest& hits, int layer, int current, int step);
// The nearest focusable element of `layer` in the direction; `current` when none.
[[nodiscard]] int moveFocus(const SceneView& scene, const HitTest& hits, int layer, int current,
                            Direction direction, double aspect);
// The element a layer's focus starts on: its main action, else its first widget; -1.
[[nodiscard]] int firstFocus(const SceneView& scene, const HitTest& hits, int layer);

class FocusMemory {
public:
    // Panels whose last focus is kept, oldest forgotten first.
    static constexpr std::size_t kRemembered = 32;

    // After the scene was read anew: finds the focused widget again and settles where the
    // focus is (see above). `automatic`: a widget may be given the focus by itself.
    // Returns whether the focused element changed.
    bool settle(const SceneView& scene, const HitTest& hits, bool automatic);
    // Focuses `element` (ignored when out of range) and remembers it for its layer.
    void set(const SceneView& scene, int element);
    // The focused button was pressed: should that make the layer's main action usable
    // (now or in a later frame, while the focus stays), the focus goes on to it.
    void notePress() { pressed_ = true; }

    [[nodiscard]] int focused() const { return focused_; }
    // The layer the focus moves in (see topLayer).
    [[nodiscard]] int layer() const { return layer_; }

private:
    // The widget last focused on a layer's panel; `onScreen` stands for the screen's layer.
    struct Remembered {
        engine::Ref<engine::Object> panel;
        bool onScreen = false;
        engine::Ref<engine::Component> widget;
    };

    // The first control of `layer` that is its main action, usable or not; -1.
    [[nodiscard]] static int mainActionOf(const SceneView& scene, int layer);
    void remember();
    [[nodiscard]] int recall(const SceneView& scene, const engine::Object* panel) const;

    engine::Ref<engine::Component> widget_;
    int focused_ = -1;
    int layer_ = kNoLayer;
    engine::Ref<engine::Object> layerPanel_;
    bool layerKnown_ = false;
    std::vector<Remembered> remembered_;
    // The layer's main action at the last settle, and whether it could not be used then.
    engine::Ref<engine::Component> mainAction_;
    bool mainActionWaited_ = false;
    bool pressed_ = false;
};

}  // namespace view
