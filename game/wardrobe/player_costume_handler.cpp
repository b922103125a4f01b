#include "game/wardrobe/player_costume_handler.hpp"

#include <utility>

#include "engine/prefs_store.hpp"
#include "game/app/scene_table.hpp"
#include "game/progress/keys.hpp"
#include "game/progress/stored_index.hpp"

using engine::PrefsStore;

namespace {

// The first re-dress comes a moment after the model is enabled, then twice a second.
constexpr double kFirstDress = 0.01;
constexpr double kDressEvery = 0.5;

}  // namespace

namespace wardrobe {

void wearCurrentItems(engine::Engine& e, std::string_view type, std::string_view operation,
                      const ModelItems& model) {
    const std::pair<const char*, const ItemObjects&> kinds[] = {
        {progress::kCurrentShirt, model.Shirts},    {progress::kCurrentBottom, model.Bottoms},
        {progress::kCurrentCap, model.Caps},        {progress::kCurrentShoe, model.Shoes},
        {progress::kCurrentGlasses, model.Glasses}, {progress::kCurrentGloves, model.Gloves},
    };
    for (const auto& [key, items] : kinds) {
        const int worn = progress::storedIndex(e, type, operation, key, items.size(), progress::kNoIndex);
        if (worn != progress::kNoIndex) items[worn]->setActive(true);
    }
}

}  // namespace wardrobe

void PlayerCostumeHandler::reflect(engine::TypeBuilder<PlayerCostumeHandler>& t) {
    VH_FIELD(t, Shirts);
    VH_FIELD(t, Bottoms);
    VH_FIELD(t, Shoes);
    VH_FIELD(t, Caps);
    VH_FIELD(t, Glasses);
    VH_FIELD(t, Gloves);
    VH_OP(t, UpdatePlayer);
}

void PlayerCostumeHandler::onEnable() {
    if (engine().activeSceneName() == app::kGamePlayScene) {
        UpdatePlayer();
        return;
    }
    // Delayed calls outlive a hidden model, and the menu hides and shows its model at
    // every panel change: without the cancel each showing would add one more
    // re-dressing that never ends.
    cancelInvoke("UpdatePlayer");
    invokeRepeating("UpdatePlayer", kFirstDress, kDressEvery);
}

void PlayerCostumeHandler::UpdatePlayer() {
    wardrobe::wearCurrentItems(engine(), "PlayerCostumeHandler", "UpdatePlayer",
                               {.Shirts = Shirts,
                                .Bottoms = Bottoms,
                                .Shoes = Shoes,
                                .Caps = Caps,
                                .Glasses = Glasses,
                                .Gloves = Gloves});
}
