// A full-screen fade: each time its object is activated the image starts opaque and
// clears over `seconds` of real time, then the object turns itself off so it never
// covers the screen once the fade is over. Turning it off and on restarts the fade.
#pragma once

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace util {

class FadeImage : public engine::Behaviour {
public:
    float seconds = 0.4f;

    static void reflect(engine::TypeBuilder<FadeImage>& t) { VH_FIELD(t, seconds); }

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    float elapsed_ = 0;
};

}  // namespace util
