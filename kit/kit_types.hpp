// Every reflected kit class, in one list: kit::registerTypes registers them, and the
// tests check the list against the classes whose sources describe themselves.
#pragma once

#include "engine/reflection.hpp"
#include "kit/arena.hpp"
#include "kit/auto_fire.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/event_hub.hpp"
#include "kit/grenade.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_bot.hpp"
#include "kit/player_character.hpp"
#include "kit/vehicle.hpp"
#include "kit/wall.hpp"
#include "kit/weapon.hpp"
#include "kit/weapon_chooser.hpp"
#include "kit/zombie.hpp"

namespace kit {

using KitTypes = engine::TypeList<Arena, EventHub, PlayerCharacter, Weapon, EnemySoldier, Zombie, Grenade,
                                  DrivableVehicle, Wall, CrosshairWidget, HealthWidget, HeadshotIndicator,
                                  WeaponChooser, WeaponButton, AutoFire, PlayerBot>;

}  // namespace kit
