#include "frontend/window/soft_fill.hpp"

#include <algorithm>
#include <cstring>

namespace window {

namespace {

// The software renderer keeps a corner in whole pixels (the coordinate cut toward zero)
// doubled, so that a pixel's centre (2x + 1) is a whole number too.
// A corner far off the picture (or not a number) is kept far off: the cut to a whole number
// stays defined, and products of such corners fit in 64 bits.
std::int64_t doubled(float v) {
    if (!(v > -1e8f)) v = -1e8f;
    if (v > 1e8f) v = 1e8f;
    return static_cast<std::int64_t>(static_cast<int>(v)) * 2;
}

std::int64_t cross(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                   std::int64_t cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// A pixel centre on the edge a-b is the triangle's when the edge is a top or a left one.
bool topLeft(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, bool clockwise) {
    if (clockwise) return (ay == by && ax < bx) || by < ay;
    return (ay == by && bx < ax) || ay < by;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The overlap of two rectangles as the renderer works it out (an empty one draws nothing).
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {a.x, a.y, 0, 0};
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

SoftFill::SoftFill(SDL_Renderer* renderer) : renderer_(renderer) {}

SoftFill::~SoftFill() {
    if (scratch_) SDL_DestroyTexture(scratch_);
}

bool SoftFill::usable() {
    if (checked_ == 0) {
        checked_ = -1;
        SDL_RendererInfo info;
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            // The scratch texture blends as the renderer's own scratch surface does only
            // onto a picture without alpha of its own (or one of the scratch's format).
            SDL_Window* window = SDL_RenderGetWindow(renderer_);
            const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
            if (surface &&
                (surface->format->Amask == 0 || surface->format->format == SDL_PIXELFORMAT_ARGB8888))
                checked_ = 1;
        }
    }
    return checked_ == 1 && SDL_GetRenderTarget(renderer_) == nullptr;
}

bool SoftFill::scratchFits(int width, int height) {
    if (scratch_ && scratchW_ >= width && scratchH_ >= height) return true;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchW_ = std::max(width, scratchW_);
    scratchH_ = std::max(height, scratchH_);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, scratchW_,
                                 scratchH_);
    if (scratch_) SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    return scratch_ != nullptr;
}

// [SECTION] The renderer's walk over a triangle list

namespace {

bool samePlace(const SDL_Vertex* v, int a, int b) {
    return v[a].position.x == v[b].position.x && v[a].position.y == v[b].position.y &&
           sameColour(v[a].color, v[b].color);
}

// A vertex equal to one of the triangle before is taken as that one.
int remapped(const SDL_Vertex* v, const int prev[3], int k) {
    if (prev[0] == -1) return k;
    for (int i = 0; i < 3; ++i) {
        if (samePlace(v, prev[i], k)) return prev[i];
    }
    return k;
}

// Of three corners, the one above and left of the other two (`low`), or below and right.
int extremeCorner(const SDL_Vertex* v, int k0, int k1, int k2, bool low) {
    auto before = [v, low](int a, int b) {
        const SDL_FPoint& p = v[a].position;
        const SDL_FPoint& q = v[b].position;
        return low ? p.x <= q.x && p.y <= q.y : p.x >= q.x && p.y >= q.y;
    };
    if (before(k0, k1)) return before(k0, k2) ? k0 : k2;
    return before(k1, k2) ? k1 : k2;
}

// The corner of three that is neither a nor b.
int otherCorner(const int k[3], int a, int b) {
    if (k[0] != a && k[0] != b) return k[0];
    if (k[1] != a && k[1] != b) return k[1];
    return k[2];
}

// A triangle sharing two corners with the one before, the two making an upright rectangle
// (one colour throughout, checked before the walk).
bool rectanglePair(const SDL_Vertex* v, const int prev[3], const int k[3]) {
    int shared = 0;
    for (int i = 0; i < 3; ++i) shared += (prev[i] == k[0] || prev[i] == k[1] || prev[i] == k[2]) ? 1 : 0;
    if (shared != 2) return false;
    const int a = extremeCorner(v, k[0], k[1], k[2], true), b = extremeCorner(v, k[0], k[1], k[2], false);
    const SDL_FPoint& pa = v[a].position;
    const SDL_FPoint& pb = v[b].position;
    auto corner = [&](int c) {
        const SDL_FPoint& p = v[c].position;
        return (pa.x == p.x && pb.y == p.y) || (pa.y == p.y && pb.x == p.x);
    };
    return corner(otherCorner(k, a, b)) && corner(otherCorner(prev, a, b));
}

}  // namespace

void SoftFill::fill(const SDL_Vertex* v, int count) {
    if (count < 3 || count % 3 != 0) return;
    const Output out = output();
    colour_ = v[0].color;
    const bool opaque = colour_.a == 255;
    if (!takesOver(v, count, out)) {
        settle();
        SDL_RenderGeometry(renderer_, nullptr, v, count, nullptr, 0);
        return;
    }
    // See-through shapes are blended in the order they are drawn.
    if (!opaque) settle();
    clipTo(out);
    rowsFor(out.height);
    walk(v, count);
    flush();
}

SoftFill::Output SoftFill::output() const {
    Output out;
    SDL_GetRendererOutputSize(renderer_, &out.width, &out.height);
    SDL_RenderGetViewport(renderer_, &out.viewport);
    return out;
}

// One colour throughout, the viewport at the corner, and for a see-through shape a scratch
// texture: else the renderer draws the list itself.
bool SoftFill::takesOver(const SDL_Vertex* v, int count, const Output& out) {
    for (int i = 1; i < count; ++i) {
        if (!sameColour(v[i].color, v[0].color)) return false;
    }
    if (out.viewport.x != 0 || out.viewport.y != 0) return false;
    return colour_.a == 255 || scratchFits(out.width, out.height);
}

void SoftFill::clipTo(const Output& out) {
    clip_ = {0, 0, out.width, out.height};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect r;
        SDL_RenderGetClipRect(renderer_, &r);
        clip_ = intersect(intersect(out.viewport, r), clip_);
    }
}

void SoftFill::rowsFor(int height) {
    if (static_cast<int>(rowStamp_.size()) >= height) return;
    rowStamp_.resize(static_cast<std::size_t>(height), 0);
    rowLo_.resize(static_cast<std::size_t>(height), 0);
    rowHi_.resize(static_cast<std::size_t>(height), 0);
}

// The triangles as the renderer walks them: a pair that makes an upright rectangle goes
// to the renderer as it is (it fills those as a rectangle), every other triangle is ours.
void SoftFill::walk(const SDL_Vertex* v, int count) {
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i < count; i += 3) {
        const int k[3] = {remapped(v, prev, i), remapped(v, prev, i + 1), remapped(v, prev, i + 2)};
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
        } else if (rectanglePair(v, prev, k)) {
            flush();
            settle();
            const SDL_Vertex pair[6] = {v[prev[0]], v[prev[1]], v[prev[2]], v[k[0]], v[k[1]], v[k[2]]};
            SDL_RenderGeometry(renderer_, nullptr, pair, 6, nullptr, 0);
            prev[0] = -1;
        } else {
            triangle(v[prev[0]], v[prev[1]], v[prev[2]]);
            std::copy(k, k + 3, prev);
        }
    }
    if (prev[0] != -1) triangle(v[prev[0]], v[prev[1]], v[prev[2]]);
}

