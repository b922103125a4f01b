/*
 * Draws a running mission from above on a grid 160 units wide and 90 high, along with its map,
 * crosshair, weapon panel and cues. draw() places the camera, compares the fighters' health with
 * what was last seen, then paints from the ground up. Centre, scale and shake are shared state:
 * toGrid() and toGround() read them, so the crosshair and any pointer lookup match the picture of
 * the latest draw(). The map fits the yard by itself, and the panel, cues and health number ignore
 * the camera.
 */
#include "frontend/window/world_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/arena.hpp"
#include "kit/enemy.hpp"
#include "kit/geometry.hpp"
#include "kit/grenade.hpp"
#include "kit/gun_table.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_character.hpp"
#include "kit/presentation.hpp"
#include "kit/vehicle.hpp"
#include "kit/wall.hpp"
#include "kit/weapon.hpp"
#include "kit/zombie.hpp"
#include "frontend/window/art.hpp"

namespace window {

namespace {

using engine::Vector3;

// Shots fly at about this height: a box lower than that is cover they cross.
constexpr float kShotHeight = 1.45f;
constexpr float kGridMetres = 4.0f;

// Length on the ground plane, height left out. Callers that divide by it first raise it to at
// least 0.001, so a zero direction stays zero instead of becoming NaN.
float len2(float x, float z) { return std::sqrt(x * x + z * z); }

// The enemy soldiers' gun, as the gun pictures number them (an assault rifle).
constexpr int kEnemyGun = 2;
constexpr double kFallSeconds = 0.35;

// Sparks flying off a hit, `k` 0..1 through their short life.
void drawSparks(Canvas& c, float x, float y, float r, float k) {
    // `k` must not pass 1: the product would turn negative, which has no defined conversion to a
    // byte. Callers draw sparks only while the hit is younger than kHitSeconds.
    const auto alpha = static_cast<std::uint8_t>(230 * (1 - k));
    for (int i = 0; i < 6; ++i) {
        // Steps of 1.047 radians are about 60 degrees, so six streaks go once round. They fly
        // outward as they fade: from 0.6-1.3 r at k = 0 to 1.8-2.5 r at k = 1.
        const float a = static_cast<float>(i) * 1.047f + 0.4f;
        const float in = r * (0.6f + 1.2f * k), out = in + r * 0.7f;
        c.linePx(x + std::cos(a) * in, y + std::sin(a) * in, x + std::cos(a) * out, y + std::sin(a) * out,
                 std::max(1.5f, r * 0.16f), (i % 2 ? pal::kYellow : pal::kWhite).alpha(alpha));
    }
}

// What the mission's player model wears: the lit item of each of its wardrobe's kinds.
Outfit outfitOf(const engine::Object& player) {
    Outfit o;
    const engine::Object* costume = player.findChild("Costume");
    if (!costume) return o;
    // The order here must match the order of the children under "Costume", since a slot is chosen
    // by child index alone.
    int* slots[6] = {&o.shirt, &o.bottom, &o.shoes, &o.cap, &o.glasses, &o.gloves};
    for (int kind = 0; kind < 6 && kind < costume->childCount(); ++kind) {
        const engine::Object& holder = costume->child(kind);
        for (int i = 0; i < holder.childCount(); ++i) {
            // If several items of one kind are active the last one wins; if none is, the slot
            // keeps Outfit's default.
            if (holder.child(i).activeSelf()) *slots[kind] = i;
        }
    }
    return o;
}

}  // namespace

// World metres to grid units, with (80, 45) as the middle of the view. World z grows up the screen
// while grid y grows down, hence the minus. At scale 3, a point 10 m along x and 5 m along z from
// the centre lands at (110, 30). Height is ignored; callers that show it add their own lift.
Pt WorldView::toGrid(Vector3 at) const {
    return {80.0f + (at.x - centre_.x) * scale_ + shake_.x, 45.0f - (at.z - centre_.z) * scale_ + shake_.y};
}

// The exact inverse of toGrid() on the ground plane, shake included: at scale 3 with no shake,
// (110, 30) gives back 10 m and 5 m from the centre. Change both together, or the pointer will
// pick ground other than what is drawn under it.
Vector3 WorldView::toGround(float gx, float gy) const {
    return {centre_.x + (gx - 80.0f - shake_.x) / scale_, 0.0f, centre_.z - (gy - 45.0f - shake_.y) / scale_};
}

// Finds hits by comparing health with the previous call, so nothing has to report them; several
// hits between two calls count as one. It must run before the drawing code that reads seen_.
void WorldView::noteHits(kit::Arena& arena, double now) {
    for (const kit::Combatant* c : arena.combatants()) {
        Seen& s = seen_[c];
        // The 0.01 margin keeps tiny changes in health from counting as a hit.
        if (c->hp < s.hp - 0.01f) s.hitAt = now;
        s.hp = c->hp;
        // A negative diedAt means no death noted yet. It is written once, so the fall does not
        // start over on later frames.
        if (!c->isAlive() && s.diedAt < 0) s.diedAt = now;
    }
    // Forget the ones gone from the fight, now and then, so the table stays small.
    if (seen_.size() > arena.combatants().size() * 2 + 64) {
        // With 10 fighters the sweep starts above 84 entries. erase() invalidates its iterator, so
        // the loop goes on from the one it returns.
        for (auto it = seen_.begin(); it != seen_.end();) {
            const bool present = std::find(arena.combatants().begin(), arena.combatants().end(), it->first) !=
                                 arena.combatants().end();
            it = present ? std::next(it) : seen_.erase(it);
        }
    }
}

void WorldView::drawWalls(Canvas& c, kit::Arena& arena) {
    for (const kit::Wall* w : arena.walls()) {
        const auto* collider = w->object().getComponent<engine::BoxCollider>();
        if (!collider) continue;
        const kit::OrientedBox box = kit::OrientedBox::of(*collider);
        // Judged by the top of the box, not its thickness: a wall reaching 1.2 m is low, one
        // reaching 2 m is not.
        const bool low = box.bounds().max().y < kShotHeight;
        Pt corners[4];
        // The sign pairs walk round the box in order. Any other order would cross the outline over
        // itself.
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // Axes 0 and 2 are taken as the box's ground directions, so a wall turned about the
            // vertical keeps its true angle.
            const Vector3 p =
                box.center + box.axis[0] * (box.half.x * sx[i]) + box.axis[2] * (box.half.z * sz[i]);
            const Pt g = toGrid(p);
            corners[i] = {c.toX(g.x), c.toY(g.y)};
        }
        // A shadow to the south-east gives the walls height; low walls cast less.
        Pt shadow[4];
        const float off = c.px(low ? 0.3f : 0.7f);
        for (int i = 0; i < 4; ++i) shadow[i] = {corners[i].x + off, corners[i].y + off};
        c.polyPx(shadow, 4, Rgba{0, 0, 0, 80});
        c.polyPx(corners, 4, low ? pal::kLowWall : pal::kWall);
        // The top face a little inside, lighter: a low wall shows stripes across it.
        Pt inner[4];
        // The midpoint of two opposite corners is the middle of the outline, and pulling the
        // corners to 80% of their distance from it keeps the shape at any angle.
        const Pt mid{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        for (int i = 0; i < 4; ++i) {
            inner[i] = {mid.x + (corners[i].x - mid.x) * 0.8f, mid.y + (corners[i].y - mid.y) * 0.8f};
        }
        c.polyPx(inner, 4, low ? pal::kLowWall.shade(0.12f) : pal::kWallTop);
    }
}

// Called twice by draw(): with `bodies` true for the dead, then false for the living. Grenades are
// painted between the two calls, so they lie over bodies but under standing enemies. The player is
// left to draw().
void WorldView::drawCombatants(Canvas& c, kit::Arena& arena, const kit::Combatant* target, double now,
                               bool bodies) {
    const float unit = c.stage().unit();
    for (const kit::Combatant* who : arena.combatants()) {
        if (who->side() != kit::Side::Enemy) continue;
        const auto* e = dynamic_cast<const kit::Enemy*>(who);
        if (!e || e->dead != bodies) continue;
        const Pt g = toGrid(who->position());
        const float x = c.toX(g.x), y = c.toY(g.y);
        const float r = who->bodyRadius * scale_ * unit * 1.25f;
        // The margin of four radii leaves room for what sticks out past the body, such as the
        // alert mark at 2.6 r, so it does not vanish while still partly in view.
        if (x < -r * 4 || y < -r * 4 || x > c.stage().x + c.stage().width + r * 4 ||
            y > c.stage().y + c.stage().height + r * 4)
            continue;
        const Vector3 f = who->facing();
        const float fl = std::max(0.001f, len2(f.x, f.z));
        // The z part changes sign because screen y runs downward.
        const float fx = f.x / fl, fy = -f.z / fl;  // on screen
        const bool zombie = dynamic_cast<const kit::Zombie*>(e) != nullptr;
        const auto seen = seen_.find(who);
        AbovePose pose{x, y, r * 1.28f, fx, fy};
        // Taken from the position, so it changes as ground is covered, holds when the enemy stands
        // still, and needs no stored state.
        pose.stride = (who->position().x + who->position().z) * 2.4f;
        if (e->dead) {
            // A short fall, then the body lies where it fell.
            const double since =
                seen != seen_.end() && seen->second.diedAt >= 0 ? now - seen->second.diedAt : 1e9;
            pose.fall = static_cast<float>(std::clamp(since / kFallSeconds, 0.0, 1.0));
        }
        if (zombie) {
            drawZombieAbove(c, pose);
        } else {
            drawSoldierAbove(c, pose, Outfit{}, kEnemyGun, true);
        }
        // Bodies stop here: no alert mark, target ring, sparks or health bar.
        if (e->dead) continue;
        if (!zombie && e->mode() != kit::Enemy::Mode::Patrol) {
            // Alert: a mark over the head.
            c.rectPx(x - r * 0.12f, y - r * 2.6f, r * 0.24f, r * 0.8f, pal::kYellow);
            // The dot of the exclamation mark: the bar above it ends 1.8 r over the centre, and
            // this spans 1.65 r to 1.41 r.
            c.rectPx(x - r * 0.12f, y - r * 1.65f, r * 0.24f, r * 0.24f, pal::kYellow);
        }
        if (who == target) c.ringPx(x, y, r * 1.9f, std::max(2.0f, r * 0.2f), pal::kYellow);
        if (seen != seen_.end() && now - seen->second.hitAt < kHitSeconds) {
            drawSparks(c, x, y, r, static_cast<float>((now - seen->second.hitAt) / kHitSeconds));
        }
        // Health, once hurt.
        if (who->hp < who->maxHp && who->maxHp > 0) {
            // The minimum of 3 pixels keeps the bar readable when the camera is far out.
            const float w = r * 2.4f, h = std::max(3.0f, r * 0.3f);
            // 25 of 100 health fills a quarter of the bar, in the low colour since it is not above
            // 0.3.
            const float k = std::clamp(who->hp / who->maxHp, 0.0f, 1.0f);
            c.rectPx(x - w / 2, y - r * 1.6f - h, w, h, Rgba{0, 0, 0, 180});
            c.rectPx(x - w / 2, y - r * 1.6f - h, w * k, h, k > 0.3f ? pal::kHealthFull : pal::kHealthLow);
        }
    }
}

// The camera. Framed (with mouse, keys or a pad), it leads toward the aim and steps back as
// far as it must for every living enemy near enough to fire to stand inside the clear
// field between the HUD's edges; it comes in again slowly, and goes out at once.
void WorldView::frame(kit::Arena& arena, const view::KitMission& mission, double now) {
    const kit::PlayerCharacter* p = arena.player();
    // The first call counts as a whole second, which puts the centre straight on its target. The
    // clamp absorbs long pauses and a clock that steps back.
    const double dt = lastFramed_ < 0 ? 1.0 : std::clamp(now - lastFramed_, 0.0, 1.0);
    lastFramed_ = now;
    // Without a player or framing there is no easing: the scale is fixed and the centre is simply
    // the player, or the mission's own camera when there is no player.
    if (!p || !framed_) {
        scale_ = kUnitsPerMetre;
        centre_ = p ? p->position() : mission.camera().centre;
        return;
    }
    const engine::Vector3 at = p->position();
    // The box starts as the player's single point and take() stretches it, so the player is inside
    // it whatever else is added.
    float minX = at.x, maxX = at.x, minZ = at.z, maxZ = at.z;
    auto take = [&](float x, float z) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    };
    const engine::Vector3 aim = p->aimDirection();
    const float al = std::max(0.001f, len2(aim.x, aim.z));
    // A point ahead along the aim is treated like something that must be seen, which shifts the
    // view toward where the player looks.
    take(at.x + aim.x / al * kLeadMetres, at.z + aim.z / al * kLeadMetres);
    for (const kit::Combatant* e : arena.combatants()) {
        if (e->side() != kit::Side::Enemy || !e->isAlive()) continue;
        const engine::Vector3 q = e->position();
        if (len2(q.x - at.x, q.z - at.z) <= kThreatMetres) take(q.x, q.z);
    }
    minX -= kFrameMarginMetres;
    maxX += kFrameMarginMetres;
    minZ -= kFrameMarginMetres;
    maxZ += kFrameMarginMetres;
    const GridBox clear = kClearField;
    // The tighter side decides. A clear field of 120 by 60 units and a box of 40 by 30 m allow 3
    // and 2 units per metre, so 2 is used unless the normal scale is smaller still.
    const float fit = std::min({kUnitsPerMetre, clear.w / (maxX - minX), clear.h / (maxZ - minZ)});
    // The floor wins over the fit: a box too large for it will not be shown whole.
    const float want = std::max(kFarthestUnitsPerMetre, fit);
    // Out at once, in slowly.
    scale_ = want < scale_ ? want : scale_ + (want - scale_) * static_cast<float>(std::min(1.0, dt * 0.8));
    // The box's middle in the clear field's middle.
    const float cx = (minX + maxX) / 2, cz = (minZ + maxZ) / 2;
    // This is toGrid() solved for the centre, so that the box's middle lands in the clear field's
    // middle. It divides by the scale just set, so the scale has to be settled first. If the clear
    // field's middle is at y = 50 and the scale is 2.5, the centre moves 2 m toward larger z.
    const engine::Vector3 target{cx - (clear.x + clear.w / 2 - 80.0f) / scale_, 0,
                                 cz + (clear.y + clear.h / 2 - 45.0f) / scale_};
    // A frame of 0.1 s covers 40% of the way, and one of 0.25 s or more covers all of it.
    const auto k = static_cast<float>(std::min(1.0, dt * 4.0));
    centre_ = {centre_.x + (target.x - centre_.x) * k, 0, centre_.z + (target.z - centre_.z) * k};
    // Eased, the view must still hold the box: else it goes there at once.
    const Pt lo = toGrid({minX, 0, minZ}), hi = toGrid({maxX, 0, maxZ});
    // Because z is flipped, `hi.y` is the top edge on screen and `lo.y` the bottom. A box too
    // large for the clear field fails this test whatever the centre, so the camera then follows
    // its target without easing.
    if (lo.x < clear.x || hi.x > clear.x + clear.w || hi.y < clear.y || lo.y > clear.y + clear.h)
        centre_ = target;
}

