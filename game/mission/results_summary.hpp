// The mission's results in words, for the completion and failure panels: kills, head
// hits, the cash and gems the mission paid and the time spent in play, each as one text
// ("Kills 7", "Gems +2", "Time 1:23"). MissionClock sits on the HUD panel, which is active
// exactly while the player fights (not during the cut scene, a pause or after the last
// kill or the player's death), and adds up the scaled frame times while it runs.
// ResultsSummary sits on a results panel and writes its texts each time the panel opens,
// from the controller's published counts; the controller's own result texts stay as they are.
#pragma once

#include <cmath>
#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "game/menu/main_menu.hpp"
#include "game/mission/game_play.hpp"

namespace mission {

class MissionClock : public engine::Behaviour {
public:
    float seconds = 0;

    static void reflect(engine::TypeBuilder<MissionClock>& t) { VH_FIELD(t, seconds); }

protected:
    void onUpdate() override { seconds += engine().time().deltaTime; }
};

class ResultsSummary : public engine::Behaviour {
public:
    engine::Ref<MissionClock> clock;
    // The failure panel pays no gems; the completion panel pays the mode's.
    bool completed = false;
    engine::Ref<engine::Text> killsTxt, headshotsTxt, cashTxt, gemsTxt, timeTxt;

    static void reflect(engine::TypeBuilder<ResultsSummary>& t) {
        VH_FIELD(t, clock);
        VH_FIELD(t, completed);
        VH_FIELD(t, killsTxt);
        VH_FIELD(t, headshotsTxt);
        VH_FIELD(t, cashTxt);
        VH_FIELD(t, gemsTxt);
        VH_FIELD(t, timeTxt);
    }

    // Whole seconds as minutes and two-digit seconds: 83 s reads "1:23", an hour "60:00".
    static std::string clockText(float seconds) {
        const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
        const long rest = whole % 60;
        return std::to_string(whole / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
    }

protected:
    void onEnable() override {
        if (!GamePlay::instance) return;
        const GamePlay& play = *GamePlay::instance;
        // The same pay as the controller's: 100 a kill, 200 a head hit, gems only on completion.
        const int cash = play.headshots * 200 + play.Killed_Enemies * 100;
        int gems = 0;
        if (completed) gems = MainMenu::Mode1 ? 2 : (MainMenu::Mode2 ? 5 : 0);
        if (killsTxt) killsTxt->text = "Kills " + std::to_string(play.Killed_Enemies);
        if (headshotsTxt) headshotsTxt->text = "Headshots " + std::to_string(play.headshots);
        if (cashTxt) cashTxt->text = "Cash +" + std::to_string(cash);
        if (gemsTxt) gemsTxt->text = "Gems +" + std::to_string(gems);
        if (timeTxt) timeTxt->text = "Time " + clockText(clock ? clock->seconds : 0);
    }
};

}  // namespace mission
