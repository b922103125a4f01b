// Puts the worn wardrobe items on a player model. The changers of the costume studio
// record, per kind, the index of the worn item ("currentShirt" ... "currentGloves", -1
// for none); wearing an item means activating its object on the model.
//
// PlayerCostumeHandler sits on a player model whose item objects it is given by the
// scene, one array per kind, by item index. In the mission scene ("GamePlay") it dresses
// the model once each time the model is enabled; anywhere else (the main menu) it
// re-dresses it every 0.5 s of game time, so the model follows the studio's choices.
//
// wearCurrentItems is the same rule for a model without the behaviour: the mission
// controller calls it at the end of the cut scene with its own arrays.
//
// Nothing is ever deactivated: an item no longer worn keeps whatever state the scene or
// the studio gave it. A stored index the model's array lacks (a save edited by hand) is
// one logged error, and that kind is worn as none; the other kinds are still dressed.
#pragma once

#include <string_view>

#include "engine/engine.hpp"
#include "engine/errors.hpp"

namespace wardrobe {

using ItemObjects = engine::Array<engine::Ref<engine::Object>>;

// A player model's item objects per kind, by item index.
struct ModelItems {
    const ItemObjects& Shirts;
    const ItemObjects& Bottoms;
    const ItemObjects& Shoes;
    const ItemObjects& Caps;
    const ItemObjects& Glasses;
    const ItemObjects& Gloves;
};

// Activates the worn item of each kind, in the order shirt, bottom, cap, shoe, glasses,
// gloves; `type` and `operation` name the caller in an error line. For example, from the mission
// controller:
//     wardrobe::wearCurrentItems(engine(), "GamePlay", "FinishCutScene",
//                                {.Shirts = Shirts, .Bottoms = Bottoms, .Shoes = Shoes,
//                                 .Caps = Caps, .Glasses = Glasses, .Gloves = Gloves});
void wearCurrentItems(engine::Engine& e, std::string_view type, std::string_view operation,
                      const ModelItems& model);

}  // namespace wardrobe

class PlayerCostumeHandler : public engine::Behaviour {
public:
    wardrobe::ItemObjects Shirts;
    wardrobe::ItemObjects Bottoms;
    wardrobe::ItemObjects Shoes;
    wardrobe::ItemObjects Caps;
    wardrobe::ItemObjects Glasses;
    wardrobe::ItemObjects Gloves;

    // Dresses the model: the periodic call, by name.
    void UpdatePlayer();

    static void reflect(engine::TypeBuilder<PlayerCostumeHandler>& t);

protected:
    void onEnable() override;
};
