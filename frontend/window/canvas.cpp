/*
 * Turns shapes into triangles or plain rectangles for an SDL renderer, holding work back where a
 * later drawing may hide it. Round and slanted shapes gather vertices in vertices_, and flush()
 * hands the list to SoftFill or to SDL and empties it. Two things can be waiting: a fill of the
 * whole picture in base_, and whatever soft_ keeps. The fill lies beneath the shapes, so it is put
 * down before them, and a frame has to end with finish() or held work may be missing.
 */
#include "frontend/window/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr float kPi = 3.14159265358979f;

// Enough segments that a circle looks round at its size, and no more.
int segmentsFor(float radiusPx) { return std::clamp(static_cast<int>(radiusPx * 0.9f) + 8, 10, 64); }

}  // namespace

// Shapes held from before are settled, but a fill still waiting in base_ is simply replaced, as
// the new colour covers it whole.
void Canvas::clear(Rgba c) {
    soft_.settle();
    base_ = c;
    haveBase_ = true;
    if (!shortcuts_) settleBase();
}

// The picture filled with one colour, left until something else is drawn: an opaque
// rectangle over the whole picture just changes the colour (a frame's clear, then the
// backdrop, then the battlefield's ground is one fill instead of three).
void Canvas::settleBase() {
    if (!haveBase_) return;
    haveBase_ = false;
    SDL_SetRenderDrawColor(renderer_, base_.r, base_.g, base_.b, base_.a);
    SDL_RenderClear(renderer_);
}

// An active clip rules the shortcut out, because SDL_RenderClear ignores the clip rectangle and
// would paint outside it.
bool Canvas::coversPicture(const SDL_FRect& r) const {
    // The renderer cuts the corner and the size to whole pixels on their own.
    if (static_cast<int>(r.x) > 0 || static_cast<int>(r.y) > 0 || SDL_RenderIsClipEnabled(renderer_))
        return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // On a picture 1920 wide, x = 0.4 and w = 1919.8 reach only 0 + 1919, so the last column would
    // stay bare.
    return static_cast<int>(r.x) + static_cast<int>(r.w) >= w &&
           static_cast<int>(r.y) + static_cast<int>(r.h) >= h;
}

void Canvas::finish() {
    settleBase();
    soft_.settle();
}

void Canvas::vertex(float x, float y, Rgba c) {
    vertices_.push_back(SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{0, 0}});
}

void Canvas::flush() {
    if (vertices_.empty()) return;
    settleBase();
    if (shortcuts_ && soft_.usable()) {
        soft_.fill(vertices_.data(), static_cast<int>(vertices_.size()));
        vertices_.clear();
        return;
    }
    // With alpha 255 at every vertex blending would change nothing, so it is off for this call,
    // then put back because see-through shapes count on it.
    bool opaque = true;
    for (const SDL_Vertex& v : vertices_) opaque = opaque && v.color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    vertices_.clear();
}