// Painting order is the depth order: ground, walls, blasts, vehicles, bodies, grenades, living
// enemies, bullets, then the player. Moving a block changes what covers what.
void WorldView::draw(Canvas& c, kit::Arena& arena, const view::KitMission& mission,
                     const engine::Engine& engine, const GrenadeAim& grenade, bool blast, double now) {
    frame(arena, mission, now);
    noteHits(arena, now);
    // A new blast during a shake starts it again at full strength.
    if (blast) shakeUntil_ = now + kShakeSeconds;
    shake_ = {};
    if (now < shakeUntil_) {
        // Falls from 1 to 0, so halfway through the sideways swing is at most 0.6 units. The
        // offset stays in shake_ after drawing, which keeps toGround() in step with the shaken
        // picture.
        const auto k = static_cast<float>((shakeUntil_ - now) / kShakeSeconds);
        shake_ = {std::sin(static_cast<float>(now) * 71.0f) * 1.2f * k,
                  std::cos(static_cast<float>(now) * 53.0f) * 1.0f * k};
    }
    const Stage& s = c.stage();
    // The world goes on past the picture's edges: what lies there is not drawn into the
    // bars round it.
    c.clipPx(s.x, s.y, s.width, s.height);
    c.rectPx(s.x, s.y, s.width, s.height, Rgba{40, 44, 36});
    // The yard's floor, and a line every 4 m so the ground is seen to move.
    const engine::Bounds yard = arena.area();
    // `lo` is the yard's bottom left on screen and `hi` its top right, so the rectangle starts at
    // (lo.x, hi.y).
    const Pt lo = toGrid(yard.min()), hi = toGrid(yard.max());
    c.rect(lo.x, hi.y, hi.x - lo.x, lo.y - hi.y, pal::kGround);
    // Clips to the part of the yard inside the picture, which lets the lines below be drawn at
    // full length.
    c.clip(std::max(0.0f, lo.x), std::max(0.0f, hi.y), std::min(160.0f, hi.x) - std::max(0.0f, lo.x),
           std::min(90.0f, lo.y) - std::max(0.0f, hi.y));
    const float step = kGridMetres * scale_;
    // Lines sit on world multiples of 4 m, so they move with the ground and not with the camera: a
    // yard starting at x = -10 gets its first line at -8.
    for (float gx = std::ceil(yard.min().x / kGridMetres) * kGridMetres; gx <= yard.max().x;
         gx += kGridMetres) {
        const float x = toGrid({gx, 0, 0}).x;
        if (x >= -step && x <= 160 + step) c.rect(x, 0, 0.2f, 90, pal::kGroundLine);
    }
    for (float gz = std::ceil(yard.min().z / kGridMetres) * kGridMetres; gz <= yard.max().z;
         gz += kGridMetres) {
        const float y = toGrid({0, 0, gz}).y;
        if (y >= -step && y <= 90 + step) c.rect(0, y, 160, 0.2f, pal::kGroundLine);
    }
    // The yard's clip was for the lines; what follows may reach past the yard's edge.
    c.clipPx(s.x, s.y, s.width, s.height);

    drawWalls(c, arena);
    // Two clocks are in use: blasts are aged by the engine's time, while hits, falls and the shake
    // use `now`. Mixing them would give wrong ages.
    const double scaled = engine.time().time;
    for (const kit::Arena::Blast& b : arena.blasts()) {
        const double age = scaled - b.time;
        if (age < 0 || age > 0.6) continue;
        const Pt g = toGrid(b.at);
        // At 0.3 s, k is 0.5: the disc has grown to 75% of the radius at alpha 100 and the core
        // has shrunk to 22.5%. The ring keeps the full blast radius throughout.
        const auto k = static_cast<float>(age / 0.6);
        c.circle(g.x, g.y, b.radius * scale_ * (0.5f + 0.5f * k),
                 pal::kBlast.alpha(static_cast<std::uint8_t>(200 * (1 - k))));
        c.circle(g.x, g.y, b.radius * scale_ * 0.45f * (1 - k),
                 pal::kYellow.alpha(static_cast<std::uint8_t>(230 * (1 - k))));
        c.ring(g.x, g.y, b.radius * scale_, 0.3f,
               pal::kWhite.alpha(static_cast<std::uint8_t>(160 * (1 - k))));
    }
    kit::PlayerCharacter* p = arena.player();
    const Outfit worn = p ? outfitOf(p->object()) : Outfit{};
    for (const kit::DrivableVehicle* v : arena.vehicles()) {
        const Pt g = toGrid(v->position());
        const Vector3 f = v->facing();
        const float fl = std::max(0.001f, len2(f.x, f.z));
        // Both tests are needed, so that of several vehicles the one this player drives is marked
        // as driven.
        const bool driven = p && p->driving && v->driver.get() == p;
        const AbovePose pose{c.toX(g.x), c.toY(g.y), c.px(v->radius * scale_), f.x / fl, -f.z / fl};
        const int look = v->object().name.find('2') != std::string::npos ? 1 : 0;
        drawVehicleAbove(c, pose, look, driven, worn);
    }
    drawCombatants(c, arena, mission.target(), now, true);
    for (const kit::Grenade* g : arena.grenades()) {
        if (g->exploded) continue;
        const Pt p = toGrid(g->position());
        // Lift is in grid units and does not follow the zoom: 2 m up gives 1.2 units, and 4 m or
        // more gives 2.4.
        const float lift = std::clamp(g->position().y, 0.0f, 4.0f) * 0.6f;
        c.circle(p.x, p.y, 0.45f, Rgba{0, 0, 0, 90});
        // In the air: a faint line down to its shadow, so its height along the arc shows.
        if (lift > 0.2f) c.line(p.x, p.y, p.x, p.y - lift, 0.2f, pal::kWhite.alpha(90));
        c.circle(p.x, p.y - lift, 0.55f, Rgba{96, 110, 60});
        if (g->fuseLeft() >= 0) {
            // The share of the fuse still left. As it runs out, the ring at the blast radius
            // strengthens from alpha 60 to 180.
            const float k = std::clamp(g->fuseLeft() / std::max(0.1f, g->fuseSeconds), 0.0f, 1.0f);
            c.ring(p.x, p.y - lift, 1.2f, 0.25f, pal::kVermillion);
            c.ring(p.x, p.y - lift, g->blastRadius * scale_, 0.2f,
                   pal::kVermillion.alpha(static_cast<std::uint8_t>(60 + 120 * (1 - k))));
        }
    }
    drawCombatants(c, arena, mission.target(), now, false);

    // Tracers: a streak behind each bullet; a flash at the muzzle while it is just out.
    for (const kit::Arena::Bullet& b : arena.bullets()) {
        const bool mine = b.side == kit::Side::Player;
        const Pt head = toGrid(b.position);
        const Vector3 back = b.position - b.velocity * 0.025f;
        const float travelled = len2(b.position.x - b.origin.x, b.position.z - b.origin.z);
        // The streak covers 0.025 s of flight, 5 m at 200 m/s. A bullet that has flown less than
        // that starts its streak at the origin, so none appears behind the muzzle.
        const Vector3 tail = travelled < len2(b.velocity.x, b.velocity.z) * 0.025f ? b.origin : back;
        const Pt t = toGrid(tail);
        c.line(t.x, t.y, head.x, head.y, 0.35f, (mine ? pal::kPlayerTracer : pal::kEnemyTracer).alpha(220));
        if (travelled < 2.5f) {
            // A flash at the muzzle: a tongue of fire along the shot and sparks to its sides.
            const Pt o = toGrid(b.origin);
            const float vl = std::max(0.001f, len2(b.velocity.x, b.velocity.z));
            const float dx = b.velocity.x / vl, dy = -b.velocity.z / vl;
            c.line(o.x, o.y, o.x + dx * 2.6f, o.y + dy * 2.6f, 0.9f, pal::kYellow.alpha(210));
            // (-dy, dx) is the shot's direction turned a quarter, so this is a stroke 2.2 units
            // long across the flash.
            c.line(o.x + dx * 0.6f - dy * 1.1f, o.y + dy * 0.6f + dx * 1.1f, o.x + dx * 0.6f + dy * 1.1f,
                   o.y + dy * 0.6f - dx * 1.1f, 0.45f, pal::kOrange.alpha(200));
            c.circle(o.x + dx * 0.5f, o.y + dy * 0.5f, 0.6f, pal::kWhite);
        }
    }
    if (p) {
        const Pt g = toGrid(p->position());
        const Vector3 aim = p->aimDirection();
        const float al = std::max(0.001f, len2(aim.x, aim.z));
        const float fx = aim.x / al, fy = -aim.z / al;
        // Grid units here, unlike the pixel radius in drawCombatants(); pixel calls below convert
        // it with c.px().
        const float r = p->bodyRadius * scale_ * 1.8f;
        if (grenade.shown && p->alive) {
            // Where a grenade thrown now comes down and what it reaches, as the kit plans
            // the throw: a wall stops it short, and a landing inside its own blast is
            // refused ("Too close"), so that ring is drawn broken in yellow.
            const kit::PlayerCharacter::ThrowPlan plan = p->planThrow();
            const Pt land = toGrid(plan.landing);
            const float dist = len2(plan.landing.x - p->position().x, plan.landing.z - p->position().z);
            for (int i = 0; i <= 12; ++i) {
                const float t = static_cast<float>(i) / 12.0f;
                // 4t(1 - t) is 0 at both ends and 1 midway, a parabola. A 10 m throw rises 5 units
                // at its peak, and from 12 m on the peak stays at 6.
                const float arc = 4.0f * t * (1 - t) * std::min(6.0f, dist * 0.5f);
                c.circle(g.x + (land.x - g.x) * t, g.y + (land.y - g.y) * t - arc, 0.3f,
                         pal::kWhite.alpha(200));
            }
            const float radius = plan.blastRadius * scale_;
            if (plan.safe) {
                c.circle(land.x, land.y, radius, pal::kVermillion.alpha(50));
                c.ring(land.x, land.y, radius, 0.3f, pal::kVermillion);
            } else {
                // A step is 22.5 degrees; drawing every second one of 16 leaves eight dashes with
                // equal gaps.
                for (int i = 0; i < 16; i += 2) {
                    const float a0 = static_cast<float>(i) * 0.3927f, a1 = a0 + 0.3927f;
                    c.line(land.x + radius * std::cos(a0), land.y + radius * std::sin(a0),
                           land.x + radius * std::cos(a1), land.y + radius * std::sin(a1), 0.35f,
                           pal::kYellow);
                }
                c.text(kit::PlayerCharacter::kTooClose, land.x - 12, land.y - radius - 5, 24, 4, 3.0f,
                       pal::kYellow, true);
            }
            c.line(land.x - 1, land.y - 1, land.x + 1, land.y + 1, 0.3f, pal::kWhite);
            c.line(land.x - 1, land.y + 1, land.x + 1, land.y - 1, 0.3f, pal::kWhite);
        }
        // A driving player is painted as part of the vehicle above, so here it gets a ring and no
        // figure.
        if (!p->driving) {
            const auto seen = seen_.find(p);
            AbovePose pose{c.toX(g.x), c.toY(g.y), c.px(r), fx, fy};
            pose.stride = (p->position().x + p->position().z) * 2.4f;
            if (!p->alive) {
                const double since =
                    seen != seen_.end() && seen->second.diedAt >= 0 ? now - seen->second.diedAt : 1e9;
                pose.fall = static_cast<float>(std::clamp(since / kFallSeconds, 0.0, 1.0));
            }
            drawSoldierAbove(c, pose, worn, std::clamp(p->currentWeapon, 0, kGunLooks - 1), false);
            if (p->alive) c.ring(g.x, g.y, r * 1.45f, 0.25f, pal::kWhite.alpha(200));
        } else {
            c.ring(g.x, g.y, r * 2.6f, 0.3f, pal::kPlayer);
        }
        // Outside the on-foot branch, so a hit taken while driving throws sparks too.
        const auto it = seen_.find(p);
        if (it != seen_.end() && now - it->second.hitAt < kHitSeconds) {
            drawSparks(c, c.toX(g.x), c.toY(g.y), c.px(r),
                       static_cast<float>((now - it->second.hitAt) / kHitSeconds));
        }
    }
    c.unclip();
}

