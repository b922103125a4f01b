// Draws the kit's battlefield (kit/arena.hpp) into a cell buffer: the top-down view that
// follows the player, and the small whole-yard map. It reads the arena's plain accessors
// and changes nothing, so what is drawn can be checked as text like any other picture.
//
// What each thing looks like (Unicode / ASCII). Colour only repeats what the glyph says:
//   player                  @        bold; dim once dead
//   soldier                 s  S     lower case on patrol, upper case once it has noticed
//   zombie                  z  Z     the player (chasing, attacking or searching)
//   dead body               x        dim, until the kit removes it
//   the enemy under aim     its glyph in reverse video
//   wall                    █  #
//   low wall                ▒  =     bullets and sight lines pass over it
//   vehicle                 ▓  %
//   grenade                 ◆  Q
//   blast                   *        for a moment, over its radius
//   player's bullet         •  *
//   enemy's bullet          ◦  o
//   grenade's landing       ◎  O     dim, with its blast's edge in dim :, while a grenade
//                                    can be thrown and there is an aim (the kit's own plan)
//   crosshair               +        the HUD crosshair's peaceful look, at the aim point
//                           X        its enemy look; nothing while the HUD hides it
//   open ground             ·  .     dim, every 4 m, so the ground is seen to move
// The numbers (health, bullets, the drawn weapon) are the status strip's, above the world
// (hud_painter.hpp).
#pragma once

#include "engine/math.hpp"
#include "frontend/terminal/cell_buffer.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/world_camera.hpp"

namespace kit {
class Arena;
class Combatant;
}  // namespace kit

namespace terminal {

using view::CrosshairLook;
using view::WorldCamera;

// The aim as the mission view has it (the enemy under it drawn highlighted; a grenade's
// landing under everything else, so it never hides an enemy or a wall), and how to draw.
struct WorldLook : view::AimLook {
    Glyphs glyphs = Glyphs::Unicode;
    bool colors = true;
    // Scaled seconds since the start (engine::Time::time), for blasts.
    double now = 0;
};

inline constexpr double kBlastShownSeconds = 0.6;
inline constexpr float kGroundDotMetres = 4.0f;

void paintWorld(kit::Arena& arena, const WorldCamera& camera, const WorldLook& look, CellBuffer& out);
// The whole yard fitted into `rect` (a frame titled "Map", when there is room for one),
// with the walls, the living enemies, the vehicles and the player.
void paintMap(kit::Arena& arena, CellRect rect, const WorldLook& look, CellBuffer& out);

}  // namespace terminal