// The rows of one triangle as runs: the pixels whose centres the renderer's edge test
// takes, in the same whole-number arithmetic.
void SoftFill::triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const Fixed d0{doubled(a.position.x), doubled(a.position.y)};
    const Fixed d1{doubled(b.position.x), doubled(b.position.y)};
    const Fixed d2{doubled(c.position.x), doubled(c.position.y)};
    const std::int64_t area = cross(d0.x, d0.y, d1.x, d1.y, d2.x, d2.y);
    if (area == 0) return;
    const std::int64_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const std::int64_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{static_cast<int>(minX >> 1), static_cast<int>(minY >> 1),
                 static_cast<int>((maxX - minX) >> 1), static_cast<int>((maxY - minY) >> 1)};
    box = intersect(box, clip_);
    if (box.w <= 0 || box.h <= 0) return;

    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    // Per edge: its value at the box's first pixel centre, its step along a row and down.
    const std::int64_t px = static_cast<std::int64_t>(box.x) * 2 + 1,
                       py = static_cast<std::int64_t>(box.y) * 2 + 1;
    const std::int64_t start[3] = {sign * cross(d1.x, d1.y, d2.x, d2.y, px, py),
                                   sign * cross(d2.x, d2.y, d0.x, d0.y, px, py),
                                   sign * cross(d0.x, d0.y, d1.x, d1.y, px, py)};
    const std::int64_t across[3] = {sign * (d1.y - d2.y) * 2, sign * (d2.y - d0.y) * 2,
                                    sign * (d0.y - d1.y) * 2};
    const std::int64_t down[3] = {sign * (d2.x - d1.x) * 2, sign * (d0.x - d2.x) * 2,
                                  sign * (d1.x - d0.x) * 2};
    // A centre on an edge counts as inside (value >= 0) only on a top or left edge.
    const std::int64_t least[3] = {topLeft(d1.x, d1.y, d2.x, d2.y, clockwise) ? 0 : 1,
                                   topLeft(d2.x, d2.y, d0.x, d0.y, clockwise) ? 0 : 1,
                                   topLeft(d0.x, d0.y, d1.x, d1.y, clockwise) ? 0 : 1};
    for (int row = 0; row < box.h; ++row) {
        std::int64_t lo = 0, hi = box.w - 1;
        for (int e = 0; e < 3 && lo <= hi; ++e) {
            const std::int64_t at = start[e] + static_cast<std::int64_t>(row) * down[e] - least[e];
            // at + x * across[e] >= 0
            if (across[e] > 0) {
                lo = std::max(lo, floorDiv(-at + across[e] - 1, across[e]));
            } else if (across[e] < 0) {
                hi = std::min(hi, floorDiv(at, -across[e]));
            } else if (at < 0) {
                hi = -1;
            }
        }
        if (lo <= hi) {
            spans_.push_back({box.y + row, box.x + static_cast<int>(lo), box.x + static_cast<int>(hi)});
        }
    }
}

