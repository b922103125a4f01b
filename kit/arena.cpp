/*
 * Keeps the lists of fighters, walls, grenades and vehicles, and answers ray, sight, walking and
 * path queries against the walls. Wall changes only set a flag; the next query goes through
 * refreshWalls, which rebuilds the boxes, the covered area and a bucket grid, and marks the path
 * map for its own later rebuild in nav(). The wall queries share forWallsIn, which narrows a
 * region to candidate walls and leaves the exact test to its visitor. In the physics step,
 * stepBullets sends bullets through castRay and hands hits to the fighters, while explode strikes
 * fighters at once and leaves a record that expires here.
 */
#include "kit/arena.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "kit/event_hub.hpp"
#include "kit/kit_objects.hpp"
#include "kit/player_character.hpp"
#include "kit/wall.hpp"

namespace kit {

namespace {

// Both ends of a sight line are put at this height, so the y values passed to lineOfSight play no
// part.
constexpr float kEyeHeight = 1.65f;
// Added on all sides of the covered ground, so a fighter joining up to 6 m beyond it does not
// force a new map.
constexpr float kAreaMargin = 6.0f;
// How long a blast stays in blasts() for front ends to draw.
constexpr double kBlastShownSeconds = 0.6;

// Keeps the order of the remaining items, which the queries and the choice of a new player follow.
// An item that is not in the list is ignored.
template <class T>
void eraseOne(std::vector<T*>& items, T* item) {
    const auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
}

engine::Bounds around(const engine::Bounds& a, const engine::Bounds& b) {
    return engine::Bounds::fromMinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

// Taking the minimum and maximum per axis makes this work for a segment running in any direction;
// `grow` pads all sides, for instance by a walker's radius.
engine::Bounds segmentBounds(Vector3 a, Vector3 b, float grow = 0) {
    const Vector3 g{grow, grow, grow};
    return engine::Bounds::fromMinMax(glm::min(a, b) - g, glm::max(a, b) + g);
}

}  // namespace

void Arena::setAutonomous(bool on) {
    // Registered first, so a restart puts the switch back to its default and not to
    // whatever it held when the type happened to be registered.
    engine::registerType<Arena>();
    autonomous_ = on;
}

Arena& Arena::of(engine::Engine& engine) { return findOrMake<Arena>(engine); }

void Arena::reflect(engine::TypeBuilder<Arena>& t) {
    // A private member, published under its name without the trailing underscore.
    t.staticField("autonomous", &Arena::autonomous_);
    VH_FIELD(t, navCellSize);
    VH_FIELD(t, navClearance);
}

// [SECTION] Registration

void Arena::add(Combatant& c) {
    // The flag lives on the combatant, so a second add is turned away without searching the list.
    if (c.registered_) return;
    c.registered_ = true;
    combatants_.push_back(&c);
    // The first PlayerCharacter on the player's side is kept. The cast gives null for an ally of
    // another type, which leaves the place open for a later one.
    if (!player_ && c.side() == Side::Player) player_ = dynamic_cast<PlayerCharacter*>(&c);
    const Vector3 p = c.position();
    const bool outside =
        p.x < area_.min().x || p.x > area_.max().x || p.z < area_.min().z || p.z > area_.max().z;
    // With the walls already marked dirty, the next refresh takes in every registered fighter
    // anyway, and area_ may be out of date.
    if (!wallsDirty_ && outside) {
        // Someone joined outside the mapped ground: map again so paths reach them.
        wallsDirty_ = true;
    }
}

void Arena::remove(Combatant& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    eraseOne(combatants_, &c);
    if (player_ == &c) {
        player_ = nullptr;
        // Another player character still in the fight takes over, the earliest registered first;
        // allies of other types cast to null and the search goes on.
        for (Combatant* other : combatants_) {
            if (other->side() == Side::Player) player_ = dynamic_cast<PlayerCharacter*>(other);
            if (player_) break;
        }
    }
}

void Arena::add(Wall& w) {
    if (std::find(walls_.begin(), walls_.end(), &w) != walls_.end()) return;
    walls_.push_back(&w);
    wallsDirty_ = true;
}

void Arena::remove(Wall& w) {
    eraseOne(walls_, &w);
    // boxes_ still has the old indices at this point, so the mark is needed before a query pairs a
    // box with its entry in walls_.
    wallsDirty_ = true;
}

void Arena::add(Grenade& g) {
    if (std::find(grenades_.begin(), grenades_.end(), &g) == grenades_.end()) grenades_.push_back(&g);
}
void Arena::remove(Grenade& g) { eraseOne(grenades_, &g); }
void Arena::add(DrivableVehicle& v) {
    if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end()) vehicles_.push_back(&v);
}
void Arena::remove(DrivableVehicle& v) { eraseOne(vehicles_, &v); }

// [SECTION] The walls' buckets and the map

void Arena::refreshWalls() {
    if (!wallsDirty_) return;
    wallsDirty_ = false;
    // The path map depends on the same boxes but is rebuilt only when nav() is called, so several
    // wall changes in between cost one build.
    navDirty_ = true;
    boxes_.clear();
    // Box i must belong to walls_[i]: castRay turns a box index straight into the wall it reports.
    for (Wall* w : walls_) boxes_.push_back(OrientedBox::of(w->box()));

    bool any = false;
    engine::Bounds all;
    auto include = [&](const engine::Bounds& b) {
        // The first box replaces the default bounds instead of joining them, so the world origin
        // is not drawn into the area by accident.
        all = any ? around(all, b) : b;
        any = true;
    };
    for (const OrientedBox& b : boxes_) include(b.bounds());
    for (Combatant* c : combatants_) include({c->position(), engine::kVectorZero});
    // With no walls and no fighters the area is a point at the origin; the margin makes it 12 m
    // wide, which gives 3 by 3 buckets of 4 m.
    if (!any) include({engine::kVectorZero, engine::kVectorZero});
    const Vector3 margin{kAreaMargin, kAreaMargin, kAreaMargin};
    area_ = engine::Bounds::fromMinMax(all.min() - margin, all.max() + margin);

    const Vector3 lo = area_.min();
    bucketsX_ = std::max(1, static_cast<int>(std::ceil(area_.size().x / bucketSize_)));
    bucketsZ_ = std::max(1, static_cast<int>(std::ceil(area_.size().z / bucketSize_)));
    const int buckets = bucketsX_ * bucketsZ_;
    // Gives the inclusive bucket range a box covers. Clamping keeps a box edge or rounding at the
    // border from indexing outside the grid.
    auto range = [&](const engine::Bounds& b, int& x0, int& x1, int& z0, int& z1) {
        x0 = std::clamp(static_cast<int>(std::floor((b.min().x - lo.x) / bucketSize_)), 0, bucketsX_ - 1);
        x1 = std::clamp(static_cast<int>(std::floor((b.max().x - lo.x) / bucketSize_)), 0, bucketsX_ - 1);
        z0 = std::clamp(static_cast<int>(std::floor((b.min().z - lo.z) / bucketSize_)), 0, bucketsZ_ - 1);
        z1 = std::clamp(static_cast<int>(std::floor((b.max().z - lo.z) / bucketSize_)), 0, bucketsZ_ - 1);
    };
    // Two passes (count, then fill) give one flat array of wall indices per bucket.
    bucketStart_.assign(static_cast<std::size_t>(buckets) + 1, 0);
    // Counts go one slot too far to the right, so the running sum below turns them into start
    // offsets. Counts of 2, 0 and 3 become 0, 2, 2, 5: bucket 2 owns entries 2 to 4, and the last
    // value is the total.
    for (const OrientedBox& box : boxes_) {
        int x0, x1, z0, z1;
        range(box.bounds(), x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) ++bucketStart_[static_cast<std::size_t>(z * bucketsX_ + x) + 1];
        }
    }
    for (int i = 0; i < buckets; ++i)
        bucketStart_[static_cast<std::size_t>(i) + 1] += bucketStart_[static_cast<std::size_t>(i)];
    bucketWalls_.assign(static_cast<std::size_t>(bucketStart_.back()), 0);
    // A moving write position per bucket, copied so that bucketStart_ itself keeps the final
    // offsets.
    std::vector<int> fill(bucketStart_.begin(), bucketStart_.end() - 1);
    for (std::size_t w = 0; w < boxes_.size(); ++w) {
        int x0, x1, z0, z1;
        range(boxes_[w].bounds(), x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                bucketWalls_[static_cast<std::size_t>(
                    fill[static_cast<std::size_t>(z) * static_cast<std::size_t>(bucketsX_) +
                         static_cast<std::size_t>(x)]++)] = static_cast<int>(w);
            }
        }
    }
    // Stamps start at 0 and forWallsIn raises seenStamp_ before comparing, so no wall counts as
    // seen on the first walk after a rebuild.
    wallSeen_.assign(boxes_.size(), 0);
    seenStamp_ = 0;
}

