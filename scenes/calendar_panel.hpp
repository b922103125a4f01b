// The main menu's daily-reward panel: the week's seven cards, the countdown, the claim
// control and the way back, with the calendar's view and its running-total listener on
// the panel. MainMenu opens it from the main screen's daily-reward button.
#pragma once

#include "engine/engine.hpp"

class MainMenu;

namespace scenes {

// Builds the panel (inactive) under `canvas`, gives it to the menu and returns it.
engine::Object& buildCalendarPanel(engine::Engine& e, engine::Object& canvas, MainMenu& menu);

// The main screen's button that opens the panel.
void addDailyRewardButton(engine::Engine& e, engine::Object& mainScreen, MainMenu& menu);

}  // namespace scenes
