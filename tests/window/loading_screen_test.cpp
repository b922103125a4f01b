// The loading screen's bar and wheel as drawn, frame by frame, against the fill the
// scene gives them: the picture shows the model's value, not a copy of it running late
// (or, for the wheel that starts again from empty, running backwards).
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/widgets.hpp"
#include "frontend/window/palette.hpp"

#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

class LoadingScreen : public WindowGame {
protected:
    std::vector<std::uint32_t> pixels;
    int width = 0;

    void shoot() {
        display->draw(clock.realSeconds());
        int h = 0;
        SDL_GetRendererOutputSize(win.host->renderer(), &width, &h);
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(h), 0);
        SDL_RenderReadPixels(win.host->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4);
    }
    [[nodiscard]] bool sky(float x, float y) const {
        const std::uint32_t p =
            pixels[static_cast<std::size_t>(std::lround(y)) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(std::lround(x))];
        const window::Rgba k = window::pal::kSky;
        return ((p >> 16) & 0xff) == k.r && ((p >> 8) & 0xff) == k.g && (p & 0xff) == k.b;
    }
    // The element whose picture is `sprite`, or nullptr.
    [[nodiscard]] const view::Element* picture(std::string_view sprite) {
        for (const view::Element& e : ui().scene()) {
            const auto* image = dynamic_cast<const engine::Image*>(e.widget);
            if (image && image->sprite == sprite) return &e;
        }
        return nullptr;
    }
};

TEST_F(LoadingScreen, TheBarAndTheWheelShowTheFillTheSceneGivesThemEveryFrame) {
    launch(3);
    ASSERT_TRUE(waitAndClick("Accept", 20));
    const window::Stage& s = win.host->stage();
    int barSeen = 0, wheelSeen = 0;
    bool barMoved = false;
    for (int frame = 0; frame < 30 * 7 && !shows("Save"); ++frame) {
        step();
        const view::Element* bar = picture("loading_bar");
        const view::Element* wheel = picture("loading_circle");
        if (!bar || !wheel) continue;
        shoot();
        // The bar: its lit part, read along its middle, ends where its fill does.
        {
            const float x0 = s.x + static_cast<float>(bar->rect.x) * s.unit();
            const float w = static_cast<float>(bar->rect.width) * s.unit();
            const float y =
                s.y + (static_cast<float>(bar->rect.y) + static_cast<float>(bar->rect.height) / 2) * s.unit();
            int lit = 0;
            for (int x = 0; x < static_cast<int>(w); ++x) lit += sky(x0 + static_cast<float>(x), y) ? 1 : 0;
            EXPECT_NEAR(static_cast<float>(lit) / w, bar->fill, 0.02f) << "frame " << frame;
            barMoved = barMoved || bar->fill > 0.1f;
            ++barSeen;
        }
        // The wheel: lit just behind the leading end its fill puts it at, dark just ahead.
        {
            const float r = static_cast<float>(wheel->rect.width) * s.unit() / 2;
            const float cx = s.x + static_cast<float>(wheel->rect.x) * s.unit() + r;
            const float cy = s.y + static_cast<float>(wheel->rect.y) * s.unit() + r;
            const float lead = -1.5707963f + 6.2831853f * wheel->fill;
            auto at = [&](float a) { return sky(cx + 0.8f * r * std::cos(a), cy + 0.8f * r * std::sin(a)); };
            EXPECT_TRUE(at(lead - 0.3f)) << "frame " << frame << ", fill " << wheel->fill;
            EXPECT_FALSE(at(lead + 0.3f)) << "frame " << frame << ", fill " << wheel->fill;
            ++wheelSeen;
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(barSeen, 30) << "the loading screen was seen for a second at least";
    EXPECT_GT(wheelSeen, 30);
    EXPECT_TRUE(barMoved) << "the load began while the screen was watched";
}

}  // namespace
}  // namespace windowtest
