// The walkable map of a level for the kit's characters: a grid over the ground whose
// cells are blocked where a wall's footprint, grown by an agent's radius, covers them;
// straight-walk tests and A* paths on it. The Arena owns one and rebuilds it when its
// walls change. Searches reuse their buffers, so a warmed-up search allocates only the
// path it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/colliders.hpp"
#include "kit/geometry.hpp"

namespace kit {

// The grid the arena builds for its soldiers, and the one a level's plan is checked on:
// one cell size and one clearance, so what the check calls walkable the soldiers can walk.
inline constexpr float kNavCellSize = 0.5f;
// How far from a wall a walking character's centre stays.
inline constexpr float kNavClearance = 0.4f;

class NavGrid {
public:
    // Rasterises the walls over `area` (its X/Z extent) in square cells.
    void build(const std::vector<OrientedBox>& walls, const engine::Bounds& area, float cellSize,
               float clearance);

    [[nodiscard]] bool built() const { return width_ > 0; }
    [[nodiscard]] float cellSize() const { return cell_; }
    // Whether an agent can walk straight from a to b: every cell the segment crosses is
    // free, except the cells a and b stand in (an agent may touch a wall).
    [[nodiscard]] bool clearPath(Vector3 a, Vector3 b) const;
    // A walkable path from `from` to `to` as ground points, shortened where straight walks
    // allow; the last point is `to`, or the free cell nearest it when `to` is blocked.
    // False (and an empty path) when there is none within `maxExpansions` cells searched.
    // `straight` judges the shortcuts; without it, clearPath does.
    bool findPath(Vector3 from, Vector3 to, std::vector<Vector3>& path, int maxExpansions = 20000,
                  const std::function<bool(Vector3, Vector3)>& straight = {});

    // Marks the cells an agent can walk to from `from` by findPath's steps, for
    // reachable(); nothing when `from` is off the grid or in a blocked cell.
    void markReachable(Vector3 from);
    // Whether `p` is on the grid in a cell the last markReachable reached.
    [[nodiscard]] bool reachable(Vector3 p) const;

private:
    struct Open {
        int f;
        std::uint32_t serial;  // ties go to the older entry, so searches are reproducible
        int cell;
    };

    [[nodiscard]] int cellIndex(Vector3 p) const;
    // The cell of `p`, or -1 off the grid.
    [[nodiscard]] int cellAt(Vector3 p) const;
    [[nodiscard]] Vector3 cellCenter(int index) const;
    [[nodiscard]] bool blockedCell(int x, int z) const;
    [[nodiscard]] int nearestFree(int index, int maxRing) const;

    float originX_ = 0, originZ_ = 0, cell_ = 1;
    int width_ = 0, depth_ = 0;
    std::vector<std::uint8_t> blocked_;
    std::vector<std::uint8_t> reached_;

    std::vector<int> cost_, parent_;
    std::vector<std::uint32_t> visited_;  // search stamp: the cell's cost_ belongs to this search
    std::vector<std::uint32_t> closed_;
    std::uint32_t stamp_ = 0;
    std::vector<Open> open_;
    std::vector<Vector3> raw_;
};

}  // namespace kit
