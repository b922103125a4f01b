/*
 * Keeps the play habits in one constant table and hands them out as a span, one at a time by name,
 * or as a joined list of names. The table has static storage, so the span and the pointers stay
 * valid for the whole run and callers may keep them.
 */
#include "sim/profiles.hpp"

#include <array>

namespace sim {

namespace {

constexpr std::array<Profile, 5> kProfiles{{
    {"missions", "plays missions only: no daily reward, no videos, buys nothing", 20, false, 0.0, 0, 0.8,
     Spend::Nothing, true},
    {"watcher",
     "plays missions, claims the daily reward and watches every video on the main screen and in the shop", 20,
     true, 1.0, 0, 0.8, Spend::Nothing, true},
    {"collector", "buys the cheapest wardrobe item it lacks and watches wardrobe videos", 25, true, 0.5, 6,
     0.6, Spend::Wardrobe, true},
    {"gunner", "buys the cheapest gun it lacks and takes its best gun into missions", 25, true, 0.3, 0, 0.9,
     Spend::Guns, true},
    {"daily", "opens the game to claim the daily reward and leaves", 1, true, 0.0, 0, 0.0, Spend::Nothing,
     false},
}};

}  // namespace

std::span<const Profile> profiles() { return kProfiles; }

const Profile* findProfile(std::string_view name) {
    for (const Profile& p : kProfiles) {
        if (name == p.name) return &p;
    }
    // An unknown name is a normal answer, so callers test for null.
    return nullptr;
}

std::string profileNames() {
    std::string names;
    // The separator is chosen before the name is added, so the first name gets none: "missions",
    // then "missions, watcher".
    for (const Profile& p : kProfiles) names += (names.empty() ? "" : ", ") + std::string(p.name);
    return names;
}

const char* spendName(Spend spend) {
    switch (spend) {
        case Spend::Nothing:
            return "nothing";
        case Spend::Guns:
            return "guns";
        case Spend::Wardrobe:
            return "wardrobe";
    }
    return "?";
}

}  // namespace sim
