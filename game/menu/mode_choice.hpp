// The main menu's mode-choice screen. It is not one of MainMenu's panels: the play
// button shows it once the menu has hidden its panels, and its own buttons hide it.
// Next hides it only when it led somewhere: the play button has just cleared both modes,
// and with neither set the menu opens no panel, so leaving would strand the player on an
// empty screen with no way back.
#pragma once

#include "engine/engine.hpp"
#include "game/menu/main_menu.hpp"

namespace menu {

class ModeChoice : public engine::Behaviour {
public:
    void show() { object().setActive(true); }
    void hide() { object().setActive(false); }
    void hideIfModeChosen() {
        if (MainMenu::Mode1 || MainMenu::Mode2) hide();
    }

    static void reflect(engine::TypeBuilder<ModeChoice>& t) {
        VH_OP(t, show);
        VH_OP(t, hide);
        VH_OP(t, hideIfModeChosen);
    }
};

}  // namespace menu
