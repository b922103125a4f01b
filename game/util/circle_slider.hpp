// A progress circle that fills over and over: each frame the fill of its image grows by
// the frame time times speed, and once past full it starts again from empty (every 2 s
// at the default speed). An optional text shows the fill as a whole percentage.
#pragma once

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

class CircleSlider : public engine::Behaviour {
public:
    bool b = true;
    engine::Ref<engine::Image> image;
    float speed = 0.5f;
    float time = 0;
    engine::Ref<engine::Text> progress;  // optional

    static void reflect(engine::TypeBuilder<CircleSlider>& t);

protected:
    void onStart() override;
    void onUpdate() override;
};
