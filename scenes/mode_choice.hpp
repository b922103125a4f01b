// The main menu's mode-choice screen. It is not one of MainMenu's panels: the play
// button shows it once the menu has hidden its panels, and its own buttons hide it.
// Next hides it only when it led somewhere: the play button has just cleared both modes,
// and with neither set the menu opens no panel, so leaving would strand the player on an
// empty screen with no way back.
#pragma once

#include "engine/engine.hpp"
#include "game/menu/main_menu.hpp"

namespace scenes {

class ModeChoice : public engine::Behaviour {
public:
    void Show() { object().setActive(true); }
    void Hide() { object().setActive(false); }
    void HideIfModeChosen() {
        if (MainMenu::Mode1 || MainMenu::Mode2) Hide();
    }

    static void reflect(engine::TypeBuilder<ModeChoice>& t) {
        VH_OP(t, Show);
        VH_OP(t, Hide);
        VH_OP(t, HideIfModeChosen);
    }
};

}  // namespace scenes
