#include "game/menu/level_selection.hpp"

#include "engine/prefs_store.hpp"
#include "game/progress/keys.hpp"

using engine::PrefsStore;

namespace {

// The button widget a level object carries; one without a button is a scene error.
engine::Button& buttonOf(const engine::Ref<engine::Object>& level) {
    return *engine::Ref<engine::Button>(level->getComponent<engine::Button>());
}

}  // namespace

void Level_Selection::reflect(engine::TypeBuilder<Level_Selection>& t) {
    VH_FIELD(t, levels);
    VH_FIELD(t, lockedImg);
    VH_FIELD(t, shines);
    VH_FIELD(t, nextBtn);
    VH_INSTANCE(t, instance);
    VH_OP(t, HideShines);
}

void Level_Selection::onStart() { instance = this; }

// Every opening starts with no level chosen. Locks are only ever hidden here: a level
// unlocked while the panel is open loses its lock the next time the panel opens.
void Level_Selection::onEnable() {
    HideShines();
    nextBtn->interactable = false;
    for (const auto& level : levels) buttonOf(level).interactable = false;
    buttonOf(levels[0]).interactable = true;
    const int unlocked = PrefsStore::getInt(progress::kLevels);
    for (int i = 0; i < unlocked; ++i) lockedImg[i]->setActive(false);
}

// "levels" is read again before each step, so a level unlocked anywhere shows at once.
void Level_Selection::onUpdate() {
    for (int k = 1; k <= PrefsStore::getInt(progress::kLevels); ++k) buttonOf(levels[k]).interactable = true;
}

void Level_Selection::HideShines() {
    for (const auto& shine : shines) shine->setActive(false);
}
