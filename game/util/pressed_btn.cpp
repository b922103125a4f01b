#include "game/util/pressed_btn.hpp"

void PressedBtn::reflect(engine::TypeBuilder<PressedBtn>& t) {
    VH_FIELD(t, btn);
    VH_FIELD(t, myIcons);
    VH_FIELD(t, myTexts);
    VH_OP(t, OnPointerDown);
    VH_OP(t, OnPointerUp);
    VH_OP(t, OnPointerEnter);
    VH_OP(t, OnPointerExit);
}

// The pointer reaches the object's PointerEvents; one is added if the scene gave none.
void PressedBtn::onCreate() {
    auto* pointer = getComponent<engine::PointerEvents>();
    if (!pointer) pointer = &object().addComponent<engine::PointerEvents>();
    pointer->onPointerDown.bind(*this, "OnPointerDown");
    pointer->onPointerUp.bind(*this, "OnPointerUp");
    pointer->onPointerEnter.bind(*this, "OnPointerEnter");
    pointer->onPointerExit.bind(*this, "OnPointerExit");
}

void PressedBtn::onStart() {
    btn = getComponent<engine::Button>();
    if (object().childCount() == 0) return;
    // Inactive ones too: a mark that shows later must match its button when it does.
    for (engine::Image* icon : object().getComponentsInChildren<engine::Image>(true)) myIcons.push_back(icon);
    for (engine::Text* label : object().getComponentsInChildren<engine::Text>(true)) myTexts.push_back(label);
}

void PressedBtn::OnPointerDown() { tint(btn->colors.pressed); }
void PressedBtn::OnPointerUp() { tint(btn->colors.highlighted); }
void PressedBtn::OnPointerEnter() { tint(btn->colors.highlighted); }
void PressedBtn::OnPointerExit() { tint(btn->colors.normal); }

void PressedBtn::tint(engine::Color color) {
    for (const auto& icon : myIcons) icon->color = color;
    for (const auto& label : myTexts) label->color = color;
}
