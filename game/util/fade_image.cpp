/*
 * Lowers an image's alpha by unscaled time, so slowed game time does not stretch the fade.
 */
#include "game/util/fade_image.hpp"

namespace util {

void FadeImage::onEnable() {
    elapsed_ = 0;
    if (auto* image = object().getComponent<engine::Image>()) image->color.a = 1;
}

void FadeImage::onUpdate() {
    elapsed_ += engine().time().unscaledDeltaTime;
    auto* image = object().getComponent<engine::Image>();
    // Returning here also keeps a zero duration from reaching the division below.
    if (elapsed_ >= seconds) {
        if (image) image->color.a = 0;
        object().setActive(false);
        return;
    }
    if (image) image->color.a = 1 - elapsed_ / seconds;
}

}  // namespace util