void WorldView::drawMap(Canvas& c, kit::Arena& arena, const GridBox& b) {
    c.rect(b.x, b.y, b.w, b.h, Rgba{16, 20, 18, 220});
    c.frame(b.x, b.y, b.w, b.h, 0.3f, pal::kPanelEdge);
    const engine::Bounds yard = arena.area();
    const Vector3 size = yard.size();
    // One scale for both directions keeps the yard's shape, with half a unit free at the edges. A
    // 41 by 31 box and an 80 by 80 m yard give 0.5 and 0.375, so 0.375 is used. The floor of 1 m
    // guards the division.
    const float k = std::min((b.w - 1) / std::max(1.0f, size.x), (b.h - 1) / std::max(1.0f, size.z));
    const float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    auto at = [&](Vector3 p) { return Pt{cx + (p.x - yard.center.x) * k, cy - (p.z - yard.center.z) * k}; };
    for (const kit::Wall* w : arena.walls()) {
        const auto* collider = w->object().getComponent<engine::BoxCollider>();
        if (!collider) continue;
        const kit::OrientedBox box = kit::OrientedBox::of(*collider);
        // A turned wall appears as its upright bounding rectangle, larger than the wall itself.
        // The least size of 0.2 below keeps thin walls visible.
        const engine::Bounds bb = box.bounds();
        const Pt a = at({bb.min().x, 0, bb.max().z}), z = at({bb.max().x, 0, bb.min().z});
        c.rect(a.x, a.y, std::max(0.2f, z.x - a.x), std::max(0.2f, z.y - a.y), pal::kWall);
    }
    for (const kit::DrivableVehicle* v : arena.vehicles()) {
        const Pt p = at(v->position());
        c.rect(p.x - 0.5f, p.y - 0.5f, 1.0f, 1.0f, Rgba{112, 124, 70});
    }
    for (const kit::Combatant* who : arena.combatants()) {
        if (who->side() != kit::Side::Enemy || !who->isAlive()) continue;
        const Pt p = at(who->position());
        c.rect(p.x - 0.35f, p.y - 0.35f, 0.7f, 0.7f,
               dynamic_cast<const kit::Zombie*>(who) ? pal::kZombie : pal::kSoldier);
    }
    // Drawn last so that enemies and walls do not cover the player's mark.
    if (const kit::PlayerCharacter* p = arena.player()) {
        const Pt g = at(p->position());
        c.circle(g.x, g.y, 0.6f, pal::kPlayer);
        c.ring(g.x, g.y, 0.9f, 0.2f, pal::kWhite);
    }
}