void SoftFill::flush() {
    if (spans_.empty()) return;
    if (colour_.a == 255) {
        flushOpaque();
    } else {
        holdSeeThrough();
    }
    spans_.clear();
}

// One colour written over: what is covered twice is the same as once, so each row's runs
// are joined, and rows with the same run one above the other make one rectangle.
void SoftFill::flushOpaque() {
    rects_.clear();
    if (++stamp_ == 0) {
        // Once in four billion shapes: no row may keep a stamp from the last time round.
        std::fill(rowStamp_.begin(), rowStamp_.end(), 0);
        stamp_ = 1;
    }
    int top = spans_.front().y, bottom = top;
    for (const Span& s : spans_) {
        const auto y = static_cast<std::size_t>(s.y);
        if (rowStamp_[y] != stamp_) {
            rowStamp_[y] = stamp_;
            rowLo_[y] = s.x0;
            rowHi_[y] = s.x1;
            top = std::min(top, s.y);
            bottom = std::max(bottom, s.y);
        } else if (s.x0 <= rowHi_[y] + 1 && s.x1 >= rowLo_[y] - 1) {
            rowLo_[y] = std::min(rowLo_[y], s.x0);
            rowHi_[y] = std::max(rowHi_[y], s.x1);
        } else {
            rects_.push_back({static_cast<float>(rowLo_[y]), static_cast<float>(s.y),
                              static_cast<float>(rowHi_[y] - rowLo_[y] + 1), 1.0f});
            rowLo_[y] = s.x0;
            rowHi_[y] = s.x1;
        }
    }
    for (int y = top; y <= bottom;) {
        const auto row = static_cast<std::size_t>(y);
        if (rowStamp_[row] != stamp_) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end <= bottom && rowStamp_[static_cast<std::size_t>(end)] == stamp_ &&
               rowLo_[static_cast<std::size_t>(end)] == rowLo_[row] &&
               rowHi_[static_cast<std::size_t>(end)] == rowHi_[row])
            ++end;
        rects_.push_back({static_cast<float>(rowLo_[row]), static_cast<float>(y),
                          static_cast<float>(rowHi_[row] - rowLo_[row] + 1), static_cast<float>(end - y)});
        y = end;
    }
    if (!held_.empty()) {
        for (const SDL_FRect& r : rects_) {
            subtract(
                {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)});
        }
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawColor(renderer_, colour_.r, colour_.g, colour_.b, colour_.a);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

