// A tiny game for the runner's kit steps: the training ground as its one mission scene,
// with hooks that count into a reflected Tally the way the game's mission code would,
// and a scene without any kit.
#pragma once

#include "engine/engine.hpp"
#include "frontend/game.hpp"

namespace kittest {

class Tally : public engine::Behaviour {
public:
    static inline engine::Ref<Tally> instance;
    int kills = 0;
    int headHits = 0;
    int playerDeaths = 0;
    int swapsAsked = 0;

    static void reflect(engine::TypeBuilder<Tally>& t);

protected:
    void onCreate() override { instance = this; }
};

// Scenes: "Yard" (build index 0) and "Empty" (1).
frontend::Game kitGame();

}  // namespace kittest
