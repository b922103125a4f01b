/*
 * Advances a timer each frame and copies it to the slider until it passes 1.
 */
#include "game/util/slider_run_to1.hpp"

void SliderRunTo1::reflect(engine::TypeBuilder<SliderRunTo1>& t) {
    VH_FIELD(t, b);
    VH_FIELD(t, slider);
    VH_FIELD(t, speed);
    VH_FIELD(t, time);
}

void SliderRunTo1::onStart() { slider = getComponent<engine::Slider>(); }

void SliderRunTo1::onUpdate() {
    if (!b) return;
    time += engine().time().deltaTime * speed;
    slider->setValue(time);
    // Tested after setValue, so the slider gets the last value before time goes back to 0.
    if (time > 1) {
        time = 0;
        b = false;
    }
}
