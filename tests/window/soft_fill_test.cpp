// The software renderer's shapes drawn the quick way (soft_fill.hpp, canvas.cpp: runs of
// rectangles, one blended copy a shape, see-through parts under opaque ones left out, the
// picture's first fill held back) against the same drawing handed to SDL shape by shape:
// the two pictures must be the same to the last bit of every pixel.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/window/canvas.hpp"
#include "frontend/window/text.hpp"

namespace {

using window::Canvas;
using window::Rgba;

// The reads and the failure message rest on this size: a pixel's index is y * 320 + x.
constexpr int kWidth = 320, kHeight = 180;

// Both pictures of a comparison come from one renderer, one after the other, so a paint function
// should begin by filling the whole picture, as both tests do.
class SoftFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the drivers' names when it starts, so they are set before SDL_Init; the 0 lets
        // a caller's own choice stand.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A picture in memory needs no GL stack (which would leave its leaks behind).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("fill", 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // SDL starts a renderer with blending off, where a see-through colour would simply
        // overwrite what lies under it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    void TearDown() override {
        // The checks matter because TearDown runs even when an assertion ended SetUp early. The
        // renderer goes before the window it draws in.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // The picture `paint` makes, drawn with or without the shortcuts.
    std::vector<std::uint32_t> picture(const std::function<void(Canvas&)>& paint, bool shortcuts) {
        Canvas canvas(renderer_, fonts_);
        canvas.setShortcuts(shortcuts);
        canvas.setStage({0, 0, kWidth, kHeight});
        paint(canvas);
        // This has to come before the read, since the quick way may still be holding back the
        // first fill.
        canvas.finish();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        return pixels;
    }

    // Runs `paint` twice, the slow way first, so it must draw the same shapes on both calls.
    void expectSame(const std::function<void(Canvas&)>& paint, const std::string& what) {
        const auto slow = picture(paint, false);
        const auto quick = picture(paint, true);
        long differing = 0;
        int first = -1;
        for (std::size_t i = 0; i < slow.size(); ++i) {
            // The mask drops the top byte, alpha, and compares red, green and blue: 0xFF102030 and
            // 0x00102030 count as equal.
            if ((slow[i] & 0xFFFFFF) != (quick[i] & 0xFFFFFF)) {
                if (first < 0) first = static_cast<int>(i);
                ++differing;
            }
        }
        // An index of 965 is reported as (5, 3): 965 % 320 is 5 and 965 / 320 is 3.
        EXPECT_EQ(differing, 0) << what << ": first at (" << first % kWidth << ", " << first / kWidth << "), "
                                << std::hex << "slow " << slow[static_cast<std::size_t>(std::max(first, 0))]
                                << " quick " << quick[static_cast<std::size_t>(std::max(first, 0))];
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    window::Fonts fonts_;
};

TEST_F(SoftFillTest, RandomShapesMatchTheRendererPixelForPixel) {
    std::mt19937 random(7);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto colour = [&](bool seeThrough) {
        const auto byte = [&] { return static_cast<std::uint8_t>(random() % 256); };
        // A see-through alpha is 1 to 254, so it is neither invisible nor opaque.
        return Rgba{byte(), byte(), byte(), static_cast<std::uint8_t>(seeThrough ? 1 + random() % 254 : 255)};
    };
    for (int round = 0; round < 120; ++round) {
        const unsigned seed = static_cast<unsigned>(random());
        expectSame(
            [&, seed](Canvas& c) {
                // Starting again from the round's seed gives both passes the same shapes; without
                // it the second would carry on with fresh numbers.
                random.seed(seed);
                c.clear(colour(false));
                for (int i = 0; i < 30; ++i) {
                    const bool seeThrough = random() % 2 == 0;
                    const Rgba col = colour(seeThrough);
                    // Starting as far out as -40 makes some shapes hang over the left and top
                    // edges, or miss the picture.
                    const float x = real(-40, kWidth), y = real(-40, kHeight), w = real(0, 120),
                                h = real(0, 90);
                    switch (random() % 9) {
                        case 0:
                            c.rectPx(x, y, w, h, col);
                            break;
                        case 1:
                            c.circlePx(x, y, real(0.5f, 60), col);
                            break;
                        case 2:
                            c.ringPx(x, y, real(1, 50), real(0.5f, 12), col);
                            break;
                        case 3:
                            // The end lies up to 60 pixels to either side and 45 up or down, so
                            // lines slope in all directions.
                            c.linePx(x, y, x + w - 60, y + h - 45, real(0.3f, 9), col);
                            break;
                        case 4:
                            // The two coin tosses give a level line, an upright one, a slanting
                            // one or one of no length.
                            c.linePx(x, y, random() % 2 ? x + w : x, random() % 2 ? y : y + h, real(0.3f, 9),
                                     col);
                            break;
                        case 5:
                            c.arcPx(x, y, real(1, 50), real(0, 3), real(3, 7), col);
                            break;
                        case 6: {
                            // Two corners are shifted by up to 10, so a narrow shape can cross
                            // itself: with w at 5 and a shift of 8, the last corner lies right of
                            // the third.
                            const window::Pt quad[4] = {{x, y},
                                                        {x + w, y + real(-10, 10)},
                                                        {x + w, y + h},
                                                        {x + real(-10, 10), y + h}};
                            c.polyPx(quad, 4, col);
                            break;
                        }
                        case 7:
                            // The clip stays on for the shapes that follow, and its width or
                            // height may come out below zero.
                            c.clipPx(real(-20, 200), real(-20, 120), real(-5, 200), real(-5, 120));
                            break;
                        default:
                            c.unclip();
                            break;
                    }
                }
                // The last random step may have left a clip on, which must not reach the next
                // picture.
                c.unclip();
            },
            "round " + std::to_string(round));
    }
}

// What the painter does most: a see-through shadow, the face over it, a lighter edge.
TEST_F(SoftFillTest, ShadowsUnderButtonsMatchTheRenderer) {
    for (float unit : {8.0f, 6.4f, 4.5f, 11.3f}) {
        expectSame(
            [unit](Canvas& c) {
                // Replaces the stage set by picture(). Unit 8 gives 320 x 180, two pixels a grid
                // unit; 6.4 gives 256 x 144, at 1.6 pixels, so edges fall between pixels; 11.3
                // runs past the picture.
                c.setStage({0, 0, 160 * unit / 8 * 2, 90 * unit / 8 * 2});
                c.clear({24, 30, 38});
                c.rectPx(0, 0, kWidth, kHeight, {20, 24, 30});
                // Four columns (1.3 to 30.4) by four rows (0.7 to 19), spaced so that neighbours
                // do not overlap.
                for (float x = 1.3f; x < 36; x += 9.7f) {
                    for (float y = 0.7f; y < 20; y += 6.1f) {
                        c.chamfer(x + 0.3f, y + 0.6f, 8.1f, 5.3f, 1.0f, {0, 0, 0, 110});
                        // Opaque and offset from the shadow, this leaves just a strip of it
                        // showing at the right and bottom.
                        c.chamfer(x, y, 8.1f, 5.3f, 1.0f, {60, 70, 84});
                        c.rect(x + 1.0f, y + 0.25f, 6.1f, 0.3f, {90, 100, 114});
                        c.circle(x + 2, y + 2, 1.4f, {255, 255, 255, 60});
                    }
                }
            },
            "unit " + std::to_string(unit));
    }
}

}  // namespace
