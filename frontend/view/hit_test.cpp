/*
 * Answers hits from a grid that holds one owner per point. reset clears it, each claim overwrites
 * what earlier claims left, and settle then counts the points each element kept, so reachable is
 * false for every element between reset and settle.
 */
#include "frontend/view/hit_test.hpp"

#include <algorithm>

#include "frontend/view/scene_view.hpp"

namespace view {

CellRect HitTest::sliderTrack(const Element& slider) const { return slider.rect; }

void HitMap::reset(int width, int height, int elements) {
    width_ = width;
    height_ = height;
    owners_.assign(static_cast<std::size_t>(std::max(0, width * height)), kNone);
    owned_.assign(static_cast<std::size_t>(std::max(0, elements)), 0);
}

// Clipped to the grid: a rectangle from x -2 to right() 5 fills columns 0 to 4, and one wholly to
// the left fills none.
void HitMap::claim(CellRect rect, int owner) {
    const int x0 = std::max(0, rect.x), x1 = std::min(width_, rect.right());
    const int y0 = std::max(0, rect.y), y1 = std::min(height_, rect.bottom());
    for (int y = y0; y < y1; ++y) {
        std::fill_n(owners_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0, std::max(0, x1 - x0),
                    owner);
    }
}

int HitMap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kNone;
    return owners_[static_cast<std::size_t>(y * width_ + x)];
}

bool HitMap::reachable(int element) const {
    return element >= 0 && static_cast<std::size_t>(element) < owned_.size() &&
           owned_[static_cast<std::size_t>(element)] > 0;
}

void HitMap::settle() {
    std::fill(owned_.begin(), owned_.end(), 0);
    for (int owner : owners_) {
        if (owner >= 0 && static_cast<std::size_t>(owner) < owned_.size())
            ++owned_[static_cast<std::size_t>(owner)];
    }
}

// Skipped elements and texts claim nothing, so they hide nothing beneath them and also come out as
// not reachable.
void HitMap::fill(const SceneView& scene, int width, int height, const std::uint8_t* skipped) {
    reset(width, height, scene.size());
    for (int i = 0; i < scene.size(); ++i) {
        if (skipped && skipped[i]) continue;
        if (scene[i].kind != ElementKind::Text) claim(scene[i].rect, i);
    }
    settle();
}

}  // namespace view
