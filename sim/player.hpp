// One simulated player: a save of its own and a virtual clock, and a habit (a profile).
// Each day starts the real game on that save, plays the day's session through the game's
// screens (the splash, the daily-reward calendar, the shop's and the main screen's
// videos, the costume studio, the gun store, missions played by the kit's bot) and quits;
// between days the clock moves on one day. Ads answer as in play: every request is
// filled, every video runs to its end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/clock.hpp"
#include "frontend/game.hpp"
#include "frontend/session.hpp"

#include "sim/profiles.hpp"
#include "sim/random.hpp"

namespace sim {

// The player's state at the end of a day, as the save holds it, and what the day held.
struct DayRow {
    int day = 0;  // from 1
    int gems = 0;
    int cash = 0;
    int levels = 0;  // campaign levels unlocked
    int guns = 0;
    int wardrobe = 0;
    int videos = 0;
    int won = 0;
    int lost = 0;
    double minutes = 0;
};

// The first day the player owned a catalog item (index into catalog()).
struct ItemReached {
    int item = 0;
    int day = 0;
};

class Player {
public:
    // `save` must not exist yet; it is the player's own and removed by the caller.
    // `minutes`: minutes of play a day instead of the profile's own, when above 0.
    Player(frontend::Game game, const Profile& profile, std::uint64_t seed, std::filesystem::path save,
           double minutes = 0);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Plays the next day and returns its row; the items first owned that day are added to
    // reached().
    DayRow playDay();
    [[nodiscard]] const std::vector<ItemReached>& reached() const { return reached_; }

private:
    class Day;

    const Profile& profile_;
    double minutesPerDay_;
    Random random_;
    engine::VirtualClock clock_;
    frontend::Session session_;
    int day_ = 0;
    // The last campaign level has been won: missions are the battleground's from now on.
    bool campaignDone_ = false;
    std::vector<bool> owned_;
    std::vector<ItemReached> reached_;
};

}  // namespace sim
