/*
 * Registers the level's scene fields, publishes the level as the current instance on creation, and
 * at start fills patrol slots 0 and 1 of each listed soldier from two shared point indexes.
 */
#include "game/mission/specifec_levels_properties.hpp"

#include <string>

#include "game/mission/bounded_draws.hpp"

namespace {

constexpr float kShortestWait = 1.0f;
constexpr float kLongestWait = 10.0f;

}  // namespace

void Specifec_Levels_Properties::reflect(engine::TypeBuilder<Specifec_Levels_Properties>& t) {
    VH_FIELD(t, Total_Enemies);
    VH_FIELD(t, Enemies_WayPoints);
    VH_FIELD(t, enemy);
    VH_FIELD(t, SkyBox);
    VH_FIELD(t, light);
    VH_INSTANCE(t, instance);
}

void Specifec_Levels_Properties::onCreate() { instance = this; }

// Every pre-placed soldier patrols between the same two distinct points, each with its
// own waits.
void Specifec_Levels_Properties::onStart() {
    engine::Random& random = engine().random();
    const int n = Enemies_WayPoints.size();
    const int a = random.range(0, n);
    for (const auto& soldier : enemy) {
        kit::WaypointSlot& slot = soldier->patrol.waypoints[0];
        slot.destination = Enemies_WayPoints[a];
        // Drawn inside the loop, so soldiers sharing a point don't all wait equally long there.
        slot.waitTime = random.range(kShortestWait, kLongestWait);
    }
    // The draw here counts as the first, and the loop redraws while it repeats the first point.
    // With a single point each draw gives 0, so the loop stops at kMaxDraws and both slots use
    // point 0.
    int b = random.range(0, n);
    for (int draws = 1; b == a && draws < mission::kMaxDraws; ++draws) b = random.range(0, n);
    if (b == a) {
        engine().log().write("MISSION: Specifec_Levels_Properties: no second patrol point among " +
                             std::to_string(n) + " after " + std::to_string(mission::kMaxDraws) +
                             " draws; both patrol slots use point " + std::to_string(a));
    }
    for (const auto& soldier : enemy) {
        kit::WaypointSlot& slot = soldier->patrol.waypoints[1];
        slot.destination = Enemies_WayPoints[b];
        slot.waitTime = random.range(kShortestWait, kLongestWait);
    }
}
