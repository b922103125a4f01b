// A toggle that switches between two panels: on shows Menu and hides Panel, off the
// other way round. It listens to the toggle of its own object from its creation.
#pragma once

#include "engine/engine.hpp"

class SwitchPanels : public engine::Behaviour {
public:
    engine::Ref<engine::Object> Menu;
    engine::Ref<engine::Object> Panel;

    void OnToggleClick(bool isActive) {
        Menu->setActive(isActive);
        Panel->setActive(!isActive);
    }

    static void reflect(engine::TypeBuilder<SwitchPanels>& t) {
        VH_FIELD(t, Menu);
        VH_FIELD(t, Panel);
        VH_OP(t, OnToggleClick);
    }

protected:
    void onCreate() override;
};
