/*
 * Ties the toggle's value change to OnToggleClick by a name string, which a rename must follow.
 */
#include "game/util/switch_panels.hpp"

#include "engine/widgets.hpp"

void SwitchPanels::onCreate() {
    auto* toggle = getComponent<engine::Toggle>();
    if (!toggle) throw engine::NullReferenceError("SwitchPanels needs a toggle on its own object");
    toggle->onValueChanged.bindValue(*this, "OnToggleClick");
}