// Calls `visit` at most once for each wall whose buckets touch the region, until it returns false.
// These are only candidates, in bucket order and not by distance. The visitor must not start
// another walk, because both would share the stamp and the outer one would skip walls the inner
// one had marked.
template <class F>
void Arena::forWallsIn(const engine::Bounds& region, F&& visit) {
    refreshWalls();
    if (boxes_.empty()) return;
    // Raising the stamp forgets the previous walk without clearing the array. When the counter
    // wraps to 0, old stamps could match again, so they are wiped and counting restarts at 1.
    if (++seenStamp_ == 0) {
        std::fill(wallSeen_.begin(), wallSeen_.end(), 0);
        seenStamp_ = 1;
    }
    const Vector3 lo = area_.min();
    // The area encloses all the boxes, so a region reaching past it can be clamped to the border
    // buckets without missing a wall.
    const int x0 =
        std::clamp(static_cast<int>(std::floor((region.min().x - lo.x) / bucketSize_)), 0, bucketsX_ - 1);
    const int x1 =
        std::clamp(static_cast<int>(std::floor((region.max().x - lo.x) / bucketSize_)), 0, bucketsX_ - 1);
    const int z0 =
        std::clamp(static_cast<int>(std::floor((region.min().z - lo.z) / bucketSize_)), 0, bucketsZ_ - 1);
    const int z1 =
        std::clamp(static_cast<int>(std::floor((region.max().z - lo.z) / bucketSize_)), 0, bucketsZ_ - 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t bucket = static_cast<std::size_t>(z) * static_cast<std::size_t>(bucketsX_) +
                                       static_cast<std::size_t>(x);
            for (int k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
                const int w = bucketWalls_[static_cast<std::size_t>(k)];
                auto& seen = wallSeen_[static_cast<std::size_t>(w)];
                // A wall spanning several buckets is listed in each of them; the stamp lets only
                // the first through.
                if (seen == seenStamp_) continue;
                seen = seenStamp_;
                if (!visit(w)) return;
            }
        }
    }
}

