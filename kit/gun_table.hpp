// The eight guns of the player character, in the gun store's order: index i of the
// player's weapon list is the gun whose store keys are "gun" + i. One row per gun with
// the numbers the combat model uses; prefabs.cpp builds the weapon objects from it.
//
// Spread is a tangent, not an angle: the largest sideways (and half as much vertical)
// deviation per metre of flight. It keeps every shot to plain arithmetic, so a seed
// replays the same bullets on any machine (no sin/cos from the maths library).
#pragma once

#include <array>
#include <string_view>

namespace kit {

struct GunSpec {
    std::string_view name;  // as the gun store shows it
    std::string_view tag;   // the weapon object's tag; also selects the icon
    std::string_view icon;  // sprite name
    int magazineSize;
    // Carried besides the magazine at the start of a mission. The MiniGun is every player's
    // gun from the first run and often the only one, and the levels hold no ammunition to
    // pick up: its supply is three times what the kit's bot fires in the hungriest mission,
    // so a new player who misses more still finishes every level with it alone.
    int reserveBullets;
    float fireRate;      // shots per second
    float damage;        // per bullet on the body; a head hit doubles it
    float spread;        // hip fire
    float scopedSpread;  // while aiming (through the scope for the Sniper)
    float range;         // metres a bullet flies
    float reloadSeconds;
    bool firstPersonScope;  // aiming looks through a first-person scope
};

inline constexpr std::array<GunSpec, 8> kGuns{{
    {"MiniGun", "MiniGun", "icon_minigun", 100, 1900, 12.0f, 18.0f, 0.05f, 0.035f, 35.0f, 3.0f, false},
    {"Sniper", "Sniper", "icon_sniper", 5, 30, 0.8f, 150.0f, 0.06f, 0.002f, 90.0f, 2.5f, true},
    {"M4", "M4", "icon_m4", 30, 210, 8.0f, 30.0f, 0.035f, 0.02f, 50.0f, 1.8f, false},
    {"Machine Gun", "MachineGun", "icon_machinegun", 60, 240, 10.0f, 32.0f, 0.045f, 0.03f, 45.0f, 3.0f,
     false},
    {"AK 47", "AK47", "icon_ak47", 30, 210, 7.0f, 40.0f, 0.04f, 0.025f, 50.0f, 2.0f, false},
    {"Aug", "Aug", "icon_aug", 30, 210, 8.0f, 38.0f, 0.03f, 0.015f, 55.0f, 2.0f, false},
    {"Val", "Val", "icon_val", 20, 200, 9.0f, 36.0f, 0.03f, 0.018f, 45.0f, 1.8f, false},
    {"Rifle", "Rifle", "icon_rifle", 10, 90, 2.0f, 90.0f, 0.015f, 0.006f, 70.0f, 2.2f, false},
}};

// The icon registered for a weapon tag; "" for a tag no gun has.
std::string_view iconForTag(std::string_view tag);

}  // namespace kit
