// The mission's "Auto fire" switch on the pause panel: the kit's settings for automatic
// fire. Each time the panel opens it asks the kit to read the setting again (the kit's
// settings opening) and shows it; flipping the switch is bound to the kit's own switch,
// whose hook stores "AutoShot" as 1 or 0.
#pragma once

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "kit/auto_fire.hpp"

namespace mission {

class AutoFireSwitch : public engine::Behaviour {
public:
    engine::Ref<kit::AutoFire> autoFire;

    static void reflect(engine::TypeBuilder<AutoFireSwitch>& t) { VH_FIELD(t, autoFire); }

protected:
    void onEnable() override {
        autoFire->openSettings();
        engine::Ref<engine::Toggle>(getComponent<engine::Toggle>())->setIsOnWithoutNotify(autoFire->autoFire);
    }
};

}  // namespace mission
