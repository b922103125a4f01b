// Tints a button's pictures and labels with the button's own colours as the pointer
// presses, enters, leaves and lets go: pressed on down, highlighted on enter and up,
// normal on exit. It takes every image and text of the button and of everything under
// it, so a button with no children (its own picture is tinted by the button itself)
// tints nothing. It listens to the pointer events of its own object.
#pragma once

#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/widgets.hpp"

class PressedBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btn;
    engine::Array<engine::Ref<engine::Image>> myIcons;
    engine::Array<engine::Ref<engine::Text>> myTexts;

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerEnter();
    void OnPointerExit();

    static void reflect(engine::TypeBuilder<PressedBtn>& t);

protected:
    void onCreate() override;
    void onStart() override;

private:
    void tint(engine::Color color);
};