// The shape's runs in row order, joined where they touch. Where two of its triangles
// cover the same pixel the renderer blends it twice: such a shape is blended at once, in
// its own order.
void SoftFill::holdSeeThrough() {
    split_.resize(spans_.size());
    inRowOrder(spans_, split_);
    for (std::size_t i = 1; i < split_.size(); ++i) {
        if (split_[i].y == split_[i - 1].y && split_[i].x0 <= split_[i - 1].x1) {
            blendInOrder(spans_, colour_);
            return;
        }
    }
    held_.clear();
    for (const Span& s : split_) {
        if (!held_.empty() && held_.back().y == s.y && held_.back().x1 + 1 == s.x0) {
            held_.back().x1 = s.x1;
        } else {
            held_.push_back(s);
        }
    }
    heldColour_ = colour_;
}

// Runs by row, then from the left: a counting sort over the rows (a shape has a run or
// three a row, so within a row a few steps of insertion).
void SoftFill::inRowOrder(const std::vector<Span>& from, std::vector<Span>& to) {
    int top = from.front().y, bottom = top;
    for (const Span& s : from) {
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    const auto rows = static_cast<std::size_t>(bottom - top + 2);
    if (rowStart_.size() < rows) rowStart_.resize(rows);
    std::fill(rowStart_.begin(), rowStart_.begin() + static_cast<std::ptrdiff_t>(rows), 0);
    for (const Span& s : from) ++rowStart_[static_cast<std::size_t>(s.y - top) + 1];
    for (std::size_t i = 1; i < rows; ++i) rowStart_[i] += rowStart_[i - 1];
    rowNext_.assign(rowStart_.begin(), rowStart_.begin() + static_cast<std::ptrdiff_t>(rows));
    for (const Span& s : from) {
        const auto row = static_cast<std::size_t>(s.y - top);
        auto at = static_cast<std::size_t>(rowNext_[row]++);
        const auto first = static_cast<std::size_t>(rowStart_[row]);
        while (at > first && to[at - 1].x0 > s.x0) {
            to[at] = to[at - 1];
            --at;
        }
        to[at] = s;
    }
}

void SoftFill::subtract(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    const int a = r.x, b = r.x + r.w - 1;
    std::size_t added = 0;
    auto it = std::lower_bound(held_.begin(), held_.end(), r.y, [](const Span& s, int y) { return s.y < y; });
    for (; it != held_.end() && it->y < r.y + r.h; ++it) {
        Span& s = *it;
        if (s.x0 > s.x1 || s.x1 < a || s.x0 > b) continue;
        if (s.x0 >= a && s.x1 <= b) {
            s.x0 = 1;
            s.x1 = 0;
        } else if (s.x0 < a && s.x1 > b) {
            split_.push_back({s.y, b + 1, s.x1});
            s.x1 = a - 1;
            ++added;
        } else if (s.x0 < a) {
            s.x1 = a - 1;
        } else {
            s.x0 = b + 1;
        }
    }
    if (added > 0) {
        // The right-hand pieces of runs cut in two.
        held_.insert(held_.end(), split_.end() - static_cast<std::ptrdiff_t>(added), split_.end());
        split_.resize(split_.size() - added);
        order_.resize(held_.size());
        inRowOrder(held_, order_);
        held_.swap(order_);
    }
}

void SoftFill::covering(const SDL_FRect& rect) {
    if (held_.empty()) return;
    // As the renderer fills it: corner and size each cut to whole pixels, at least one.
    SDL_Rect r{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
               std::max(static_cast<int>(rect.h), 1)};
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect bounds{0, 0, width, height};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        bounds = intersect(c, bounds);
    }
    split_.clear();
    subtract(intersect(r, bounds));
}