void WorldView::drawCrosshair(Canvas& c, const view::KitMission& mission, const engine::Engine& engine,
                              float px, float py, bool inside) {
    (void)engine;
    Pt at{px, py};
    // A target takes the crosshair from the pointer, even when the pointer is outside. With
    // neither, nothing is drawn.
    if (const kit::Combatant* t = mission.target()) {
        at = toGrid(t->position());
    } else if (!inside) {
        return;
    }
    const Rgba col = mission.target() ? pal::kVermillion : pal::kWhite;
    c.ring(at.x, at.y, 1.8f, 0.3f, col);
    // The four ticks run from 1.4 to 3.0 units from the centre, so they cross the ring at 1.8.
    c.rect(at.x - 3.0f, at.y - 0.15f, 1.6f, 0.3f, col);
    c.rect(at.x + 1.4f, at.y - 0.15f, 1.6f, 0.3f, col);
    c.rect(at.x - 0.15f, at.y - 3.0f, 0.3f, 1.6f, col);
    c.rect(at.x - 0.15f, at.y + 1.4f, 0.3f, 1.6f, col);
}

void WorldView::drawWeaponPanel(Canvas& c, kit::Arena& arena) {
    const kit::PlayerCharacter* p = arena.player();
    if (!p) return;
    const kit::Weapon* w = p->drawnWeapon();
    const std::string_view state = kit::activityWord(kit::activityOf(*p));
    const float x = 2, y = 40, wd = 44, h = 9;  // under the map, clear of the HUD's counters
    c.chamfer(x, y, wd, h, 1.0f, Rgba{16, 20, 26, 200});
    if (w) drawGun(c, x + 1, y + 0.5f, 14, h - 1, std::clamp(p->currentWeapon, 0, 7));
    char line[64];
    if (w) {
        std::snprintf(line, sizeof line, "%d / %d", w->magazineBullets, w->reserveBullets);
        c.text(w->object().name, x + 16, y + 0.3f, wd - 17, 4, 3.0f, pal::kInkDim, false, Align::Left);
        c.text(line, x + 16, y + 4, wd - 17, 4.6f, 4.0f, pal::kInk, true, Align::Left);
    }
    // Outside the weapon test, so the activity word shows even with no weapon drawn. It shares the
    // name's row, aligned to the other side.
    if (!state.empty()) c.text(state, x + 16, y + 0.3f, wd - 17, 4, 3.0f, pal::kYellow, true, Align::Right);
}

