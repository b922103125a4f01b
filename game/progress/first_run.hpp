// The values a new installation starts from. MainMenu runs the first-run initialisation
// when "once" is still 0; the plain store writes of it live here, the steps that touch
// the menu's screen (quality label, avatar, profile panel) stay in MainMenu, which
// writes "once" last so an interrupted first run is repeated whole.
#pragma once

namespace progress {

// The balances, stock, default name and worn items, then every video counter, in the
// order a first run writes them. "once" is not written here.
void writeFirstRunDefaults();

}  // namespace progress
