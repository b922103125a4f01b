#include "frontend/view/focus.hpp"

#include <cmath>
#include <limits>

namespace view {

namespace {

// Terminal cells are about twice as tall as wide: rows count double in distances.
constexpr double kRowWeight = 2.0;

struct Centre {
    double x, y;
};

Centre centreOf(const CellRect& r) { return {r.x + r.width / 2.0, (r.y + r.height / 2.0) * kRowWeight}; }

}  // namespace

bool focusable(const SceneView& scene, const HitMap& hits, int element) {
    if (element < 0 || element >= scene.size()) return false;
    const Element& e = scene[element];
    return e.interactive() && e.enabled && hits.reachable(element);
}

int stepFocus(const SceneView& scene, const HitMap& hits, int current, int step) {
    const int n = scene.size();
    if (n == 0) return -1;
    int i = current < 0 ? (step > 0 ? -1 : n) : current;
    for (int tried = 0; tried < n; ++tried) {
        i = ((i + step) % n + n) % n;
        if (focusable(scene, hits, i)) return i;
    }
    return focusable(scene, hits, current) ? current : -1;
}

int moveFocus(const SceneView& scene, const HitMap& hits, int current, Direction direction) {
    if (!focusable(scene, hits, current)) return stepFocus(scene, hits, -1, 1);
    const Centre from = centreOf(scene[current].rect);
    int best = current;
    double bestScore = std::numeric_limits<double>::max();
    for (int i = 0; i < scene.size(); ++i) {
        if (i == current || !focusable(scene, hits, i)) continue;
        const Centre to = centreOf(scene[i].rect);
        const double dx = to.x - from.x, dy = to.y - from.y;
        double along = 0, across = 0;
        switch (direction) {
            case Direction::Up:
                along = -dy, across = dx;
                break;
            case Direction::Down:
                along = dy, across = dx;
                break;
            case Direction::Left:
                along = -dx, across = dy;
                break;
            case Direction::Right:
                along = dx, across = dy;
                break;
        }
        if (along <= 0.5) continue;
        // Straight ahead beats nearer but off to the side.
        const double score = along + 2 * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace view
