// Moving the keyboard focus between the widgets a player can see and use: in drawing
// order (Tab, Shift-Tab), or to the nearest widget in a direction (the arrows), as on a
// television remote. A widget that is disabled, or hidden under something drawn after it,
// is skipped.
#pragma once

#include "frontend/view/painter.hpp"
#include "frontend/view/scene_view.hpp"

namespace view {

enum class Direction { Up, Down, Left, Right };

[[nodiscard]] bool focusable(const SceneView& scene, const HitMap& hits, int element);
// The next focusable element after `current` (step +1) or before it (-1), wrapping round;
// the first (or last) when current is -1; -1 when there is none.
[[nodiscard]] int stepFocus(const SceneView& scene, const HitMap& hits, int current, int step);
// The nearest focusable element whose centre lies in the direction; `current` when none.
[[nodiscard]] int moveFocus(const SceneView& scene, const HitMap& hits, int current, Direction direction);

}  // namespace view
