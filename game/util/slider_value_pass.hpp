// Shows a slider's value as a whole percentage on its own text: the scene binds a
// slider's value-changed event to UpdateProgress. Halves round to the even neighbour,
// so 0.125 shows 12% and 0.375 shows 38%.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

class SliderValuePass : public engine::Behaviour {
public:
    engine::Ref<engine::Text> progress;

    void UpdateProgress(float content);

    static void reflect(engine::TypeBuilder<SliderValuePass>& t) {
        VH_FIELD(t, progress);
        VH_OP(t, UpdateProgress);
    }

protected:
    void onStart() override { progress = getComponent<engine::Text>(); }
};

namespace util {
// content x 100 rounded half to even, as plain digits and "%". A value that is not a
// number shows 0%, and one too large for an integer stops at the largest it can hold.
std::string percentText(float content);
}  // namespace util
