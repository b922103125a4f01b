/*
 * Runs the weapon panel from opening to pick. Activating the object leads through onEnable to the
 * show step and on to refreshButtons, which matches buttons to the player's weapons by index and
 * stores that index in buttonId. A click carries the id back to pick, which asks the player for
 * the swap and closes the panel. Code that wants a hook to apply must call refreshButtons or
 * setIcon, not their kit versions.
 */
#include "kit/weapon_chooser.hpp"

#include <string>

#include "engine/engine.hpp"
#include "kit/gun_table.hpp"
#include "kit/kit_objects.hpp"
#include "kit/player_character.hpp"

namespace kit {

// [SECTION] Buttons

void WeaponButton::onClick() {
    if (WeaponChooser* c = chooser.get()) c->pick(buttonId);
}

void WeaponButton::reflect(engine::TypeBuilder<WeaponButton>& t) {
    VH_FIELD(t, weaponImage);
    VH_FIELD(t, disabledWeaponImage);
    VH_FIELD(t, infoText);
    VH_FIELD(t, buttonId);
    VH_FIELD(t, chooser);
    VH_OP(t, onClick);
}

// [SECTION] Opening, closing, picking

void WeaponChooser::open() {
    // An object that is already on has to go off first, so that onEnable runs again and the bullet
    // counts are read anew.
    if (object().activeSelf()) object().setActive(false);
    object().setActive(true);
}

void WeaponChooser::close() { object().setActive(false); }

bool WeaponChooser::isOpen() const { return object().activeInHierarchy(); }

void WeaponChooser::pick(int id) {
    if (id < 0) return;
    findPlayer();
    if (PlayerCharacter* p = player.get()) p->swapWeapon(id);
    // The panel closes even when no player was found and so no swap was asked for.
    close();
}

void WeaponChooser::findPlayer() {
    if (!player) player = engine().findObjectOfType<PlayerCharacter>();
    // A second search, made only if the first found nothing. Both can fail, so users of player
    // test it for null.
    if (!player) player = findExisting<PlayerCharacter>(engine());
}

void WeaponChooser::onCreate() {
    // Comes before the hook, so a replaced set-up step can already use player.
    findPlayer();
    if (setUpHook) {
        setUpHook(*this);
    } else {
        kitSetUp();
    }
}

void WeaponChooser::onEnable() {
    if (showHook) {
        showHook(*this);
    } else {
        kitShow();
    }
}

void WeaponChooser::refreshButtons() {
    if (refreshHook) {
        refreshHook(*this);
    } else {
        kitRefreshButtons();
    }
}

void WeaponChooser::setIcon(WeaponButton& button, const std::string& icon, int gun) {
    if (setIconHook) {
        setIconHook(*this, button, icon, gun);
    } else {
        kitSetIcon(button, icon, gun);
    }
}

// [SECTION] The kit's own steps

void WeaponChooser::kitSetUp() {
    const PlayerCharacter* p = player.get();
    selectedGun = p ? p->currentWeapon : -1;
}

void WeaponChooser::kitShow() {
    selectedButtonId = -1;
    refreshButtons();
}

void WeaponChooser::kitRefreshButtons() {
    current = this;
    const PlayerCharacter* p = player.get();
    for (int i = 0; i < buttons.size(); ++i) {
        WeaponButton* button = buttons[i].get();
        if (!button) continue;
        // One index serves both lists: with four buttons and two weapons, buttons 2 and 3 get no
        // weapon and id -1, which pick ignores.
        const Weapon* w = p && i < p->weapons.size() ? p->weapons[i].get() : nullptr;
        const std::string text = w ? std::to_string(w->magazineBullets + w->reserveBullets) : "";
        const std::string icon = w ? std::string(iconForTag(w->tag())) : "";
        if (engine::Text* info = button->infoText.get()) info->text = text;
        setIcon(*button, icon, i);
        button->buttonId = w ? i : -1;
    }
}

void WeaponChooser::kitSetIcon(WeaponButton& button, const std::string& icon, int) {
    if (engine::Image* image = button.weaponImage.get()) {
        image->object().setActive(true);
        image->sprite = icon;
    }
    if (engine::Image* disabled = button.disabledWeaponImage.get()) disabled->object().setActive(false);
}

void WeaponChooser::reflect(engine::TypeBuilder<WeaponChooser>& t) {
    VH_INSTANCE(t, current);
    VH_FIELD(t, player);
    VH_FIELD(t, buttons);
    VH_FIELD(t, selectedGun);
    VH_FIELD(t, selectedButtonId);
    VH_OP(t, open);
    VH_OP(t, close);
    VH_OP(t, pick);
    VH_OP(t, refreshButtons);
}

}  // namespace kit
