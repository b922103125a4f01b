// A player at the window in a mission, for the tests that win with SDL events alone. Once
// a frame it chooses a target from the kit's public state (the living enemy nearest the
// player, kit/arena.hpp) and acts only through the window: the mouse moved onto the enemy
// where the window draws it, the left button held while the enemy is in sight, W A S D
// pressed along a path round the walls while nobody is. A player with a gamepad reads the
// same choice as ways for its sticks.
#pragma once

#include <cmath>
#include <vector>

#include "kit/arena.hpp"
#include "kit/player_character.hpp"
#include "frontend/window/world_view.hpp"

namespace windowtest {

struct PlayerChoice {
    bool aim = false;  // aim and fire at (gx, gy)
    float gx = 80, gy = 45;
    char walk[3] = {0, 0, 0};  // keys to press this frame
    // The same as ground ways (x east, z north, not of unit length), for a stick: where to
    // walk, and where the target stands.
    float walkX = 0, walkZ = 0;
    float aimX = 0, aimZ = 0;
};

// What to do now. `toGrid(point)`: where the window draws a ground point (its camera
// moves and steps back); `covered(gx, gy)`: a widget of the HUD is drawn there, so the
// mouse cannot point at the ground under it.
template <class Covered, class ToGrid>
PlayerChoice choose(kit::Arena& arena, std::vector<engine::Vector3>& path, Covered&& covered,
                    ToGrid&& toGrid) {
    PlayerChoice out;
    const kit::PlayerCharacter* p = arena.player();
    if (!p || !p->alive) return out;
    const engine::Vector3 at = p->position();
    const kit::Combatant* best = nullptr;
    float bestDistance = 1e9f;
    for (const kit::Combatant* c : arena.combatants()) {
        if (c->side() != kit::Side::Enemy || !c->isAlive()) continue;
        const float d = engine::distance(c->position(), at);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    if (!best) return out;
    const window::Pt g = toGrid(best->position());
    const float gx = g.x, gy = g.y;
    const bool onScreen = gx > 2 && gx < 158 && gy > 2 && gy < 88 && !covered(gx, gy);
    if (onScreen && bestDistance < 40 && arena.lineOfSight(p->eye(), best->chest())) {
        out.aim = true;
        out.gx = gx;
        out.gy = gy;
        out.aimX = best->position().x - at.x;
        out.aimZ = best->position().z - at.z;
        return out;
    }
    engine::Vector3 to = best->position();
    if (arena.findPath(at, best->position(), path) && path.size() > 1) to = path[1];
    const float dx = to.x - at.x, dz = to.z - at.z;
    out.walkX = dx;
    out.walkZ = dz;
    int n = 0;
    if (dz > 0.3f) out.walk[n++] = 'w';
    if (dz < -0.3f) out.walk[n++] = 's';
    if (dx > 0.3f) out.walk[n++] = 'd';
    if (dx < -0.3f && n < 2) out.walk[n++] = 'a';
    return out;
}

}  // namespace windowtest
