// Runs a slider once from 0 to its end (2 s at the default speed) and leaves it there:
// a loading bar that only pretends. After the run, b is false and nothing moves again.
#pragma once

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

class SliderRunTo1 : public engine::Behaviour {
public:
    bool b = true;
    engine::Ref<engine::Slider> slider;
    float speed = 0.5f;
    float time = 0;

    static void reflect(engine::TypeBuilder<SliderRunTo1>& t);

protected:
    void onStart() override;
    void onUpdate() override;
};
