// Scene content that shows or hides one object from a button, for screens that are not
// panels of a controller (the main menu's mode choice and its pop-up): a button binds
// Show or Hide next to its controller's handler.
#pragma once

#include "engine/engine.hpp"

namespace scenes {

class PanelSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;

    void Show() { target->setActive(true); }
    void Hide() { target->setActive(false); }

    static void reflect(engine::TypeBuilder<PanelSwitch>& t) {
        VH_FIELD(t, target);
        VH_OP(t, Show);
        VH_OP(t, Hide);
    }
};

}  // namespace scenes