void SoftFill::settle() {
    if (held_.empty()) return;
    held_.erase(std::remove_if(held_.begin(), held_.end(), [](const Span& s) { return s.x0 > s.x1; }),
                held_.end());
    if (!held_.empty()) {
        // The runs were cut to the clip of their time; the one set since has no say.
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        if (clipped) {
            SDL_RenderGetClipRect(renderer_, &clip);
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        blendRuns(held_, heldColour_);
        if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    }
    held_.clear();
}

bool SoftFill::lock(const SDL_Rect& area, void*& pixels, int& pitch) {
    if (SDL_LockTexture(scratch_, &area, &pixels, &pitch) != 0) return false;
    for (int y = 0; y < area.h; ++y)
        std::memset(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, 0,
                    static_cast<std::size_t>(area.w) * 4);
    return true;
}

namespace {

std::uint32_t scratchPixel(SDL_Color c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

std::uint32_t* rowAt(void* pixels, int pitch, int row, int column) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(pixels) +
                                            static_cast<std::ptrdiff_t>(row) * pitch) +
           column;
}

}  // namespace

// Disjoint runs in row order, written into the scratch texture and blended in bands of
// rows whose box is not mostly empty (a shadow's thin edges are two or three bands).
void SoftFill::blendRuns(const std::vector<Span>& runs, SDL_Color colour) {
    const std::uint32_t pixel = scratchPixel(colour);
    std::size_t first = 0;
    while (first < runs.size()) {
        int x0 = runs[first].x0, x1 = runs[first].x1;
        const int y0 = runs[first].y;
        long covered = x1 - x0 + 1;
        std::size_t end = first + 1;
        for (; end < runs.size(); ++end) {
            const Span& s = runs[end];
            if (s.y > runs[end - 1].y + 1) break;
            const int nx0 = std::min(x0, s.x0), nx1 = std::max(x1, s.x1);
            const long area = static_cast<long>(nx1 - nx0 + 1) * (s.y - y0 + 1);
            const long more = covered + (s.x1 - s.x0 + 1);
            if (area > 2 * more + 64) break;
            x0 = nx0;
            x1 = nx1;
            covered = more;
        }
        const SDL_Rect area{0, 0, x1 - x0 + 1, runs[end - 1].y - y0 + 1};
        void* pixels = nullptr;
        int pitch = 0;
        if (!lock(area, pixels, pitch)) return;
        for (std::size_t i = first; i < end; ++i) {
            std::uint32_t* row = rowAt(pixels, pitch, runs[i].y - y0, runs[i].x0 - x0);
            std::fill(row, row + (runs[i].x1 - runs[i].x0 + 1), pixel);
        }
        SDL_UnlockTexture(scratch_);
        const SDL_Rect to{x0, y0, area.w, area.h};
        SDL_RenderCopy(renderer_, scratch_, &area, &to);
        first = end;
    }
}

// Runs that may overlap, blended in their order: when a pixel comes up a second time, what
// is written so far is blended first and the scratch started anew, as the renderer
// blends each triangle on its own.
void SoftFill::blendInOrder(const std::vector<Span>& spans, SDL_Color colour) {
    int x0 = spans.front().x0, x1 = spans.front().x1, y0 = spans.front().y, y1 = y0;
    for (const Span& s : spans) {
        x0 = std::min(x0, s.x0);
        x1 = std::max(x1, s.x1);
        y0 = std::min(y0, s.y);
        y1 = std::max(y1, s.y);
    }
    const SDL_Rect area{0, 0, x1 - x0 + 1, y1 - y0 + 1};
    const SDL_Rect to{x0, y0, area.w, area.h};
    const std::uint32_t pixel = scratchPixel(colour);
    void* pixels = nullptr;
    int pitch = 0;
    auto blend = [&] {
        SDL_UnlockTexture(scratch_);
        SDL_RenderCopy(renderer_, scratch_, &area, &to);
    };
    if (!lock(area, pixels, pitch)) return;
    for (const Span& s : spans) {
        std::uint32_t* row = rowAt(pixels, pitch, s.y - y0, s.x0 - x0);
        const int n = s.x1 - s.x0 + 1;
        bool covered = false;
        for (int i = 0; i < n && !covered; ++i) covered = row[i] != 0;
        if (covered) {
            blend();
            if (!lock(area, pixels, pitch)) return;
            row = rowAt(pixels, pitch, s.y - y0, s.x0 - x0);
        }
        std::fill(row, row + n, pixel);
    }
    blend();
}

}  // namespace window
