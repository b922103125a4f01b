// The builders of the game's own scenes, registered in the build's scene order by
// install(): "Splash" (consent and first load), "MainMenu" (every menu panel) and
// "GamePlay" (one mission).
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

void buildSplash(engine::Engine& e);
void buildMainMenu(engine::Engine& e);
void buildGamePlay(engine::Engine& e);

// Registers the three scenes under the names and build indexes of the scene table.
void addGameScenes(engine::Engine& e);

}  // namespace scenes