engine::Bounds Arena::area() {
    refreshWalls();
    return area_;
}

NavGrid& Arena::nav() {
    // This must come before the test below, since refreshing the walls is what sets navDirty_.
    refreshWalls();
    if (navDirty_) {
        navDirty_ = false;
        nav_.build(boxes_, area_, navCellSize, navClearance);
    }
    return nav_;
}

// [SECTION] Questions about the ground

bool Arena::lineOfSight(Vector3 from, Vector3 to) {
    const Vector3 a{from.x, kEyeHeight, from.z};
    const Vector3 b{to.x, kEyeHeight, to.z};
    bool clear = true;
    forWallsIn(segmentBounds(a, b), [&](int w) {
        if (boxes_[static_cast<std::size_t>(w)].segmentEntry(a, b)) clear = false;
        // One blocking wall settles the answer, so false ends the walk.
        return clear;
    });
    return clear;
}

std::optional<float> Arena::wallEntry(Vector3 from, Vector3 to) {
    std::optional<float> first;
    forWallsIn(segmentBounds(from, to), [&](int w) {
        if (auto t = boxes_[static_cast<std::size_t>(w)].segmentEntry(from, to); t && (!first || *t < *first))
            first = t;
        // The walk goes on after a hit because a wall found later may be entered earlier along the
        // segment.
        return true;
    });
    return first;
}

