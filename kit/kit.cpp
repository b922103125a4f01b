#include "kit/kit.hpp"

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

void registerTypes() {
    engine::registerType<Arena>();
    engine::registerType<EventHub>();
    engine::registerType<PlayerCharacter>();
    engine::registerType<Weapon>();
    engine::registerType<EnemySoldier>();
    engine::registerType<Zombie>();
    engine::registerType<Grenade>();
    engine::registerType<DrivableVehicle>();
    engine::registerType<Wall>();
    engine::registerType<CrosshairWidget>();
    engine::registerType<HealthWidget>();
    engine::registerType<HeadshotIndicator>();
    engine::registerType<WeaponChooser>();
    engine::registerType<WeaponButton>();
    engine::registerType<AutoFire>();
    engine::registerType<PlayerBot>();
}

}  // namespace kit
