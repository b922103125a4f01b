// The game's versions of the shooter kit operations it replaces, and the calls that set
// them on the kit's hook points. They connect the kit to the mission controller
// (GamePlay::instance) and to the player's stock in PrefsStore: enemy deaths and head
// hits are counted and paid, the player's death ends the mission, grenades come out of
// the stored count, the guns the player may draw follow the gun store, the weapon
// chooser shows owned and unowned guns apart with the current one green, and the
// automatic-fire setting lives under "AutoShot". The kit's HUD health widget is emptied:
// the bar the player sees is the controller's healthBar.
//
// Hooks that the kit runs when an object is created (weapon start-up, the chooser's
// set-up, the automatic-fire setting) must be set before the object is first activated:
// scene builders hold those objects inactive until they have called these.
#pragma once

#include <string>

#include "engine/math.hpp"
#include "kit/auto_fire.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_character.hpp"
#include "kit/weapon_chooser.hpp"

namespace mission {

// [SECTION] Setting the hooks
void hookPlayer(kit::PlayerCharacter& player);
void hookSoldier(kit::EnemySoldier& soldier);
void hookChooser(kit::WeaponChooser& chooser);
void hookAutoFire(kit::AutoFire& autoFire);
void hookHealthWidget(kit::HealthWidget& widget);

// [SECTION] The replaced operations
void enemyDeath(kit::EnemySoldier& soldier);
void headHit(kit::EnemySoldier& soldier);
void playerDeath(kit::PlayerCharacter& player);
void grenadeThrowRequest(kit::PlayerCharacter& player);
void weaponStartup(kit::PlayerCharacter& player);
void weaponSwapRequest(kit::PlayerCharacter& player, int i);

void chooserSetUp(kit::WeaponChooser& chooser);
void chooserShow(kit::WeaponChooser& chooser);
void chooserSetIcon(kit::WeaponChooser& chooser, kit::WeaponButton& button, const std::string& icon, int gun);
// The current gun's button green, the one selected before it white again.
void chooserRecolour();

[[nodiscard]] bool autoFireSetting();
void saveAutoFireSetting(bool on);

// (255, 255, 255, 255) and (0, 255, 0, 255): the channels saturate, so they show as
// opaque white and opaque pure green.
inline constexpr engine::Color kOwnedColour{255, 255, 255, 255};
inline constexpr engine::Color kCurrentColour{0, 255, 0, 255};

}  // namespace mission
