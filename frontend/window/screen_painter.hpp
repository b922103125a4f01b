// Paints the front end's model of a screen (view::SceneView, as the Ui laid it out on
// the 160 x 90 grid) into the window: every element kind in a look of its own, and the
// pictures the scene builders named by role (engine::Role) drawn by art.hpp.
//
// What the states look like (shape first, colour repeating it):
//   hovered button    lighter, raised by its shadow
//   pressed button    darker, pushed down a pixel, no shadow
//   disabled button   flat grey with diagonal hatching, dim caption
//   focused widget    a thick yellow frame with a notch in its top-left corner
//   main action       an orange face (and its caption in bold)
//   back              a left-pointing chevron before its caption
//   toggle            a box with a tick when on; a slider a track, knob and its percent
//   text field        a light box; while typing, a caret after the text and the text
//                     selected (highlighted) when typing has not yet changed it
#pragma once

#include <string>
#include <unordered_map>

#include "engine/engine.hpp"
#include "frontend/view/scene_view.hpp"
#include "frontend/window/art.hpp"
#include "frontend/window/canvas.hpp"

namespace window {

// What the window's own pointer and keyboard add to the model's state.
struct PaintInput {
    int focused = -1;
    int hovered = -1;
    int pressed = -1;
    int editing = -1;            // the field being typed into
    bool editUnchanged = false;  // typing started and nothing typed yet: the text shows selected
    double now = 0;              // real seconds, for the caret's blink and the figure's breath
};

// What a dressed figure wears: its active descendants with a costume role.
void dressOutfit(const engine::Object& figure, Outfit& outfit);

class ScreenPainter {
public:
    explicit ScreenPainter(Canvas& canvas) : c_(canvas) {}

    // Everything of the scene but what `skip` marks (the mission view draws those).
    void paint(const view::SceneView& scene, const PaintInput& input, const unsigned char* skip = nullptr);
    // A stat bar was still on its way to its value, or the intro's picture moving, in the last paint.
    [[nodiscard]] bool animating() const { return animating_; }

private:
    void panel(const view::Element& e);
    void dayCard(const view::Element& e);
    void picture(const view::SceneView& scene, int index, const PaintInput& input);
    void bar(const view::Element& e, double now);
    void text(const view::Element& e);
    void button(const view::Element& e, const PaintInput& in, int index);
    void toggle(const view::Element& e, const PaintInput& in, int index);
    void slider(const view::Element& e, const PaintInput& in, int index);
    void field(const view::Element& e, const PaintInput& in, int index);
    void pad(const view::Element& e, const PaintInput& in, int index);
    void focusMark(float x, float y, float w, float h);
    // A price the player cannot pay yet (Role::Unaffordable): a cross, red.
    void owedMark(float x, float y, float size);
    struct Children {
        float left = 0;
        bool text = false;
    };
    Children children(const view::Element& e, float sink);

    Canvas& c_;
    // What each stat bar shows now, as it moves toward its value.
    static constexpr float kBarPerSecond = 2.0f;
    struct Shown {
        float fill = 0;
        double at = -1;
    };
    std::unordered_map<const void*, Shown> bars_;
    bool animating_ = false;
    // When the intro's picture was first drawn, and for which object.
    double introStart_ = -1;
    const void* introOf_ = nullptr;
};

// The element's rectangle in grid units (the Ui lays the scene out on the grid itself).
struct GridBox {
    float x, y, w, h;
};
GridBox boxOf(const view::Element& e);
// An engine colour as a window colour.
Rgba rgbaOf(const engine::Color& colour);

}  // namespace window
