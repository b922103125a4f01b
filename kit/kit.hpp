// The shooter kit: the combat of a mission on the ground plane, headless and
// deterministic for a seed (the engine's random numbers only, physics in fixed steps).
//
//   Arena             the battlefield: who is in the fight, bullets in flight, walls,
//                     line of sight, paths (arena.hpp)
//   EventHub          the events the HUD listens to, and the facts the displays take
//                     (event_hub.hpp, presentation.hpp)
//   PlayerCharacter   the player, its weapons, grenades and vehicle (player_character.hpp)
//   EnemySoldier      a soldier with a patrol, sight, a rifle and the game's hooks
//   Zombie            an enemy whose deaths the game does not count
//   Grenade, DrivableVehicle, Wall
//   CrosshairWidget, HealthWidget, HeadshotIndicator, WeaponChooser, AutoFire
//   AimAssist         catches and follows a target along a way, for front ends and the
//                     bot (aim_assist.hpp)
//   MissionAction     what a key, a button or a stick means to the player character, and
//                     perform() (mission_actions.hpp)
//   PlayerBot         plays the player character
//
// The game connects through hook points, std::function members that run in place of one
// of the kit's operations (each header lists its own): PlayerCharacter (death, grenade
// request, weapon start-up, weapon swap, health kit), EnemySoldier (death, head hit), WeaponChooser
// (set-up, show, refresh, set icon), AutoFire (reading and saving the setting) and
// HealthWidget (the HP-changed handler). Without hooks the kit plays on its own.
//
// prefabs.hpp builds the standard objects; training_ground.hpp a small level.
#pragma once

namespace kit {

// Registers every reflected kit class, so scripts can name them (and their statics)
// before an instance exists.
void registerTypes();

}  // namespace kit