Arena::RayHit Arena::castRay(Vector3 from, Vector3 to, Side shooter, bool bullet) {
    RayHit hit;
    hit.fraction = 2;  // beyond the end until something is met
    forWallsIn(segmentBounds(from, to), [&](int w) {
        if (auto t = boxes_[static_cast<std::size_t>(w)].segmentEntry(from, to); t && *t < hit.fraction) {
            hit.fraction = *t;
            hit.wall = walls_[static_cast<std::size_t>(w)];
        }
        return true;
    });
    // The 1 m padding lets through fighters whose centre is beside the segment but whose body or
    // head may reach it; a body radius above 1 m would need more.
    const engine::Bounds reach = segmentBounds(from, to, 1.0f);
    for (Combatant* c : combatants_) {
        if (c->side() == shooter) continue;
        if (!bullet && !c->isAlive()) continue;
        const Vector3 p = c->position();
        // A cheap reject first: most fighters are nowhere near the segment.
        if (p.x < reach.min().x || p.x > reach.max().x || p.z < reach.min().z || p.z > reach.max().z)
            continue;
        if (c->headTakesHits()) {
            if (auto t = segmentSphereEntry(from, to, c->headCenter(), c->headRadius);
                t && *t < hit.fraction) {
                // Replacing the whole hit clears a wall found earlier, so either `wall` or
                // `combatant` is set, as the choice of object at the end requires. The strict
                // comparison lets a wall win a tie.
                hit = {nullptr, c, nullptr, true, *t, {}};
            }
        }
        if (c->bodyTakesHits()) {
            if (auto t = segmentCylinderEntry(from, to, p, c->bodyRadius, c->bodyHeight);
                t && *t < hit.fraction) {
                hit = {nullptr, c, nullptr, false, *t, {}};
            }
        }
    }
    // Still at 2, so nothing was met; the fresh RayHit reports fraction 1 and no object.
    if (hit.fraction > 1) return RayHit{};
    hit.point = from + (to - from) * hit.fraction;
    hit.object = hit.combatant ? &hit.combatant->object() : &hit.wall->object();
    return hit;
}

// Starts at the wanted end and pushes that point out of one wall after another; `from` only widens
// the region searched for walls.
Vector3 Arena::slide(Vector3 from, Vector3 to, float radius) {
    Vector3 p = to;
    const engine::Bounds region = segmentBounds(from, to, radius + 0.1f);
    // Two rounds settle a corner, where leaving one wall can push into the next.
    for (int round = 0; round < 2; ++round) {
        bool moved = false;
        forWallsIn(region, [&](int w) {
            const Vector3 out = boxes_[static_cast<std::size_t>(w)].pushOut(p, radius);
            if (out != p) {
                p = out;
                moved = true;
            }
            return true;
        });
        if (!moved) break;
    }
    return p;
}

