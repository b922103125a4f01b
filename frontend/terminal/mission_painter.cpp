#include "frontend/terminal/mission_painter.hpp"

#include <algorithm>
#include <string_view>

namespace terminal {

WorldLook MissionPainter::look(const engine::Engine& engine, const view::KitMission& mission, Glyphs glyphs,
                               bool colors) {
    WorldLook look;
    static_cast<view::AimLook&>(look) = mission.aimLook(engine);
    look.glyphs = glyphs;
    look.colors = colors;
    look.now = engine.time().time;
    return look;
}

void MissionPainter::draw(const view::Ui& ui, view::KitMission& mission, CellRect area, Glyphs glyphs,
                          bool colors, CellBuffer& out) {
    const engine::Engine& engine = *ui.engine();
    mission.place(engine, area);
    kit::Arena* a = mission.arena(engine);
    kit::PlayerCharacter* p = a ? a->player() : nullptr;
    if (!p) return;
    const WorldLook world = look(engine, mission, glyphs, colors);
    paintWorld(*a, mission.camera(), world, out);
    if (!mission.statusStrip()) return;
    const double now = engine.time().time;
    // The frame's facts once, however often the frame is painted.
    static const std::vector<kit::Fact> kNone;
    const bool fresh = ui.factsVersion() != factsRead_;
    factsRead_ = ui.factsVersion();
    hud_.update(fresh ? ui.facts() : kNone);
    hud_.setThrowTooClose(world.throwTooClose);
    hud_.setLegendKey(mission.legendKey());
    hud_.read(ui.scene(), ui.claimed());
    hud_.paint(*p, MissionHud::strip(area), glyphs, colors, now, out);
    if (mission.legendShown()) MissionHud::paintLegend(MissionHud::world(area), glyphs, colors, out);
}

void MissionPainter::drawClaimed(const engine::Engine& engine, view::KitMission& mission,
                                 const Element& element, Glyphs glyphs, bool colors, CellBuffer& out) const {
    if (element.roles.has(engine::Role::Stick)) {
        drawMoveHint(mission, element.rect, out);
        return;
    }
    if (!element.roles.has(engine::Role::Minimap)) return;
    if (kit::Arena* a = mission.arena(engine))
        paintMap(*a, element.rect, look(engine, mission, glyphs, colors), out);
}

// The move keys over "move", in the middle of where the stick would be, each line with a
// blank on either side so the world under it does not run into the letters. Key names are
// ASCII (bindings.hpp), so a character is a column.
void MissionPainter::drawMoveHint(const view::KitMission& mission, CellRect rect, CellBuffer& out) {
    const std::string& keys = mission.moveKeys();
    const std::string_view lines[] = {keys, "move"};
    const int count = rect.height >= 2 ? 2 : 1;
    const int top = rect.y + (rect.height - count) / 2;
    const Style style{Ink::Default, attr::kDim};
    for (int i = 0; i < count; ++i) {
        const std::string_view text = count == 1 ? std::string_view(keys) : lines[i];
        const int width = std::min(static_cast<int>(text.size()), std::max(0, rect.width - 2));
        const int x = rect.x + (rect.width - width) / 2;
        out.fill({x - 1, top + i, width + 2, 1}, U' ', Style{});
        for (int c = 0; c < width; ++c) out.put(x + c, top + i, static_cast<char32_t>(text[c]), style);
    }
}

}  // namespace terminal
