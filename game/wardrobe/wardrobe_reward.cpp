/*
 * Gives a reported reward to the changer whose panel is active, by walking an else-if chain over
 * the main menu's panel objects. The first active panel ends the chain, so one call credits at
 * most one changer even if two panels are active. The result tells the caller whether the reward
 * still needs a taker.
 */
#include "game/wardrobe/wardrobe_reward.hpp"

#include "game/menu/main_menu.hpp"
#include "game/wardrobe/bottom_changer.hpp"
#include "game/wardrobe/cap_changer.hpp"
#include "game/wardrobe/glasses_changer.hpp"
#include "game/wardrobe/gloves_changer.hpp"
#include "game/wardrobe/shirt_changer.hpp"
#include "game/wardrobe/shoes_changer.hpp"

namespace wardrobe {

bool routeWardrobeReward() {
    MainMenu* menu = MainMenu::instance.get();
    if (!menu) return false;
    if (menu->ShirtsPanel->activeSelf()) {
        ShirtChanger::instance->RewardForMobile();
    } else if (menu->BottomsPanel->activeSelf()) {
        BottomChanger::instance->RewardForMobile();
    } else if (menu->GlovesPanel->activeSelf()) {
        GlovesChanger::instance->RewardForMobile();
    } else if (menu->HatsPanel->activeSelf()) {
        CapChanger::instance->RewardForMobile();
    } else if (menu->GlassesPanel->activeSelf()) {
        GlassesChanger::instance->RewardForMobile();
    } else if (menu->ShoesPanel->activeSelf()) {
        ShoesChanger::instance->RewardForMobile();
    } else {
        return false;
    }
    return true;
}

}  // namespace wardrobe
