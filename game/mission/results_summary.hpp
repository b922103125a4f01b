// What the results panels add to the controller's own rows (head hits, kills and the cash
// reward): the time spent in play, as one more row of the same kind ("Time" "1:23"), so
// each figure shows once; the gems a mission pays are not shown. MissionClock sits
// on the HUD panel, which is active exactly while the player fights (not during the cut
// scene, a pause or after the last kill or the player's death), and adds up the scaled
// frame times while it runs. ResultsSummary sits on a results panel and writes its values
// each time the panel opens; the controller's own result texts stay as they are.
#pragma once

#include <cmath>
#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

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
    engine::Ref<engine::Text> timeTxt;

    static void reflect(engine::TypeBuilder<ResultsSummary>& t) {
        VH_FIELD(t, clock);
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
        if (timeTxt) timeTxt->text = clockText(clock ? clock->seconds : 0);
    }
};

}  // namespace mission