bool Arena::walkable(Vector3 from, Vector3 to, float radius) {
    bool clear = true;
    forWallsIn(segmentBounds(from, to, radius), [&](int w) {
        const OrientedBox& footprint = boxes_[static_cast<std::size_t>(w)];
        // Growing the box by the radius reduces the moving circle to a point on a line. With a
        // half width of 0.5 and a radius of 0.4, a centre 0.7 from the middle is inside the grown
        // box (0.9) but outside the wall, so the wall itself is tested.
        OrientedBox grown = footprint;
        grown.half.x += radius;
        grown.half.z += radius;
        // Both ends take the box's own middle height, so differences in ground height do not
        // affect the result.
        const Vector3 a{from.x, footprint.center.y, from.z};
        const Vector3 b{to.x, footprint.center.y, to.z};
        // At an end that touches the wall only the wall itself counts.
        const OrientedBox& test = grown.contains(a) || grown.contains(b) ? footprint : grown;
        if (test.segmentEntry(a, b)) clear = false;
        return clear;
    });
    return clear;
}

bool Arena::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& path) {
    const float radius = navClearance;
    // The shortcut test uses the same clearance as the map, so shortening a path does not bring
    // the walker closer to walls than planned.
    return nav().findPath(from, to, path, 60000,
                          [this, radius](Vector3 a, Vector3 b) { return walkable(a, b, radius); });
}

// [SECTION] Things that happen

void Arena::fire(Side side, Vector3 origin, Vector3 direction, float speed, float damage, float range) {
    const float len =
        std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Rejects a zero length before the division below, and a zero speed because stepBullets
    // divides by the step length. Any other length will do: direction (3, 0, 4) at speed 50
    // becomes velocity (30, 0, 40).
    if (len <= 0.0f || speed <= 0.0f || range <= 0.0f) return;
    bullets_.push_back({origin, direction / len * speed, origin, damage, range, side});
}

void Arena::explode(Vector3 at, float radius) {
    blasts_.push_back({at, radius, engine().time().time});
    EventHub::of(engine()).raise(FactKind::Explosion);
    // A copy: a blast handler (a death hook) may add or remove fighters.
    scratch_.assign(combatants_.begin(), combatants_.end());
    for (Combatant* c : scratch_) {
        // Checked per fighter at its turn, because an earlier blastHit in this loop may have
        // killed or removed this one.
        if (!c->inArena() || !c->isAlive()) continue;
        if (flatDistance(at, c->position()) > radius) continue;
        if (!lineOfSight(at, c->position())) continue;
        c->blastHit(at);
    }
    scratch_.clear();
}

void Arena::onFixedUpdate() {
    const float dt = engine().time().fixedDeltaTime;
    stepBullets(dt);
    const double now = engine().time().time;
    std::erase_if(blasts_, [&](const Blast& b) { return now - b.time > kBlastShownSeconds; });
}

void Arena::stepBullets(float dt) {
    std::size_t kept = 0;
    // By index: the loop writes the bullets it keeps back into bullets_ as it goes.
    for (std::size_t i = 0; i < bullets_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        // A copy, so it stays valid if a hit handler adds bullets and the vector moves its
        // storage.
        Bullet b = bullets_[i];
        const Vector3 step = b.velocity * dt;
        const float stepLength = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
        // The last step is cut to the range left: a 1.2 m step with 0.5 m remaining tests and
        // moves only 0.5 m, and the bullet is then dropped.
        const float travel = std::min(stepLength, b.rangeLeft);
        const Vector3 end = b.position + step * (travel / stepLength);
        const RayHit hit = castRay(b.position, end, b.side, true);
        if (hit.combatant) {
            Combatant& target = *hit.combatant;
            target.bulletHit({hit.head, b.damage, b.side, b.origin});
            continue;
        }
        if (hit.wall) continue;
        b.position = end;
        b.rangeLeft -= travel;
        if (b.rangeLeft <= 0.0f) continue;
        // `kept` cannot pass `i`, so this overwrites only entries already read, and the surviving
        // bullets stay in firing order.
        bullets_[kept++] = b;
    }
    if (kept < bullets_.size())
        bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(kept), bullets_.end());
}

}  // namespace kit
