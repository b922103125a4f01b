/*
 * Finds walking routes over a flat grid of blocked and free cells. build() must run first: it
 * sizes the grid and marks the cells too close to a wall. findPath() then runs an A* search over
 * the cells and straightens the result, while markReachable() floods the free cells from a point
 * for later reachable() queries. Searches share the per-cell arrays and scratch lists of the grid,
 * so two of them must not run on one grid at the same time.
 */
#include "kit/navigation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kit {

namespace {

// Beyond this many cells the grid gets coarser instead of larger.
constexpr long kMaxCells = 1'000'000;
// Step costs in whole numbers, 14 standing for 10 times the square root of 2, so costs add up
// exactly without rounding.
constexpr int kStraight = 10;
constexpr int kDiagonal = 14;
// How far ahead path shortening looks for a straight walk.
constexpr int kShortcutLookahead = 24;

}  // namespace

namespace {

// A min-heap on f through the standard heap functions, which keep the largest on top.
struct OpenOrder {
    template <class O>
    bool operator()(const O& a, const O& b) const {
        // True when a should come out later. Equal f goes by the lower serial, the entry pushed
        // first, so ties resolve the same way in every run.
        return a.f != b.f ? a.f > b.f : a.serial > b.serial;
    }
};

}  // namespace

void NavGrid::build(const std::vector<OrientedBox>& walls, const engine::Bounds& area, float cellSize,
                    float clearance) {
    const Vector3 lo = area.min();
    const Vector3 hi = area.max();
    cell_ = std::max(0.25f, cellSize);
    for (;;) {
        width_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
        depth_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cell_)));
        // A 2000 by 2000 area at cell size 1 would need 4,000,000 cells; one doubling to 2 gives
        // 1000 by 1000, which just fits.
        if (static_cast<long>(width_) * depth_ <= kMaxCells) break;
        cell_ *= 2.0f;
    }
    originX_ = lo.x;
    originZ_ = lo.z;
    const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    blocked_.assign(cells, 0);
    // Old marks belong to the old grid, so reachable() answers false until markReachable() runs
    // again.
    reached_.clear();
    cost_.assign(cells, 0);
    parent_.assign(cells, -1);
    visited_.assign(cells, 0);
    closed_.assign(cells, 0);
    // The marks are all 0 here and findPath raises the stamp before using it, so every cell starts
    // out unvisited.
    stamp_ = 0;
    for (const OrientedBox& wall : walls) {
        const engine::Bounds b = wall.bounds();
        // The wall's bounds, widened by the clearance, limit which cells are tested; the circle
        // test below decides. A wall wholly outside the grid yields an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor((b.min().x - clearance - originX_) / cell_)));
        const int x1 =
            std::min(width_ - 1, static_cast<int>(std::floor((b.max().x + clearance - originX_) / cell_)));
        const int z0 = std::max(0, static_cast<int>(std::floor((b.min().z - clearance - originZ_) / cell_)));
        const int z1 =
            std::min(depth_ - 1, static_cast<int>(std::floor((b.max().z + clearance - originZ_) / cell_)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const int i = z * width_ + x;
                if (!blocked_[static_cast<std::size_t>(i)] && wall.overlapsCircle(cellCenter(i), clearance)) {
                    blocked_[static_cast<std::size_t>(i)] = 1;
                }
            }
        }
    }
}

// Clamps to the grid, so a point outside maps to an edge cell and the index is always valid. Use
// cellAt() where being outside matters.
int NavGrid::cellIndex(Vector3 p) const {
    const int x = std::clamp(static_cast<int>(std::floor((p.x - originX_) / cell_)), 0, width_ - 1);
    const int z = std::clamp(static_cast<int>(std::floor((p.z - originZ_) / cell_)), 0, depth_ - 1);
    return z * width_ + x;
}

int NavGrid::cellAt(Vector3 p) const {
    const float fx = std::floor((p.x - originX_) / cell_);
    const float fz = std::floor((p.z - originZ_) / cell_);
    // Compared as floats first: a point far off (or NaN) must not reach the int cast.
    if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(width_) && fz < static_cast<float>(depth_)))
        return -1;
    return static_cast<int>(fz) * width_ + static_cast<int>(fx);
}

