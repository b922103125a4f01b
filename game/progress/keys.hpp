// The keys the game keeps in PrefsStore, and the item families whose keys are built
// from a prefix and an index. Every key the game reads or writes is named here, so a
// misspelt key is a compile error instead of a value that silently reads 0.
//
// Keys are case-sensitive and used exactly as written, including the odd ones: the
// gloves' owned flag is "Gloves0" while its counter is "gloves0videos", and shoes use
// the singular "shoe" everywhere.
#pragma once

#include <array>
#include <string>

namespace progress {

// [SECTION] Single keys
inline constexpr const char* kPolicy = "policy";
inline constexpr const char* kOnce = "once";
inline constexpr const char* kName = "name";
inline constexpr const char* kProfileImg = "ProfileImg";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kQuality = "quality";
inline constexpr const char* kGems = "gems";
inline constexpr const char* kCash = "cash";
inline constexpr const char* kGrenade = "grenade";
inline constexpr const char* kHealth = "health";
inline constexpr const char* kCurrentGun = "currentGun";
inline constexpr const char* kVehicle1 = "vehicle1";
inline constexpr const char* kCurrentVehicle = "currentVehicle";
inline constexpr const char* kLevels = "levels";
inline constexpr const char* kCurrentShirt = "currentShirt";
inline constexpr const char* kCurrentBottom = "currentBottom";
inline constexpr const char* kCurrentCap = "currentCap";
inline constexpr const char* kCurrentShoe = "currentShoe";
inline constexpr const char* kCurrentGlasses = "currentGlasses";
inline constexpr const char* kCurrentGloves = "currentGloves";
inline constexpr const char* kAutoShot = "AutoShot";
inline constexpr const char* kMyRewardKey = "MY_REWARD_KEY";

// The highest index "levels" can hold: 50 levels, the first always playable.
inline constexpr int kLastLevel = 49;

// [SECTION] Item families
// An item is owned when ownedPrefix + index holds 1; videosPrefix + index + "videos"
// counts the rewarded videos it still needs.
struct ItemFamily {
    const char* ownedPrefix;
    const char* videosPrefix;
    int count;  // item indexes 0 .. count - 1
};

inline constexpr ItemFamily kGuns{"gun", "gun", 8};
inline constexpr ItemFamily kShirts{"shirt", "shirt", 13};
inline constexpr ItemFamily kBottoms{"bottom", "bottom", 11};
inline constexpr ItemFamily kCaps{"cap", "cap", 12};
inline constexpr ItemFamily kShoes{"shoe", "shoe", 7};
inline constexpr ItemFamily kGlasses{"glasses", "glasses", 4};
inline constexpr ItemFamily kGloves{"Gloves", "gloves", 1};

// "gun" + 3 is "gun3": plain decimal digits, no sign, no leading zeros.
inline std::string ownedKey(const ItemFamily& family, int index) {
    return family.ownedPrefix + std::to_string(index);
}
inline std::string videosKey(const ItemFamily& family, int index) {
    return family.videosPrefix + std::to_string(index) + "videos";
}

// The video counters a first run writes, in the order it writes them: guns 1 to 7
// (gun 0 is owned from the start and has no counter), glasses, shirts, shoes, caps,
// bottoms, gloves.
struct FirstRunCounters {
    const ItemFamily* family;
    int firstIndex;
    std::array<int, 13> videos;  // by index from firstIndex upward; only `count` used
    int count;
};

inline constexpr std::array<FirstRunCounters, 7> kFirstRunCounters{{
    {&kGuns, 1, {10, 10, 15, 10, 10, 10, 15}, 7},
    {&kGlasses, 0, {3, 5, 7, 10}, 4},
    {&kShirts, 0, {3, 5, 6, 7, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 13},
    {&kShoes, 0, {3, 5, 7, 10, 10, 10, 10}, 7},
    {&kCaps, 0, {1, 2, 3, 5, 7, 9, 10, 10, 10, 10, 10, 10}, 12},
    {&kBottoms, 0, {2, 3, 4, 5, 7, 9, 10, 10, 10, 10, 10}, 11},
    {&kGloves, 0, {5}, 1},
}};

// Every index of every family gets exactly one counter on the first run (gun 0 aside).
constexpr bool coversFamilies() {
    for (const FirstRunCounters& c : kFirstRunCounters) {
        if (c.firstIndex + c.count != c.family->count) return false;
    }
    return true;
}
static_assert(coversFamilies(), "a first-run counter row does not cover its family's indexes");

}  // namespace progress
