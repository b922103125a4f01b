// Filled triangles for SDL's software renderer, drawn pixel for pixel as that renderer
// draws them but at a fraction of its cost.
//
// The software renderer fills each triangle of a geometry call on its own: it tests every
// pixel of the triangle's bounding box, and a see-through triangle goes through a scratch
// surface of that box, made, filled, blended onto the picture and freed again. A circle
// of 64 triangles tests its box about sixteen times over, and a see-through one makes 64
// surfaces. Here the same coverage (the same rounding of corners to whole pixels, the same
// sampling at pixel centres, the same rule for pixels on an edge) is worked out row by
// row as runs: an opaque shape becomes a few rectangles filled straight into the picture,
// a see-through one is written once into a scratch texture that is blended in one copy,
// with the renderer's own blending. Where the renderer would take two triangles for one
// rectangle (its own shortcut) they are handed to it as they are.
//
// Only for the software renderer: a GPU draws triangles as fast as anything here.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace window {

class SoftFill {
public:
    explicit SoftFill(SDL_Renderer* renderer);
    ~SoftFill();
    SoftFill(const SoftFill&) = delete;
    SoftFill& operator=(const SoftFill&) = delete;

    // Whether the renderer is the software one this can stand in for.
    [[nodiscard]] bool usable();
    // A triangle list (three vertices a triangle) in one colour, as SDL_RenderGeometry
    // with no texture would draw it; the draw blend mode is the renderer's (blending on).
    //
    // A see-through shape is held back until something else is drawn: the parts of it
    // that opaque shapes and rectangles drawn meanwhile cover are never blended (they
    // would end up under those anyway), which is most of a shadow under its button.
    void fill(const SDL_Vertex* vertices, int count);
    // An opaque rectangle is about to be filled (as SDL_RenderFillRectF fills it): what it
    // covers of a shape held back is dropped.
    void covering(const SDL_FRect& rect);
    // Blends the shape held back; before anything other than the above is drawn.
    void settle();

private:
    struct Fixed {
        std::int64_t x = 0, y = 0;
    };
    struct Span {
        int y = 0, x0 = 0, x1 = 0;  // pixels x0..x1 of row y
    };

    struct Output {
        int width = 0, height = 0;
        SDL_Rect viewport{};
    };

    [[nodiscard]] Output output() const;
    [[nodiscard]] bool takesOver(const SDL_Vertex* v, int count, const Output& out);
    void clipTo(const Output& out);
    void rowsFor(int height);
    void walk(const SDL_Vertex* v, int count);
    void triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void flushOpaque();
    void holdSeeThrough();
    void blendInOrder(const std::vector<Span>& spans, SDL_Color colour);
    void blendRuns(const std::vector<Span>& runs, SDL_Color colour);
    void flush();
    void subtract(const SDL_Rect& r);
    void inRowOrder(const std::vector<Span>& from, std::vector<Span>& to);
    bool lock(const SDL_Rect& area, void*& pixels, int& pitch);
    [[nodiscard]] bool scratchFits(int width, int height);

    SDL_Renderer* renderer_;
    int checked_ = 0;  // 0 not yet, 1 usable, -1 not
    SDL_Rect clip_{};
    SDL_Color colour_{};
    std::vector<Span> spans_;
    // The see-through shape held back: disjoint runs in row order (empty ones x0 > x1).
    std::vector<Span> held_, split_, order_;
    std::vector<int> rowStart_, rowNext_;
    SDL_Color heldColour_{};
    std::vector<SDL_FRect> rects_;
    // Per row, the run gathered so far (opaque shapes): stamp says whether it is this shape's.
    std::vector<int> rowLo_, rowHi_;
    std::vector<std::uint32_t> rowStamp_;
    std::uint32_t stamp_ = 0;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
};

}  // namespace window
