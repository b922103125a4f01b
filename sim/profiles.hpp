// The habits a simulated player can have: how long it plays a day, whether it claims the
// daily reward, how many of the rewarded videos on offer it watches, how well the kit's
// bot plays for it and what it spends its gems on first. One row each, by name.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sim {

enum class Spend {
    Nothing,   // keeps its gems
    Guns,      // the cheapest gun it lacks, in the gun store before a mission
    Wardrobe,  // the cheapest wardrobe item it lacks, in the costume studio
};

struct Profile {
    const char* name;
    const char* habit;  // one line for the summary
    // Minutes of play a day on average; each day draws from 75% to 125% of it.
    double minutesPerDay;
    bool claimsDaily;
    // Share of the day's rewarded videos on offer on the main screen and in the shop that
    // it watches (two rounds of the five offers a day).
    double videoShare;
    // Wardrobe videos a day, all for the locked item with the fewest videos left.
    int wardrobeVideos;
    // 0 to 1: how close the bot lets enemies come before it shoots (1 keeps its distance).
    double botSkill;
    Spend buysFirst;
    // Plays missions at all.
    bool playsMissions;
};

std::span<const Profile> profiles();
const Profile* findProfile(std::string_view name);
// "missions, watcher, ..." for messages.
std::string profileNames();
const char* spendName(Spend spend);

}  // namespace sim
