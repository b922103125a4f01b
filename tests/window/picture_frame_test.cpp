// The 16:9 picture in windows of other shapes: the bars round it stay the letterbox's
// colour whatever the mission has near its edges (an ad over it too), and full screen
// (F11) and back leave the picture fitted to the window each time.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/window/palette.hpp"

#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

class PictureFrame : public WindowGame {
protected:
    void resizeTo(int w, int h) {
        SDL_SetWindowSize(win.host->sdlWindow(), w, h);
        frames(3);  // the size event has reached the window
    }
    [[nodiscard]] std::pair<int, int> outputSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(win.host->renderer(), &w, &h);
        return {w, h};
    }
    // Pixels outside the picture that are not the letterbox's colour, and the first of them.
    [[nodiscard]] std::pair<long, std::string> strayPixels() {
        display->draw(clock.realSeconds());
        const auto [w, h] = outputSize();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_RenderReadPixels(win.host->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        const window::Stage& s = win.host->stage();
        // The key hints have their line in the bar under the picture, when there is room.
        const float hints = ui().statusText().empty() ? 0 : 5 * s.unit();
        const window::Rgba bar = window::pal::kLetterbox;
        const std::uint32_t want =
            0xff000000u | (std::uint32_t{bar.r} << 16) | (std::uint32_t{bar.g} << 8) | bar.b;
        long stray = 0;
        std::string first;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = static_cast<float>(x) >= s.x && static_cast<float>(x) < s.x + s.width &&
                                    static_cast<float>(y) >= s.y &&
                                    static_cast<float>(y) < s.y + s.height + hints;
                if (inside || pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(x)] == want)
                    continue;
                if (stray++ == 0) first = std::to_string(x) + "," + std::to_string(y);
            }
        }
        return {stray, first};
    }
    // The picture is the largest 16:9 rectangle inside the window's output, centred.
    void expectFitted(const char* when) {
        const auto [w, h] = outputSize();
        const window::Stage& s = win.host->stage();
        const float fit = std::min(static_cast<float>(w), static_cast<float>(h) * 16 / 9);
        EXPECT_NEAR(s.width, fit, 1.0f) << when << ": output " << w << "x" << h;
        EXPECT_NEAR(s.height, s.width * 9 / 16, 1.0f) << when;
        EXPECT_NEAR(s.x, (static_cast<float>(w) - s.width) / 2, 1.0f) << when;
        EXPECT_NEAR(s.y, (static_cast<float>(h) - s.height) / 2, 1.0f) << when;
    }
};

TEST_F(PictureFrame, TheBarsRoundAMissionStayTheLetterboxsColourAtEveryWindowShape) {
    launch(5);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    ASSERT_NO_FATAL_FAILURE(intoMission(Mode::Campaign));
    frames(30);
    struct Shape {
        int w, h;
    };
    // Taller than 16:9, wider, and odd sizes that leave a bar of an odd width.
    for (const Shape shape : {Shape{1000, 800}, Shape{1500, 600}, Shape{1001, 777}, Shape{1283, 600}}) {
        resizeTo(shape.w, shape.h);
        ASSERT_NO_FATAL_FAILURE(expectFitted("after the resize"));
        const auto [stray, first] = strayPixels();
        EXPECT_EQ(stray, 0) << shape.w << "x" << shape.h
                            << ": the mission drawn outside its picture, first at " << first;
    }
    // The pause shows an ad over the mission: the bars stay clear behind it too.
    resizeTo(1000, 800);
    key(SDLK_p);
    for (int i = 0; i < 60 && !display->adShown(); ++i) step();
    ASSERT_TRUE(display->adShown()) << "the pause is followed by an ad; " << onScreen();
    const auto [stray, first] = strayPixels();
    EXPECT_EQ(stray, 0) << "behind the ad, first at " << first;
}

TEST_F(PictureFrame, FullScreenAndBackFitThePictureToTheWindowEachTime) {
    launch(5);
    ASSERT_NO_FATAL_FAILURE(newPlayer());
    resizeTo(1000, 800);
    const auto windowed = outputSize();
    for (int round = 0; round < 2; ++round) {
        key(SDLK_F11);
        frames(3);
        EXPECT_TRUE(win.host->fullscreen());
        ASSERT_NO_FATAL_FAILURE(expectFitted("in full screen"));
        EXPECT_EQ(strayPixels().first, 0) << "in full screen, first at " << strayPixels().second;
        key(SDLK_F11);
        frames(3);
        EXPECT_FALSE(win.host->fullscreen());
        EXPECT_EQ(outputSize(), windowed) << "back to the window's own size, round " << round;
        ASSERT_NO_FATAL_FAILURE(expectFitted("back in the window"));
        EXPECT_EQ(strayPixels().first, 0) << "back in the window, first at " << strayPixels().second;
    }
}

}  // namespace
}  // namespace windowtest