Vector3 NavGrid::cellCenter(int index) const {
    const int x = index % width_;
    const int z = index / width_;
    // With origin -10 and cell size 0.5, column 3 has its centre at -10 + 3.5 * 0.5 = -8.25.
    return {originX_ + (static_cast<float>(x) + 0.5f) * cell_, 0.0f,
            originZ_ + (static_cast<float>(z) + 0.5f) * cell_};
}

bool NavGrid::blockedCell(int x, int z) const {
    // Outside counts as blocked, so callers can pass neighbours of edge cells unchecked.
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return true;
    return blocked_[static_cast<std::size_t>(z * width_ + x)] != 0;
}

bool NavGrid::clearPath(Vector3 a, Vector3 b) const {
    if (!built()) return true;
    const int first = cellIndex(a);
    const int last = cellIndex(b);
    const float dist = flatDistance(a, b);
    // Samples lie at most half a cell apart: 3 m at cell size 0.5 gives 12 parts and 11 inner
    // samples. Coinciding points give none and count as clear.
    const int samples = static_cast<int>(std::ceil(dist / (cell_ * 0.5f)));
    for (int i = 1; i < samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const int c = cellIndex(a + (b - a) * t);
        // The two end cells are exempt, so a walk may begin or end inside a wall's clearance.
        if (c != first && c != last && blocked_[static_cast<std::size_t>(c)]) return false;
    }
    return true;
}

// Searches square rings outward and returns the first free cell in scan order, which need not be
// the closest one on its ring. The starting cell itself is not tested; -1 means no free cell
// within maxRing.
int NavGrid::nearestFree(int index, int maxRing) const {
    const int cx = index % width_;
    const int cz = index / width_;
    for (int ring = 1; ring <= maxRing; ++ring) {
        for (int dz = -ring; dz <= ring; ++dz) {
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::abs(dx) != ring && std::abs(dz) != ring) continue;
                if (!blockedCell(cx + dx, cz + dz)) return (cz + dz) * width_ + (cx + dx);
            }
        }
    }
    return -1;
}

