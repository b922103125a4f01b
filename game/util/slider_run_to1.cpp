#include "game/util/slider_run_to1.hpp"

void SliderRunTo1::reflect(engine::TypeBuilder<SliderRunTo1>& t) {
    t.field("b", &SliderRunTo1::b);
    t.field("slider", &SliderRunTo1::slider);
    t.field("speed", &SliderRunTo1::speed);
    t.field("time", &SliderRunTo1::time);
}

void SliderRunTo1::onStart() { slider = getComponent<engine::Slider>(); }

void SliderRunTo1::onUpdate() {
    if (!b) return;
    time += engine().time().deltaTime * speed;
    slider->setValue(time);
    if (time > 1) {
        time = 0;
        b = false;
    }
}
