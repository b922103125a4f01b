/*
 * Draws the arena from above into terminal cells, as a view through a given camera or as a small
 * map of the whole yard. The camera turns ground x and z into columns and rows. Shapes with a size
 * first get a span of candidate cells, cut to the clip rectangle, and then each cell's ground area
 * is tested against the shape; things without one become a single glyph. Nothing is kept between
 * calls. Later drawing goes over earlier drawing, so the order of the paint calls decides what
 * stays visible.
 */
#include "frontend/terminal/world_painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "kit/arena.hpp"
#include "kit/enemy.hpp"
#include "kit/geometry.hpp"
#include "kit/grenade.hpp"
#include "kit/player_character.hpp"
#include "kit/vehicle.hpp"
#include "kit/wall.hpp"
#include "kit/weapon.hpp"
#include "kit/zombie.hpp"

namespace terminal {

namespace {

using engine::Vector3;

// Shots fly at about this height (kit/wall.hpp): a box lower than that is cover they cross.
constexpr float kShotHeight = 1.45f;

struct Glyph {
    char32_t unicode;
    char32_t ascii;
    [[nodiscard]] char32_t in(Glyphs g) const { return g == Glyphs::Ascii ? ascii : unicode; }
};

constexpr Glyph kWall{U'\u2588', U'#'};
constexpr Glyph kLowWall{U'\u2592', U'='};
constexpr Glyph kVehicle{U'\u2593', U'%'};
constexpr Glyph kGrenade{U'\u25C6', U'Q'};
constexpr Glyph kBlast{U'*', U'*'};
constexpr Glyph kPlayerBullet{U'\u2022', U'*'};
constexpr Glyph kEnemyBullet{U'\u25E6', U'o'};
constexpr Glyph kGround{U'\u00B7', U'.'};
constexpr Glyph kLanding{U'\u25CE', U'O'};
constexpr Glyph kBlastEdge{U':', U':'};

// Without colours only the colour is dropped: bold, dim and reverse stay, so a target or a low
// wall can still be told apart.
Style ink(const WorldLook& look, Ink colour, std::uint8_t attrs = 0) {
    return {look.colors ? colour : Ink::Default, attrs};
}

// The ground rectangle a cell covers, as its centre and half sizes.
struct CellArea {
    Vector3 centre;
    float halfWidth, halfDepth;
};

CellArea cellArea(const WorldCamera& camera, int x, int y) {
    return {camera.ground(x, y), camera.metresPerColumn * 0.5f, camera.metresPerRow() * 0.5f};
}

// Whether a wall's footprint overlaps the cell: separating axes on the ground (the two
// world axes and the box's two ground axes), so a thin wall never falls between the
// centres of two cells and shows with gaps.
bool overlaps(const kit::OrientedBox& box, const CellArea& cell) {
    // Only the x and z of axes 0 and 2 count here; the box's height plays no part in which cells
    // it covers.
    const float ux = box.axis[0].x, uz = box.axis[0].z;
    const float vx = box.axis[2].x, vz = box.axis[2].z;
    const float dx = box.center.x - cell.centre.x, dz = box.center.z - cell.centre.z;
    const float axes[4][2] = {{1, 0}, {0, 1}, {ux, uz}, {vx, vz}};
    for (const auto& n : axes) {
        // How far the box extends from its centre along this axis. For an unturned box with half.x
        // 2 and a cell 0.5 wide, the x reaches are 2 and 0.25, so centres 2.2 apart overlap on
        // this axis and centres 2.25 apart do not.
        const float boxReach =
            std::abs(ux * n[0] + uz * n[1]) * box.half.x + std::abs(vx * n[0] + vz * n[1]) * box.half.z;
        const float cellReach = std::abs(n[0]) * cell.halfWidth + std::abs(n[1]) * cell.halfDepth;
        // Touching along an edge is not overlapping: a wall that ends on a cell border
        // leaves the next cell free.
        if (std::abs(dx * n[0] + dz * n[1]) >= boxReach + cellReach) return false;
    }
    return true;
}

bool circleOverlaps(Vector3 at, float radius, const CellArea& cell) {
    // The point of the cell nearest to the circle's centre. A centre inside the cell is its own
    // nearest point, at distance 0, so even a tiny circle marks one cell. Unlike the wall test,
    // just touching counts.
    const float nx = std::clamp(at.x, cell.centre.x - cell.halfWidth, cell.centre.x + cell.halfWidth);
    const float nz = std::clamp(at.z, cell.centre.z - cell.halfDepth, cell.centre.z + cell.halfDepth);
    const float dx = at.x - nx, dz = at.z - nz;
    return dx * dx + dz * dz <= radius * radius;
}

// The cells of `clip` that a ground region between two corners may touch.
struct CellSpan {
    int x0, x1, y0, y1;  // inclusive
};

// Rows run down the screen as z falls, so the largest z gives the first row. A region wholly
// outside the clip gives a first index above the last one, and the callers' loops then do nothing.
CellSpan spanOf(const WorldCamera& camera, Vector3 min, Vector3 max, const CellRect& clip) {
    return {std::max(clip.x, camera.column(min.x)), std::min(clip.right() - 1, camera.column(max.x)),
            std::max(clip.y, camera.row(max.z)), std::min(clip.bottom() - 1, camera.row(min.z))};
}

// Printable ASCII put cell by cell: the weapon line is drawn every frame and must not
// allocate.
int putAscii(CellBuffer& out, int x, int y, std::string_view text, Style style, int maxColumns) {
    // Works on bytes, not characters: each byte outside printable ASCII becomes one '?', so a
    // two-byte UTF-8 letter takes two columns. The result is the number of columns used.
    int used = 0;
    for (char c : text) {
        if (used >= maxColumns) break;
        out.put(x + used++, y, (c >= 0x20 && c < 0x7F) ? static_cast<char32_t>(c) : U'?', style);
    }
    return used;
}

template <class F>
void forEachWallBox(const kit::Arena& arena, F&& visit) {
    for (const kit::Wall* wall : arena.walls()) {
        const engine::BoxCollider* collider = wall->object().getComponent<engine::BoxCollider>();
        // A wall without its collider blocks nothing, so there is nothing to draw.
        if (!collider) continue;
        visit(kit::OrientedBox::of(*collider));
    }
}

void paintWalls(const kit::Arena& arena, const WorldCamera& camera, const WorldLook& look, CellBuffer& out,
                const CellRect& clip) {
    forEachWallBox(arena, [&](const kit::OrientedBox& box) {
        const engine::Bounds b = box.bounds();
        // The top of the box decides: a wall up to 1.2 m gets the dim low glyph, one up to 2 m the
        // solid one.
        const bool low = b.max().y < kShotHeight;
        const Glyph& g = low ? kLowWall : kWall;
        const Style s = ink(look, Ink::Default, low ? attr::kDim : 0);
        const CellSpan span = spanOf(camera, b.min(), b.max(), clip);
        for (int y = span.y0; y <= span.y1; ++y) {
            for (int x = span.x0; x <= span.x1; ++x) {
                // The bounds of a turned wall are larger than its footprint, so the cells at their
                // corners have to be tested one by one.
                if (overlaps(box, cellArea(camera, x, y))) out.put(x, y, g.in(look.glyphs), s);
            }
        }
    });
}

void paintCircle(const WorldCamera& camera, Vector3 at, float radius, char32_t glyph, Style style,
                 CellBuffer& out, const CellRect& clip) {
    const Vector3 r{radius, 0, radius};
    const CellSpan span = spanOf(camera, at - r, at + r, clip);
    for (int y = span.y0; y <= span.y1; ++y) {
        for (int x = span.x0; x <= span.x1; ++x) {
            if (circleOverlaps(at, radius, cellArea(camera, x, y))) out.put(x, y, glyph, style);
        }
    }
}

// The cells the edge of a circle runs through: touched by it, yet not wholly inside.
void paintRing(const WorldCamera& camera, Vector3 at, float radius, char32_t glyph, Style style,
               CellBuffer& out, const CellRect& clip) {
    const Vector3 r{radius, 0, radius};
    const CellSpan span = spanOf(camera, at - r, at + r, clip);
    for (int y = span.y0; y <= span.y1; ++y) {
        for (int x = span.x0; x <= span.x1; ++x) {
            const CellArea cell = cellArea(camera, x, y);
            if (!circleOverlaps(at, radius, cell)) continue;
            // Distances to the cell's farthest corner; if that corner is within the radius, the
            // whole cell is inside and stays empty. With radius 2 and half sizes 0.25 and 0.5, a
            // cell centred 1 m away along x gives 1.5625 + 0.25, below 4, and is skipped; at 1.75
            // m it gives 4 + 0.25 and is drawn.
            const float fx = std::abs(at.x - cell.centre.x) + cell.halfWidth;
            const float fz = std::abs(at.z - cell.centre.z) + cell.halfDepth;
            if (fx * fx + fz * fz > radius * radius) out.put(x, y, glyph, style);
        }
    }
}

// Puts one glyph at a ground point when its cell is inside `clip`.
void putAt(const WorldCamera& camera, Vector3 at, char32_t glyph, Style style, CellBuffer& out,
           const CellRect& clip) {
    const int x = camera.column(at.x), y = camera.row(at.z);
    if (clip.contains(x, y)) out.put(x, y, glyph, style);
}

char32_t enemyGlyph(const kit::Enemy& e) {
    // Death is tested first, so a body looks the same whatever it was. For the living, the letter
    // tells the kind and a capital tells that the enemy is in some mode other than patrol.
    if (e.dead) return U'x';
    const bool zombie = dynamic_cast<const kit::Zombie*>(&e) != nullptr;
    const bool alert = e.mode() != kit::Enemy::Mode::Patrol;
    if (zombie) return alert ? U'Z' : U'z';
    return alert ? U'S' : U's';
}

// Paints either the bodies or the living, as `bodies` says, so a caller can draw other things
// between the two or leave the bodies out.
void paintEnemies(const kit::Arena& arena, const WorldCamera& camera, const WorldLook& look, CellBuffer& out,
                  const CellRect& clip, bool bodies) {
    for (const kit::Combatant* c : arena.combatants()) {
        if (c->side() != kit::Side::Enemy) continue;
        const auto* e = dynamic_cast<const kit::Enemy*>(c);
        if (!e || e->dead != bodies) continue;
        Style s = e->dead ? ink(look, Ink::Default, attr::kDim) : ink(look, Ink::Red, attr::kBold);
        // Added to the style rather than replacing it, so the target keeps its colour and weight
        // and is still marked without colours.
        if (c == look.target) s.attrs |= attr::kReverse;
        putAt(camera, c->position(), enemyGlyph(*e), s, out, clip);
    }
}

}  // namespace

// Paints from the ground up: the throw preview goes under the walls, bodies under grenades, and
// living enemies over both. Bullets, the crosshair and the player come last so that nothing
// painted here covers them before their turn.
void paintWorld(kit::Arena& arena, const WorldCamera& camera, const WorldLook& look, CellBuffer& out) {
    const CellRect clip = camera.area;
    const Glyphs g = look.glyphs;

    // Open ground: a dot where a 4 m grid line crossing falls, inside the yard only.
    const engine::Bounds yard = arena.area();
    const Vector3 lo = yard.min(), hi = yard.max();
    const Style dim = ink(look, Ink::Default, attr::kDim);
    // Starts at the first multiple of the spacing inside the yard: with 4 m and an edge at -10,
    // ceil(-2.5) * 4 gives -8. The dots therefore stay fixed to the ground when the camera moves.
    for (float gz = std::ceil(lo.z / kGroundDotMetres) * kGroundDotMetres; gz <= hi.z;
         gz += kGroundDotMetres) {
        const int y = camera.row(gz);
        if (y < clip.y || y >= clip.bottom()) continue;
        for (float gx = std::ceil(lo.x / kGroundDotMetres) * kGroundDotMetres; gx <= hi.x;
             gx += kGroundDotMetres) {
            const int x = camera.column(gx);
            if (x >= clip.x && x < clip.right()) out.put(x, y, kGround.in(g), dim);
        }
    }

    if (look.hasThrow) {
        paintRing(camera, look.throwLanding, look.throwRadius, kBlastEdge.in(g), dim, out, clip);
        putAt(camera, look.throwLanding, kLanding.in(g), ink(look, Ink::Yellow, attr::kDim), out, clip);
    }
    paintWalls(arena, camera, look, out, clip);
    for (const kit::Arena::Blast& b : arena.blasts()) {
        const double age = look.now - b.time;
        // A blast stamped later than `now` is not shown yet, and one older than the limit is no
        // longer shown.
        if (age < 0 || age > kBlastShownSeconds) continue;
        paintCircle(camera, b.at, b.radius, kBlast.in(g), ink(look, Ink::Yellow, attr::kBold), out, clip);
    }
    for (const kit::DrivableVehicle* v : arena.vehicles()) {
        paintCircle(camera, v->position(), v->radius, kVehicle.in(g), ink(look, Ink::Cyan), out, clip);
    }
    paintEnemies(arena, camera, look, out, clip, true);
    for (const kit::Grenade* grenade : arena.grenades()) {
        if (grenade->exploded) continue;
        putAt(camera, grenade->position(), kGrenade.in(g), ink(look, Ink::Yellow, attr::kBold), out, clip);
    }
    paintEnemies(arena, camera, look, out, clip, false);
    for (const kit::Arena::Bullet& b : arena.bullets()) {
        const bool mine = b.side == kit::Side::Player;
        putAt(camera, b.position, (mine ? kPlayerBullet : kEnemyBullet).in(g),
              ink(look, mine ? Ink::Yellow : Ink::Red), out, clip);
    }

    // Without a player the scene is still painted, but neither crosshair nor player mark is.
    const kit::PlayerCharacter* p = arena.player();
    if (!p) return;
    // A target is already shown reversed, so the crosshair is left out then and does not cover its
    // letter.
    if (look.hasAim && look.crosshair != CrosshairLook::Hidden && !look.target) {
        const bool enemy = look.crosshair == CrosshairLook::Enemy;
        putAt(camera, look.aimPoint, enemy ? U'X' : U'+',
              ink(look, enemy ? Ink::Red : Ink::Default, attr::kBold), out, clip);
    }
    putAt(camera, p->position(), U'@',
          p->alive ? ink(look, Ink::Green, attr::kBold) : ink(look, Ink::Default, attr::kDim), out, clip);
}

void paintMap(kit::Arena& arena, CellRect rect, const WorldLook& look, CellBuffer& out) {
    if (rect.empty()) return;
    out.fill(rect, U' ', Style{});
    CellRect inner = rect;
    // A smaller rectangle goes without frame and title and gives all its cells to the map. At 7 by
    // 4 the frame leaves 5 by 2 cells inside, and the title gets 7 - 3 = 4 columns, just enough
    // for its text.
    if (rect.width >= 7 && rect.height >= 4) {
        out.frame(rect, Style{}, look.glyphs);
        out.put(rect.x + 1, rect.y, U' ', Style{});
        putAscii(out, rect.x + 2, rect.y, "Map ", Style{Ink::Default, attr::kBold}, rect.width - 3);
        inner = {rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2};
    }
    // The whole yard, as large as it fits with rows twice as tall as columns.
    const engine::Bounds yard = arena.area();
    const Vector3 size = yard.size();
    // The tighter direction sets the scale. A yard of 60 by 50 m in 40 by 10 cells needs 1.5 m a
    // column for its width and 50 / 20 = 2.5 for its depth, so 2.5 is used. The lower limit keeps
    // the scale above zero for a yard without size.
    const float perColumn = std::max({size.x / static_cast<float>(inner.width),
                                      size.z / (2.0f * static_cast<float>(inner.height)), 0.01f});
    WorldCamera camera{inner, yard.center, perColumn};
    const Glyphs g = look.glyphs;
    paintWalls(arena, camera, look, out, inner);
    for (const kit::DrivableVehicle* v : arena.vehicles()) {
        // One glyph marks a vehicle here, whatever its radius, where the world view fills its
        // circle.
        putAt(camera, v->position(), kVehicle.in(g), ink(look, Ink::Cyan), out, inner);
    }
    // Living enemies only: bodies, like shots, grenades and blasts, are left off the map.
    paintEnemies(arena, camera, look, out, inner, false);
    if (const kit::PlayerCharacter* p = arena.player()) {
        putAt(camera, p->position(), U'@', ink(look, Ink::Green, attr::kBold), out, inner);
    }
}

}  // namespace terminal
