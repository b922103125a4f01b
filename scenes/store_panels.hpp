// The main menu's stores as scene data: the gun store, the vehicle store and the shop,
// each with its class on the panel object and its controls bound to that class and to
// the menu's handlers, and the main screen's way into the shop with its watch-video
// button. Every store shows the gem balance, which the menu rewrites every frame.
#pragma once

#include "engine/engine.hpp"

class MainMenu;

namespace scenes {

// Builds the gun store panel (inactive) under `canvas` and gives it to the menu.
void buildGunStore(engine::Engine& e, engine::Object& canvas, MainMenu& menu);

// The gem balance in a panel's top right corner, one more of the menu's `GemTxt`.
void gemCounter(engine::Engine& e, engine::Object& parent, MainMenu& menu);

// Fill the menu's shop and vehicle store panels, which the menu already holds.
void fillShop(engine::Engine& e, engine::Object& shop, MainMenu& menu);
void fillVehicleStore(engine::Engine& e, engine::Object& vehicles, MainMenu& menu);

// The main screen's shop button and its watch-video button (a cash reward).
void addShopButtons(engine::Engine& e, engine::Object& mainScreen, MainMenu& menu);

}  // namespace scenes
