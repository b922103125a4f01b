#include "game/mission/kit_hooks.hpp"

#include "engine/prefs_store.hpp"
#include "kit/event_hub.hpp"
#include "game/mission/game_play.hpp"
#include "game/progress/keys.hpp"
#include "game/progress/stored_index.hpp"
#include "game/util/clamped_add.hpp"

using engine::PrefsStore;
using namespace progress;

namespace mission {

namespace {

bool ownsGun(int i) { return PrefsStore::getInt(ownedKey(kGuns, i)) == 1; }

void paint(kit::WeaponButton& button, engine::Color colour) {
    button.weaponImage->color = colour;
    button.infoText->color = colour;
}

}  // namespace

// [SECTION] Setting the hooks

void hookPlayer(kit::PlayerCharacter& player) {
    player.deathHook = playerDeath;
    player.grenadeRequestHook = grenadeThrowRequest;
    player.weaponStartupHook = weaponStartup;
    player.weaponSwapHook = weaponSwapRequest;
    // A health-kit key is a press of the HUD's kit button, with the amount its wiring passes.
    player.healthKitHook = [](kit::PlayerCharacter& p) {
        if (PrefsStore::getInt(kHealth) < 1) p.hub().raise(kit::FactKind::Refusal, 0, kit::kNoHealthKit);
        GamePlay::instance->HealthBtn->click();
    };
}

void hookSoldier(kit::EnemySoldier& soldier) {
    soldier.deathHook = enemyDeath;
    soldier.headHitHook = headHit;
}

// The kit's own refresh already does what the game asks of it (publish the chooser, then
// text, icon and id per button); the icon step is the game's.
void hookChooser(kit::WeaponChooser& chooser) {
    chooser.setUpHook = chooserSetUp;
    chooser.showHook = chooserShow;
    chooser.setIconHook = chooserSetIcon;
}

void hookAutoFire(kit::AutoFire& autoFire) {
    autoFire.savedSettingHook = autoFireSetting;
    autoFire.saveSettingHook = saveAutoFireSetting;
}

// The bar the player sees is GamePlay's healthBar.
void hookHealthWidget(kit::HealthWidget& widget) {
    widget.hpChangedHook = [](kit::HealthWidget&, float) {};
}

// [SECTION] Enemies and the player

void enemyDeath(kit::EnemySoldier& soldier) {
    GamePlay::instance->OnEnemyKill();
    soldier.kitDeathHandling();
}

void headHit(kit::EnemySoldier& soldier) {
    GamePlay::instance->headshots += 1;
    PrefsStore::setInt(kCash, util::clampedAdd(PrefsStore::getInt(kCash), 200));
    soldier.hub().raise(kit::FactKind::RewardCredited, 200, kCash);
    soldier.kitHeadHit();
}

void playerDeath(kit::PlayerCharacter& player) {
    player.kitDeath();
    GamePlay::instance->OnFail();
}

// Paid for when the throw starts, before the grenade leaves the hand.
void grenadeThrowRequest(kit::PlayerCharacter& player) {
    if (!player.alive || !player.hasGrenadeTemplate() || player.throwing || player.reloading ||
        player.driving) {
        return;
    }
    if (PrefsStore::getInt(kGrenade) < 1) return;
    // The kit calls off a throw into a wall at the thrower's feet before it is paid for.
    if (player.refusesUnsafeThrow()) return;
    PrefsStore::setInt(kGrenade, PrefsStore::getInt(kGrenade) - 1);
    GamePlay::instance->UpdateGrenadeInfo();
    player.startGrenadeThrow();
}

// [SECTION] Weapons

void weaponStartup(kit::PlayerCharacter& player) {
    player.deactivateWeapons();
    if (!player.startingWeapon || player.weaponWithTag(player.startingWeapon->tag()) < 0) {
        player.setUnarmed();
        return;
    }
    // A gun index past the list (a save edited by hand) draws none, as -1 does.
    const int gun = storedIndex(player.engine(), "PlayerCharacter", "weaponStartup", kCurrentGun,
                                player.weapons.size(), kNoIndex);
    if (gun == kNoIndex) {
        player.setUnarmed();
    } else {
        player.setCurrentWeapon(gun);
    }
}

void weaponSwapRequest(kit::PlayerCharacter& player, int i) {
    if (!player.alive || player.swapping || player.reloading || player.throwing || player.driving) return;
    if (ownsGun(i)) {
        PrefsStore::setInt(kCurrentGun, i);
        player.swapTo(i);
    } else {
        player.hub().raise(kit::FactKind::Refusal, 0, kit::kGunLocked);
    }
}

// [SECTION] The weapon chooser

void chooserSetUp(kit::WeaponChooser& chooser) {
    chooser.selectedGun = storedIndex(chooser.engine(), "WeaponChooser", "setUp", kCurrentGun,
                                      chooser.buttons.size(), kNoIndex);
}

void chooserShow(kit::WeaponChooser& chooser) {
    chooser.selectedButtonId = -1;
    chooser.refreshButtons();
    chooserRecolour();
}

// Recolouring first and whitening the owned gun's text after it leaves the current gun's
// text green unless that gun's button is the last one refreshed.
void chooserSetIcon(kit::WeaponChooser&, kit::WeaponButton& button, const std::string& icon, int gun) {
    chooserRecolour();
    if (gun == 0 || ownsGun(gun)) {
        button.weaponImage->object().setActive(true);
        button.weaponImage->sprite = icon;
        button.infoText->color = kOwnedColour;
        button.disabledWeaponImage->object().setActive(false);
    } else {
        button.weaponImage->object().setActive(false);
        button.disabledWeaponImage->object().setActive(true);
        button.disabledWeaponImage->sprite = icon;
    }
}

// "currentGun" -1 (no gun drawn) has no button to highlight. Indexing the buttons with it
// would throw in the middle of the chooser's refresh and leave every later button empty,
// so an unarmed player could never pick a gun. An index past the buttons (a save edited
// by hand) is one logged error and highlights none, the same way.
void chooserRecolour() {
    kit::WeaponChooser& chooser = *kit::WeaponChooser::current;
    const int current = storedIndex(chooser.engine(), "WeaponChooser", "recolour", kCurrentGun,
                                    chooser.buttons.size(), kNoIndex);
    const auto button = [&](int gun) -> kit::WeaponButton* {
        return gun < 0 || gun >= chooser.buttons.size() ? nullptr : &*chooser.buttons[gun];
    };
    if (kit::WeaponButton* b = button(current)) paint(*b, kCurrentColour);
    if (chooser.selectedGun != current) {
        if (kit::WeaponButton* b = button(chooser.selectedGun)) paint(*b, kOwnedColour);
        chooser.selectedGun = current;
    }
}

// [SECTION] Automatic fire

// Absent reads 0; only exactly 1 means on.
bool autoFireSetting() { return PrefsStore::getInt(kAutoShot) == 1; }

void saveAutoFireSetting(bool on) { PrefsStore::setInt(kAutoShot, on ? 1 : 0); }

}  // namespace mission
