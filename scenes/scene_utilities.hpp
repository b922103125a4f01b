// Scene pieces built from the small utility behaviours, shared by the scene builders:
// the loading screens' wheel and percentage, buttons that tint as they are pressed, a
// turning display stand, and the mission camera's aim and its shake on a grenade blast.
#pragma once

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace scenes {

// A wheel that fills over and over, and a slider that runs once to its end in `seconds`
// (the time the screen is expected to show) with its percentage beside it.
void addLoadingProgress(engine::Engine& e, engine::Object& screen, float seconds);

// Gives the button its press colours and a PressedBtn, which tints the pictures and
// labels under it as the pointer goes down, up, in and out.
void makePressable(engine::Button& button);

// Every button on the object and under it, as makePressable.
void makePressableAll(engine::Object& root);

// Turns a display stand slowly about its upright axis, every frame; an EngineError when
// the scene has no stand there.
void addTurntable(engine::Object* stand);

// The mission camera: it turns to keep `player` in view, and shakes for half a second
// whenever a grenade goes off. Nothing else may move it: the shake keeps it where it was
// when it was switched on.
void addMissionCameraEffects(engine::Object& camera, engine::Object& player);

}  // namespace scenes