// On failure the path is left empty. A blocked start is accepted, so someone standing too close to
// a wall can still walk out, but a blocked goal moves to a free cell within 6 rings.
bool NavGrid::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& path, int maxExpansions,
                       const std::function<bool(Vector3, Vector3)>& straight) {
    path.clear();
    if (!built()) {
        path.push_back(flat(to));
        return true;
    }
    const int start = cellIndex(from);
    int goal = cellIndex(to);
    bool goalMoved = false;
    if (blocked_[static_cast<std::size_t>(goal)]) {
        goal = nearestFree(goal, 6);
        if (goal < 0) return false;
        goalMoved = true;
    }
    // A cell's mark counts only when it equals the current stamp, which spares clearing both
    // arrays for each search.
    if (++stamp_ == 0) {  // the stamps wrapped: start the marks afresh
        std::fill(visited_.begin(), visited_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        stamp_ = 1;
    }
    const int gx = goal % width_;
    const int gz = goal / width_;
    auto heuristic = [&](int index) {
        const int dx = std::abs(index % width_ - gx);
        const int dz = std::abs(index / width_ - gz);
        // The cost on an empty grid: 5 cells across and 2 along give 10 * 5 + 4 * 2 = 58. It never
        // exceeds the real cost, so a closed cell already has its cheapest route.
        return kStraight * std::max(dx, dz) + (kDiagonal - kStraight) * std::min(dx, dz);
    };
    std::uint32_t serial = 0;
    open_.clear();
    auto& startCost = cost_[static_cast<std::size_t>(start)];
    startCost = 0;
    visited_[static_cast<std::size_t>(start)] = stamp_;
    parent_[static_cast<std::size_t>(start)] = -1;
    open_.push_back({heuristic(start), serial++, start});
    int expansions = 0;
    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), OpenOrder{});
        const Open top = open_.back();
        open_.pop_back();
        const auto at = static_cast<std::size_t>(top.cell);
        // A cell is pushed again when a cheaper way to it turns up; the older entries surface here
        // and are dropped.
        if (closed_[at] == stamp_) continue;
        closed_[at] = stamp_;
        if (top.cell == goal) {
            found = true;
            break;
        }
        // Comes after the goal test, so a goal popped once the budget is used up still counts as
        // found.
        if (++expansions > maxExpansions) break;
        const int x = top.cell % width_;
        const int z = top.cell / width_;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int nx = x + dx;
                const int nz = z + dz;
                if (blockedCell(nx, nz)) continue;
                // No cutting corners: a diagonal step needs both sides free.
                if (dx != 0 && dz != 0 && (blockedCell(x + dx, z) || blockedCell(x, z + dz))) continue;
                const int next = nz * width_ + nx;
                const auto n = static_cast<std::size_t>(next);
                if (closed_[n] == stamp_) continue;
                const int g = cost_[at] + (dx != 0 && dz != 0 ? kDiagonal : kStraight);
                if (visited_[n] == stamp_ && cost_[n] <= g) continue;
                visited_[n] = stamp_;
                cost_[n] = g;
                parent_[n] = top.cell;
                open_.push_back({g + heuristic(next), serial++, next});
                std::push_heap(open_.begin(), open_.end(), OpenOrder{});
            }
        }
    }
    if (!found) return false;

    raw_.clear();
    // Follows the parents back from the goal and leaves out the start cell, so the list is empty
    // when both share a cell.
    for (int c = goal; c != start && c >= 0; c = parent_[static_cast<std::size_t>(c)])
        raw_.push_back(cellCenter(c));
    std::reverse(raw_.begin(), raw_.end());
    if (raw_.empty()) raw_.push_back(cellCenter(goal));
    // Ends on the exact target instead of its cell centre. A moved goal keeps the centre, since
    // the target itself lies in a blocked cell.
    if (!goalMoved) raw_.back() = flat(to);

    // Shorten: from each anchor, walk straight to the farthest point in sight.
    Vector3 anchor = flat(from);
    std::size_t i = 0;
    while (i < raw_.size()) {
        std::size_t best = i;
        // From point 0 of 30 the scan begins at point 24 and works back. If none is in sight, the
        // next point is taken untested, so the loop always advances.
        const std::size_t limit = std::min(raw_.size() - 1, i + kShortcutLookahead);
        for (std::size_t j = limit; j > i; --j) {
            if (straight ? straight(anchor, raw_[j]) : clearPath(anchor, raw_[j])) {
                best = j;
                break;
            }
        }
        path.push_back(raw_[best]);
        anchor = raw_[best];
        i = best + 1;
    }
    return true;
}

void NavGrid::markReachable(Vector3 from) {
    reached_.assign(blocked_.size(), 0);
    const int start = cellAt(from);
    // Unlike findPath, a start outside the grid or in a blocked cell is not adjusted: nothing is
    // reachable then.
    if (start < 0 || blocked_[static_cast<std::size_t>(start)]) return;
    // A diagonal step needs both sides free, as in findPath, so the four straight
    // neighbours reach every cell it can.
    std::vector<int> open{start};
    reached_[static_cast<std::size_t>(start)] = 1;
    while (!open.empty()) {
        const int cell = open.back();
        open.pop_back();
        const int x = cell % width_, z = cell / width_;
        const std::array<std::pair<int, int>, 4> next{{{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}}};
        for (const auto& [nx, nz] : next) {
            if (blockedCell(nx, nz)) continue;
            const auto i = static_cast<std::size_t>(nz * width_ + nx);
            if (reached_[i]) continue;
            // Marked when pushed, not when popped, so no cell enters the list twice.
            reached_[i] = 1;
            open.push_back(static_cast<int>(i));
        }
    }
}

bool NavGrid::reachable(Vector3 p) const {
    const int cell = cellAt(p);
    // The size check covers a grid whose reachable cells have not been marked yet.
    return cell >= 0 && static_cast<std::size_t>(cell) < reached_.size() &&
           reached_[static_cast<std::size_t>(cell)] != 0;
}

}  // namespace kit
