// The level-selection panel of the campaign. "levels" is the index of the highest
// unlocked level: buttons 0 to "levels" are playable, and lock image i, which covers
// button i + 1, is hidden once that level is unlocked. Each button is bound to
// MainMenu.SelectLevel with its index; the next button leads on to the gun store.
#pragma once

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/widgets.hpp"

class Level_Selection : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::Object>> levels;
    engine::Array<engine::Ref<engine::Object>> lockedImg;
    engine::Array<engine::Ref<engine::Object>> shines;
    engine::Ref<engine::Button> nextBtn;
    static inline engine::Ref<Level_Selection> instance;

    void HideShines();

    static void reflect(engine::TypeBuilder<Level_Selection>& t);

protected:
    void onStart() override;
    void onEnable() override;
    void onUpdate() override;
};
