// The in-mission weapon chooser: a panel of buttons, one per weapon slot of the player.
// Opening it (activating its object) shows the weapons with their bullets and icons;
// picking a button asks the player to swap to that weapon (PlayerCharacter::swapWeapon,
// with its own hook) and closes the panel.
//
// Each button (WeaponButton) has a weapon image, a disabled-weapon image shown instead
// when the weapon cannot be used, an info text and a button id (the weapon index, -1 for
// an empty slot).
//
// [SECTION] Hook points
// The game changes how the chooser looks. Each step runs its hook when set, the kit's own
// otherwise:
//
//   set-up (created)          -> setUpHook(chooser);  default: selectedGun = the drawn weapon
//   starts showing (enabled)  -> showHook(chooser);   default: selectedButtonId = -1; refreshButtons()
//   refreshButtons()          -> refreshHook(chooser); default kitRefreshButtons()
//   setIcon(button, icon, i)  -> setIconHook(...);    default kitSetIcon(): weapon image on with the icon
//
// kitRefreshButtons publishes the chooser as `current`, then for each button i: if the
// player has a weapon at i, text = magazine + reserve bullets, icon = the icon of the
// weapon's tag, id = i; otherwise "", no icon, -1. It sets the text, then the icon (through
// setIcon, so a replaced setIcon applies), then the id.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/errors.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"

namespace kit {

class PlayerCharacter;
class WeaponChooser;

class WeaponButton : public engine::Behaviour {
public:
    engine::Ref<engine::Image> weaponImage;
    engine::Ref<engine::Image> disabledWeaponImage;
    engine::Ref<engine::Text> infoText;
    int buttonId = -1;
    engine::Ref<WeaponChooser> chooser;

    // The button's click: picks this button's weapon.
    void onClick();

    static void reflect(engine::TypeBuilder<WeaponButton>& t);
};

class WeaponChooser : public engine::Behaviour {
public:
    // The chooser that refreshed its buttons last.
    static inline engine::Ref<WeaponChooser> current;

    engine::Ref<PlayerCharacter> player;  // found on first use when the scene left it empty
    engine::Array<engine::Ref<WeaponButton>> buttons;
    int selectedGun = -1;
    int selectedButtonId = -1;

    std::function<void(WeaponChooser&)> setUpHook;
    std::function<void(WeaponChooser&)> showHook;
    std::function<void(WeaponChooser&)> refreshHook;
    std::function<void(WeaponChooser&, WeaponButton&, const std::string& icon, int gun)> setIconHook;

    // Opens the panel (a panel already open opens afresh) and closes it.
    void open();
    void close();
    [[nodiscard]] bool isOpen() const;
    // A pick: the swap request for weapon `id`, then the panel closes. -1 does nothing.
    void pick(int id);

    void refreshButtons();
    void setIcon(WeaponButton& button, const std::string& icon, int gun);

    // [SECTION] The kit's own steps
    void kitSetUp();
    void kitShow();
    void kitRefreshButtons();
    void kitSetIcon(WeaponButton& button, const std::string& icon, int gun);

    static void reflect(engine::TypeBuilder<WeaponChooser>& t);

protected:
    void onCreate() override;
    void onEnable() override;

private:
    // A chooser that was never opened has not looked for its player yet.
    void findPlayer();
};

}  // namespace kit
