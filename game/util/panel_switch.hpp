// Shows or hides one object from a button, for screens that are not panels of a
// controller (the main menu's mode choice and its pop-up, the studio's and the level
// list's highlights): a button binds show or hide next to its controller's handler.
#pragma once

#include "engine/engine.hpp"

namespace util {

class PanelSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;

    void show() { target->setActive(true); }
    void hide() { target->setActive(false); }

    static void reflect(engine::TypeBuilder<PanelSwitch>& t) {
        VH_FIELD(t, target);
        VH_OP(t, show);
        VH_OP(t, hide);
    }
};

}  // namespace util
