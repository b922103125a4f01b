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

// A gun a block, its fields named; the formatter would put each field on a line of its own.
// clang-format off
inline constexpr std::array<GunSpec, 8> kGuns{{
    {.name = "MiniGun", .tag = "MiniGun", .icon = "icon_minigun",
     .magazineSize = 100, .reserveBullets = 1900, .fireRate = 12.0f, .damage = 18.0f,
     .spread = 0.05f, .scopedSpread = 0.035f, .range = 35.0f, .reloadSeconds = 3.0f,
     .firstPersonScope = false},
    {.name = "Sniper", .tag = "Sniper", .icon = "icon_sniper",
     .magazineSize = 5, .reserveBullets = 30, .fireRate = 0.8f, .damage = 150.0f,
     .spread = 0.06f, .scopedSpread = 0.002f, .range = 90.0f, .reloadSeconds = 2.5f,
     .firstPersonScope = true},
    {.name = "M4", .tag = "M4", .icon = "icon_m4",
     .magazineSize = 30, .reserveBullets = 210, .fireRate = 8.0f, .damage = 30.0f,
     .spread = 0.035f, .scopedSpread = 0.02f, .range = 50.0f, .reloadSeconds = 1.8f,
     .firstPersonScope = false},
    {.name = "Machine Gun", .tag = "MachineGun", .icon = "icon_machinegun",
     .magazineSize = 60, .reserveBullets = 240, .fireRate = 10.0f, .damage = 32.0f,
     .spread = 0.045f, .scopedSpread = 0.03f, .range = 45.0f, .reloadSeconds = 3.0f,
     .firstPersonScope = false},
    {.name = "AK 47", .tag = "AK47", .icon = "icon_ak47",
     .magazineSize = 30, .reserveBullets = 210, .fireRate = 7.0f, .damage = 40.0f,
     .spread = 0.04f, .scopedSpread = 0.025f, .range = 50.0f, .reloadSeconds = 2.0f,
     .firstPersonScope = false},
    {.name = "Aug", .tag = "Aug", .icon = "icon_aug",
     .magazineSize = 30, .reserveBullets = 210, .fireRate = 8.0f, .damage = 38.0f,
     .spread = 0.03f, .scopedSpread = 0.015f, .range = 55.0f, .reloadSeconds = 2.0f,
     .firstPersonScope = false},
    {.name = "Val", .tag = "Val", .icon = "icon_val",
     .magazineSize = 20, .reserveBullets = 200, .fireRate = 9.0f, .damage = 36.0f,
     .spread = 0.03f, .scopedSpread = 0.018f, .range = 45.0f, .reloadSeconds = 1.8f,
     .firstPersonScope = false},
    {.name = "Rifle", .tag = "Rifle", .icon = "icon_rifle",
     .magazineSize = 10, .reserveBullets = 90, .fireRate = 2.0f, .damage = 90.0f,
     .spread = 0.015f, .scopedSpread = 0.006f, .range = 70.0f, .reloadSeconds = 2.2f,
     .firstPersonScope = false},
}};
// clang-format on

// The icon registered for a weapon tag; "" for a tag no gun has.
std::string_view iconForTag(std::string_view tag);

}  // namespace kit
