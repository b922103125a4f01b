// The frames whose cost we watch, shared by the benchmark program (bench/scene_bench.cpp)
// and the instruction-count program (bench/counts/frame_counts.cpp), so both measure the
// same states:
//
//   splash/consent      the first screen of a fresh install, waiting for the player
//   menu/<panel>        each panel of the main menu, standing open (bench::kMenuPanels)
//   mission/cut-scene   the mission's intro, before the player may act
//   mission/fight       the first level ten seconds in: its soldiers and the spawner's
//                       shoot at the player, who stands and takes it
//   mission/crowd       the battleground with 40 more soldiers in a ring 12 to 24 m round
//                       the player: 51 soldiers, a third of them shooting at a time
//   mission/battle      the battleground with the kit's bot fighting back, from ten to
//                       twenty seconds in: kills, deaths, removals and spawns
//
// In the fights the player's HP is put back before every frame, so the fight goes on.
// A scenario whose state ends (the cut scene after 30 s, the battle's window) says how
// many frames it lasts; a benchmark enters it again, untimed, when they are used up.
#pragma once

#include <string>
#include <vector>

#include "bench/game_fixture.hpp"

namespace bench {

struct Scenario {
    std::string name;
    GameRun::Start start = GameRun::Start::Menu;
    void (*enter)(GameRun&) = nullptr;
    void (*frame)(GameRun&) = nullptr;
    // Measured frames the state lasts after enter; 0 for as long as one likes.
    int lasts = 0;
    // Whether the frame should be idle: allocation-free and within the idle budget.
    bool idle = true;
};

inline void plainFrame(GameRun& game) { game.frame(); }

inline void fightFrame(GameRun& game) {
    game.player().hp = game.player().maxHp;
    game.frame();
}

inline void fightFor(GameRun& game, int frames) {
    for (int i = 0; i < frames; ++i) fightFrame(game);
}

inline std::vector<Scenario> scenarios() {
    std::vector<Scenario> all;
    all.push_back({"splash/consent", GameRun::Start::Consent, [](GameRun& g) { g.frames(60); }, plainFrame});
    for (const MenuPanel& panel : kMenuPanels) {
        // The panel is found again by name, so the entry function needs no capture.
        all.push_back({std::string("menu/") + panel.name, GameRun::Start::Menu, nullptr, plainFrame});
    }
    all.push_back({"mission/cut-scene", GameRun::Start::Menu,
                   [](GameRun& g) {
                       g.loadMission(0, 1);
                       g.frames(60);
                   },
                   plainFrame, 1500});
    all.push_back({"mission/fight", GameRun::Start::Menu,
                   [](GameRun& g) {
                       g.mission(0, 1);
                       fightFor(g, 600);
                   },
                   fightFrame, 0, false});
    all.push_back({"mission/crowd", GameRun::Start::Menu,
                   [](GameRun& g) {
                       g.mission(kBattleground, 1);
                       fightFor(g, 60);
                       g.surround(40);
                       fightFor(g, 300);
                   },
                   fightFrame, 0, false});
    all.push_back({"mission/battle", GameRun::Start::Menu,
                   [](GameRun& g) {
                       g.mission(kBattleground, 1);
                       g.addBot();
                       fightFor(g, 600);
                   },
                   fightFrame, 600, false});
    return all;
}

// Puts a fresh game into the scenario's state.
inline void enter(GameRun& game, const Scenario& s) {
    if (s.enter != nullptr) {
        s.enter(game);
        return;
    }
    for (const MenuPanel& panel : kMenuPanels) {
        if (s.name == std::string("menu/") + panel.name) openPanel(game, panel);
    }
}

}  // namespace bench
