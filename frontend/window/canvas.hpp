// The drawing surface every picture of the window is made with: filled rectangles,
// circles, rings, thick lines, convex polygons and fitted text, in units of the 160 x 90
// layout grid (placed on the letterboxed stage) or, for the battlefield, in output
// pixels. Shapes are triangle lists for SDL's geometry call on a GPU, and for the software
// renderer go through SoftFill (soft_fill.hpp), which draws the same pixels far cheaper;
// the vertex list is reused, so drawing allocates nothing.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "frontend/window/host.hpp"
#include "frontend/window/palette.hpp"
#include "frontend/window/soft_fill.hpp"
#include "frontend/window/text.hpp"

namespace window {

struct Pt {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts), soft_(renderer) {}

    void setStage(const Stage& stage) { stage_ = stage; }
    [[nodiscard]] const Stage& stage() const { return stage_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] Fonts& fonts() const { return fonts_; }
    // Grid units to output pixels.
    [[nodiscard]] float px(float units) const { return units * stage_.unit(); }
    [[nodiscard]] float toX(float gridX) const { return stage_.x + gridX * stage_.unit(); }
    [[nodiscard]] float toY(float gridY) const { return stage_.y + gridY * stage_.unit(); }

    // Off: every shape straight to SDL as drawn, nothing held back (what the faster way is
    // checked against).
    void setShortcuts(bool on) { shortcuts_ = on; }
    void clear(Rgba colour);
    // After the last drawing of a frame, before the picture is shown or read: what is
    // held back to save work (canvas.cpp, soft_fill.hpp) is drawn.
    void finish();

    // [SECTION] In grid units
    void rect(float x, float y, float w, float h, Rgba c) { rectPx(toX(x), toY(y), px(w), px(h), c); }
    void frame(float x, float y, float w, float h, float thickness, Rgba c) {
        framePx(toX(x), toY(y), px(w), px(h), px(thickness), c);
    }
    // A rectangle with its corners cut by `corner` units.
    void chamfer(float x, float y, float w, float h, float corner, Rgba c);
    void circle(float cx, float cy, float r, Rgba c) { circlePx(toX(cx), toY(cy), px(r), c); }
    void ring(float cx, float cy, float r, float thickness, Rgba c) {
        ringPx(toX(cx), toY(cy), px(r), px(thickness), c);
    }
    void line(float x1, float y1, float x2, float y2, float width, Rgba c) {
        linePx(toX(x1), toY(y1), toX(x2), toY(y2), px(width), c);
    }
    // A convex polygon, points in grid units.
    void poly(std::initializer_list<Pt> points, Rgba c);
    // Text fitted into the box (text.hpp), `size` in grid units.
    void text(std::string_view s, float x, float y, float w, float h, float size, Rgba c, bool bold = false,
              Align align = Align::Centre, bool wrap = true);

    // [SECTION] In output pixels
    void rectPx(float x, float y, float w, float h, Rgba c);
    void framePx(float x, float y, float w, float h, float thickness, Rgba c);
    void circlePx(float cx, float cy, float r, Rgba c);
    void ringPx(float cx, float cy, float r, float thickness, Rgba c);
    void linePx(float x1, float y1, float x2, float y2, float width, Rgba c);
    void polyPx(const Pt* points, int count, Rgba c);
    // A pie slice from angle a0 to a1 (radians, 0 to the right, clockwise on screen).
    void arcPx(float cx, float cy, float r, float a0, float a1, Rgba c);

    // Drawing outside the rectangle (grid units) is cut off until unclip().
    void clip(float x, float y, float w, float h);
    void clipPx(float x, float y, float w, float h);
    void unclip();

private:
    void vertex(float x, float y, Rgba c);
    void flush();
    void settleBase();
    [[nodiscard]] bool coversPicture(const SDL_FRect& r) const;

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    SoftFill soft_;  // the shapes' fills when the renderer is the software one
    Stage stage_;
    bool shortcuts_ = true;
    Rgba base_;  // the fill of the whole picture not yet made (haveBase_)
    bool haveBase_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Pt> points_;
};

}  // namespace window
