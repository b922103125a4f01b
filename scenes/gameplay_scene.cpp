// "GamePlay": one mission. Its content (the mission controller, the level objects, the
// player and the HUD) comes with the mission; until then the scene is empty, so the
// menu's play flow can already load it.
#include "engine/engine.hpp"
#include "scenes/game_scenes.hpp"

namespace scenes {

void buildGamePlay(engine::Engine& /*e*/) {}

}  // namespace scenes
