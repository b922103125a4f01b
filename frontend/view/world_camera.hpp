// Where the ground of a mission lands on the terminal: a top-down view, north (+Z) up and
// east (+X) right, a world point at the centre cell of an area, and a scale in metres per
// column. A terminal cell is about twice as tall as it is wide, so a row covers twice the
// metres of a column and a circle on the ground stays round on the screen.
//
// The scale follows the terminal's height: a view always shows about kViewMetres of
// ground from top to bottom (a soldier's rifle reaches 30 m, so the player sees who shoots
// at them at 80 x 24), but never finer than kFinestMetres a column, so a large terminal
// shows more ground rather than giant soldiers.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.hpp"
#include "frontend/view/units.hpp"

namespace view {

struct WorldCamera {
    static constexpr float kViewMetres = 56.0f;
    static constexpr float kFinestMetres = 0.5f;
    static constexpr float kCoarsestMetres = 1.25f;

    CellRect area;
    engine::Vector3 centre = engine::kVectorZero;
    float metresPerColumn = 1.0f;

    [[nodiscard]] static float scaleFor(int rows) {
        const float fit = kViewMetres / (2.0f * static_cast<float>(std::max(1, rows)));
        return std::clamp(fit, kFinestMetres, kCoarsestMetres);
    }
    [[nodiscard]] static WorldCamera following(CellRect area, engine::Vector3 centre) {
        return {area, centre, scaleFor(area.height)};
    }

    [[nodiscard]] float metresPerRow() const { return 2.0f * metresPerColumn; }
    [[nodiscard]] int centreX() const { return area.x + area.width / 2; }
    [[nodiscard]] int centreY() const { return area.y + area.height / 2; }

    // The cell a ground point falls in (it may lie outside the area).
    [[nodiscard]] int column(float worldX) const {
        return centreX() + static_cast<int>(std::floor((worldX - centre.x) / metresPerColumn + 0.5f));
    }
    [[nodiscard]] int row(float worldZ) const {
        return centreY() - static_cast<int>(std::floor((worldZ - centre.z) / metresPerRow() + 0.5f));
    }
    // The ground point at the middle of a cell.
    [[nodiscard]] engine::Vector3 ground(int x, int y) const {
        return {centre.x + static_cast<float>(x - centreX()) * metresPerColumn, 0.0f,
                centre.z - static_cast<float>(y - centreY()) * metresPerRow()};
    }
};

}  // namespace view