void Canvas::rectPx(float x, float y, float w, float h, Rgba c) {
    if (w <= 0 || h <= 0 || c.a == 0) return;
    const SDL_FRect r{x, y, w, h};
    if (shortcuts_ && c.a == 255 && coversPicture(r)) {
        soft_.covering(r);
        base_ = c;
        haveBase_ = true;
        return;
    }
    settleBase();
    if (c.a == 255) {
        soft_.covering(r);
    } else {
        soft_.settle();
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &r);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Canvas::framePx(float x, float y, float w, float h, float t, Rgba c) {
    t = std::max(1.0f, t);
    rectPx(x, y, w, t, c);
    rectPx(x, y + h - t, w, t, c);
    // The sides run between the two bars, so a see-through colour is not laid twice at the
    // corners: h = 10 and t = 2 make them 6 high. A height of zero or less is dropped by rectPx.
    rectPx(x, y + t, t, h - 2 * t, c);
    rectPx(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::chamfer(float x, float y, float w, float h, float corner, Rgba c) {
    const float k = std::min({corner, w / 2, h / 2});
    poly({{x + k, y},
          {x + w - k, y},
          {x + w, y + k},
          {x + w, y + h - k},
          {x + w - k, y + h},
          {x + k, y + h},
          {x, y + h - k},
          {x, y + k}},
         c);
}

void Canvas::circlePx(float cx, float cy, float r, Rgba c) {
    if (r <= 0 || c.a == 0) return;
    // The circle is a fan of n triangles round its centre: r = 25 gives 22 + 8 = 30, while r = 100
    // is held to 64.
    const int n = segmentsFor(r);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        vertex(cx, cy, c);
        vertex(cx + r * std::cos(a0), cy + r * std::sin(a0), c);
        vertex(cx + r * std::cos(a1), cy + r * std::sin(a1), c);
    }
    flush();
}

// The full circle's segment count is scaled by the share of the turn: r = 25 over a quarter gives
// 30 / 4, cut to 7, plus 1. Since a1 must exceed a0, a slice across angle 0 needs a negative a0 or
// an a1 past a full turn.
void Canvas::arcPx(float cx, float cy, float r, float a0, float a1, Rgba c) {
    if (r <= 0 || c.a == 0 || a1 <= a0) return;
    const int n =
        std::max(2, static_cast<int>(static_cast<float>(segmentsFor(r)) * (a1 - a0) / (2 * kPi)) + 1);
    for (int i = 0; i < n; ++i) {
        const float s0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        const float s1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
        vertex(cx, cy, c);
        vertex(cx + r * std::cos(s0), cy + r * std::sin(s0), c);
        vertex(cx + r * std::cos(s1), cy + r * std::sin(s1), c);
    }
    flush();
}

void Canvas::ringPx(float cx, float cy, float r, float t, Rgba c) {
    if (r <= 0 || c.a == 0) return;
    t = std::max(1.0f, t);
    // Thickness is measured inwards from r; at t >= r the inner edge shrinks to the centre and the
    // ring becomes a full disc.
    const float inner = std::max(0.0f, r - t);
    const int n = segmentsFor(r);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        const Pt o0{cx + r * std::cos(a0), cy + r * std::sin(a0)},
            o1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
        const Pt i0{cx + inner * std::cos(a0), cy + inner * std::sin(a0)};
        const Pt i1{cx + inner * std::cos(a1), cy + inner * std::sin(a1)};
        vertex(o0.x, o0.y, c);
        vertex(o1.x, o1.y, c);
        vertex(i0.x, i0.y, c);
        vertex(i0.x, i0.y, c);
        vertex(o1.x, o1.y, c);
        vertex(i1.x, i1.y, c);
    }
    flush();
}

void Canvas::linePx(float x1, float y1, float x2, float y2, float width, Rgba c) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.01f || c.a == 0) return;
    // (nx, ny) is square to the line and half its width long: (0, 0) to (10, 0) at width 4 gives
    // (0, 2), so the corners lie at y = 2 and y = -2.
    const float nx = -dy / len * std::max(0.5f, width) / 2, ny = dx / len * std::max(0.5f, width) / 2;
    vertex(x1 + nx, y1 + ny, c);
    vertex(x2 + nx, y2 + ny, c);
    vertex(x2 - nx, y2 - ny, c);
    vertex(x1 + nx, y1 + ny, c);
    vertex(x2 - nx, y2 - ny, c);
    vertex(x1 - nx, y1 - ny, c);
    flush();
}

void Canvas::polyPx(const Pt* p, int count, Rgba c) {
    if (count < 3 || c.a == 0) return;
    // The fan from p[0] fills only convex outlines rightly; five points give three triangles.
    for (int i = 1; i + 1 < count; ++i) {
        vertex(p[0].x, p[0].y, c);
        vertex(p[i].x, p[i].y, c);
        vertex(p[i + 1].x, p[i + 1].y, c);
    }
    flush();
}

void Canvas::poly(std::initializer_list<Pt> points, Rgba c) {
    points_.clear();
    for (const Pt& p : points) points_.push_back({toX(p.x), toY(p.y)});
    polyPx(points_.data(), static_cast<int>(points_.size()), c);
}

void Canvas::text(std::string_view s, float x, float y, float w, float h, float size, Rgba c, bool bold,
                  Align align, bool wrap) {
    // Text goes past vertices_ and soft_, so held work must be down first or it would land over
    // the letters.
    settleBase();
    soft_.settle();
    fonts_.draw(s, {toX(x), toY(y), px(w), px(h)}, static_cast<int>(std::round(px(size))), c, bold, align,
                wrap);
}

void Canvas::clip(float x, float y, float w, float h) { clipPx(toX(x), toY(y), px(w), px(h)); }

void Canvas::clipPx(float x, float y, float w, float h) {
    const SDL_Rect r{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                     static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Canvas::unclip() { SDL_RenderSetClipRect(renderer_, nullptr); }

}  // namespace window