void WorldView::drawCues(Canvas& c, kit::Arena& arena, const engine::Engine& engine) {
    const kit::PlayerCharacter* p = arena.player();
    if (!p) return;
    const double t = engine.time().time;
    // A hit taken: the edges of the view flash red, fading out.
    if (kit::cueShown(p->hitTakenAt(), t, kit::kCueSeconds / 2)) {
        // The flash lasts half as long as a cue word, and its alpha falls from 140 to 0 over that
        // time.
        const float k = 1.0f - static_cast<float>((t - p->hitTakenAt()) / (kit::kCueSeconds / 2));
        const Rgba red = pal::kVermillion.alpha(static_cast<std::uint8_t>(140 * k));
        c.rect(0, 0, 160, 1.5f, red);
        c.rect(0, 88.5f, 160, 1.5f, red);
        c.rect(0, 0, 1.5f, 90, red);
        c.rect(158.5f, 0, 1.5f, 90, red);
    }
    // One short word at a time, the newest first, under the kill counter.
    const char* word = nullptr;
    Rgba colour = pal::kInk;
    double newest = -1;
    // Keeps the latest cue still showing. The comparison is strict, so on equal times the one
    // offered first stays: a hit taken and a headshot at the same moment show "Hit taken".
    auto offer = [&](double at, const char* text, Rgba ink) {
        if (kit::cueShown(at, t) && at > newest) {
            newest = at;
            word = text;
            colour = ink;
        }
    };
    offer(p->hitTakenAt(), "Hit taken", pal::kVermillion);
    offer(p->headshotAt(), "Headshot!", pal::kYellow);
    // The wording follows the ammunition at the time of drawing, not at the trigger pull.
    offer(p->emptyTriggerAt(), p->outOfAmmo() ? "Out of ammo" : "Reload", pal::kYellow);
    if (!p->throwRefusal().empty()) offer(p->throwRefusedAt(), p->throwRefusal().c_str(), pal::kYellow);
    if (word) {
        c.chamfer(60, 10, 40, 6, 1, Rgba{16, 20, 26, 200});
        c.text(word, 60, 10, 40, 6, 3.6f, colour, true);
    }
    // Lasting states, beside what they are about.
    if (p->alive && p->lowHealth())
        c.text("Low health", 2, 9.5f, 40, 3, 2.4f, pal::kVermillion, true, Align::Left);
    if (p->lowAmmo() || p->outOfAmmo()) {
        c.text(p->outOfAmmo() ? "Out of ammo" : "Low ammo", 2, 49.5f, 44, 3, 2.4f, pal::kYellow, true,
               Align::Left);
    }
}

void WorldView::drawHealthNumber(Canvas& c, kit::Arena& arena, const GridBox& bar) {
    const kit::PlayerCharacter* p = arena.player();
    if (!p) return;
    char line[32];
    // Rounded up, so 0.3 health reads "HP 1" and not 0; negative health reads "HP 0".
    std::snprintf(line, sizeof line, "HP %d", static_cast<int>(std::ceil(std::max(0.0f, p->hp))));
    c.text(line, bar.x + bar.w + 1, bar.y - 1.5f, 20, bar.h + 3, 3.6f,
           p->lowHealth() ? pal::kVermillion : pal::kInk, true, Align::Left);
}

}  // namespace window
