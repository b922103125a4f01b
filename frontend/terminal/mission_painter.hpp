// The terminal's picture of the kit's mission view (view::KitMission): the battlefield
// around the player (world_painter.hpp) under the widgets, the status strip over it with
// the legend when it is opened (hud_painter.hpp), and the pictures the view claims from
// the scene: the minimap filled with the map of the yard, the move keys where a phone has
// its stick. It reads the mission view and the kit and changes nothing they show.
#pragma once

#include <cstdint>

#include "engine/engine.hpp"
#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/terminal/hud_painter.hpp"
#include "frontend/terminal/world_painter.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/ui.hpp"

namespace terminal {

class MissionPainter {
public:
    // The world into `area`, before the widgets are drawn over it.
    void draw(const view::Ui& ui, view::KitMission& mission, CellRect area, Glyphs glyphs, bool colors,
              CellBuffer& out);
    // A claimed element, once the widgets are painted.
    void drawClaimed(const engine::Engine& engine, view::KitMission& mission, const Element& element,
                     Glyphs glyphs, bool colors, CellBuffer& out) const;

private:
    static WorldLook look(const engine::Engine& engine, const view::KitMission& mission, Glyphs glyphs,
                          bool colors);
    static void drawMoveHint(const view::KitMission& mission, CellRect rect, CellBuffer& out);

    MissionHud hud_;
    std::uint64_t factsRead_ = 0;  // the Ui's facts version the strip has taken
};

}  // namespace terminal
