#include "game/util/circle_slider.hpp"

#include <string>

void CircleSlider::reflect(engine::TypeBuilder<CircleSlider>& t) {
    VH_FIELD(t, b);
    VH_FIELD(t, image);
    VH_FIELD(t, speed);
    VH_FIELD(t, time);
    VH_FIELD(t, progress);
}

void CircleSlider::onStart() { image = getComponent<engine::Image>(); }

void CircleSlider::onUpdate() {
    if (!b) return;
    time += engine().time().deltaTime * speed;
    image->setFillAmount(time);
    // The widget has clamped the fill, so the frame that passes full still reads 100%.
    if (progress) progress->text = std::to_string(static_cast<int>(image->fillAmount() * 100)) + "%";
    if (time > 1) time = 0;
}
