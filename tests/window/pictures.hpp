// The window's picture compared with its reference in tests/window/references/. A picture
// matches when at most kMaxShare of its pixels differ by more than kChannelSlack in a
// colour channel: the software renderer and the font library draw the same on every run,
// and the slack only absorbs a changed library's antialiasing. On a difference the
// picture and a diff image (differing pixels in magenta over a dimmed copy) are written
// under the build's tests/window/pictures/; VORNHELM_UPDATE_PICTURES=1 (`make
// window-pictures`) takes the new pictures as the references after an intended change.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/window/window_fixture.hpp"

namespace windowtest {

inline constexpr int kChannelSlack = 40;
inline constexpr double kMaxShare = 0.002;  // 0.2% of the pixels: about 1,800 of 921,600

inline const std::filesystem::path kReferences = VORNHELM_WINDOW_REFERENCES;
inline const std::filesystem::path kOutput = VORNHELM_WINDOW_OUTPUT;

inline bool updating() {
    const char* v = std::getenv("VORNHELM_UPDATE_PICTURES");
    return v && *v && std::string(v) != "0";
}

struct Comparison {
    bool sameSize = false;
    long differing = 0;
    long total = 0;
};

// Compares two PNGs; writes the diff image when they differ.
inline Comparison compare(const std::filesystem::path& actual, const std::filesystem::path& reference,
                          const std::filesystem::path& diff) {
    Comparison out;
    SDL_Surface* a0 = IMG_Load(actual.c_str());
    SDL_Surface* b0 = IMG_Load(reference.c_str());
    if (!a0 || !b0) {
        if (a0) SDL_FreeSurface(a0);
        if (b0) SDL_FreeSurface(b0);
        return out;
    }
    SDL_Surface* a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(a0);
    SDL_FreeSurface(b0);
    out.sameSize = a->w == b->w && a->h == b->h;
    if (out.sameSize) {
        SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_ABGR8888);
        out.total = static_cast<long>(a->w) * a->h;
        for (int y = 0; y < a->h; ++y) {
            const auto* pa = static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
            const auto* pb = static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
            auto* pd = static_cast<Uint8*>(d->pixels) + static_cast<std::ptrdiff_t>(y) * d->pitch;
            for (int x = 0; x < a->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pa[x * 4 + c] - pb[x * 4 + c]));
                const bool differs = worst > kChannelSlack;
                out.differing += differs ? 1 : 0;
                pd[x * 4 + 0] = differs ? 255 : static_cast<Uint8>(pa[x * 4 + 0] / 3);
                pd[x * 4 + 1] = differs ? 0 : static_cast<Uint8>(pa[x * 4 + 1] / 3);
                pd[x * 4 + 2] = differs ? 255 : static_cast<Uint8>(pa[x * 4 + 2] / 3);
                pd[x * 4 + 3] = 255;
            }
        }
        if (out.differing > 0) IMG_SavePNG(d, diff.c_str());
        SDL_FreeSurface(d);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return out;
}

// output/NAME.png, already written, against references/NAME.png.
inline void expectShotMatches(const std::string& name) {
    const std::filesystem::path actual = kOutput / (name + ".png");
    const std::filesystem::path reference = kReferences / (name + ".png");
    if (updating()) {
        std::filesystem::create_directories(kReferences);
        std::filesystem::copy_file(actual, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(reference))
        << "no reference for " << name << "; see " << actual << " and run make window-pictures";
    const Comparison c = compare(actual, reference, kOutput / (name + ".diff.png"));
    ASSERT_TRUE(c.sameSize) << name << ": the picture is not the reference's size";
    EXPECT_LE(static_cast<double>(c.differing), kMaxShare * static_cast<double>(c.total))
        << name << ": " << c.differing << " pixels differ; see " << actual << " and "
        << (kOutput / (name + ".diff.png"));
}

// The window now against references/NAME.png.
inline void expectPicture(WindowGame& game, const std::string& name) {
    game.shootTo(kOutput / (name + ".png"));
    expectShotMatches(name);
}

}  // namespace windowtest
