// Builders of the kit's standard objects, for scenes, templates, tests and benchmarks.
// Each fills an object (and gives it children) the way the kit expects to find it; a
// scene sets hooks and tuning on what they return. They work while a scene is being
// built, inside engine::Engine::instantiate, and on a live object alike: the object's
// callbacks run once the builder is done. On a live object that is when the builder
// returns, too early for hooks that creation runs (the player's weapon start-up): build
// into an inactive object, set the hooks, then activate it.
#pragma once

#include "engine/engine.hpp"
#include "kit/auto_fire.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_character.hpp"
#include "kit/vehicle.hpp"
#include "kit/wall.hpp"
#include "kit/weapon_chooser.hpp"
#include "kit/zombie.hpp"

namespace kit {

// The player character, tagged "Player": a PlayerCharacter, an Animator, an AutoFire,
// the eight guns of the gun table (children of "Weapons"; the MiniGun is the starting
// weapon), and "Body" and "Head" parts.
PlayerCharacter& buildPlayer(engine::Object& root);

// An enemy soldier with two empty waypoint slots, "Head", "Body" and "Arm" parts.
EnemySoldier& buildSoldier(engine::Object& root);
Zombie& buildZombie(engine::Object& root);

// A wall of `size` centred at `center` (its bottom at center.y - size.y / 2), turned so
// its local +Z points along `facing` on the ground.
Wall& buildWall(engine::Engine& engine, engine::Object* parent, engine::Vector3 center, engine::Vector3 size,
                engine::Vector3 facing = engine::kVectorForward);

DrivableVehicle& buildVehicle(engine::Object& root);

struct Hud {
    engine::Ref<CrosshairWidget> crosshair;
    engine::Ref<HealthWidget> health;
    engine::Ref<HeadshotIndicator> headshot;
    engine::Ref<WeaponChooser> chooser;  // built closed
};

// The kit's HUD under a canvas object: the crosshair, the health widget, the headshot
// indicator and the weapon chooser with eight buttons, each with a front-end layout.
Hud buildHud(engine::Engine& engine, engine::Object& canvas);

}  // namespace kit
