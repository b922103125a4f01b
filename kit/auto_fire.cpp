/*
 * Pulls the player's trigger in each physics step while the aim rests on a living enemy. The
 * autoFire switch can be loaded through a hook on creation and when the settings open, and it has
 * effect only while Arena::autonomous() is on.
 */
#include "kit/auto_fire.hpp"

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/enemy.hpp"
#include "kit/kit_objects.hpp"
#include "kit/player_character.hpp"

namespace kit {

void AutoFire::onCreate() {
    if (!player) player = getComponent<PlayerCharacter>();
    if (!player) player = findExisting<PlayerCharacter>(engine());
    if (useSavedData) readSetting();
}

void AutoFire::openSettings() {
    if (useSavedData) readSetting();
}

void AutoFire::setAutoFire(bool on) {
    autoFire = on;
    if (useSavedData && saveSettingHook) saveSettingHook(on);
}

void AutoFire::readSetting() {
    if (savedSettingHook) autoFire = savedSettingHook();
}

void AutoFire::onFixedUpdate() {
    if (!autoFire || !Arena::autonomous()) return;
    PlayerCharacter* p = player.get();
    if (!p || !p->alive) return;
    // The aimed object may be a part below the enemy's own, so its parents are searched too. The
    // nearest Enemy settles it: a dead one ends the search without a shot.
    for (const engine::Object* o = p->aimTarget.get(); o; o = o->parent()) {
        if (const Enemy* e = o->getComponent<Enemy>()) {
            if (!e->dead) p->pullTrigger();
            return;
        }
    }
}

void AutoFire::reflect(engine::TypeBuilder<AutoFire>& t) {
    VH_FIELD(t, autoFire);
    VH_FIELD(t, useSavedData);
    VH_FIELD(t, player);
    VH_OP(t, openSettings);
    VH_OP(t, setAutoFire);
}

}  // namespace kit
