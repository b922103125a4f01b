// The game's pictures drawn on their own, on SDL's offscreen driver with the software
// renderer: every costume item, gun, vehicle and avatar looks different from the others of
// its kind (and an item from wearing nothing), the studio's view comes nearer to the part
// it frames, and a figure seen from behind shows no face. The wardrobe's contact sheet is
// compared with its reference picture, so a reviewer can open it and see every item.
#include "frontend/window/art.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/window/window_display.hpp"

#include "tests/window/pictures.hpp"
#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

using window::Canvas;
using window::Outfit;

class Art : public ::testing::Test {
protected:
    window::OpenWindow win;
    std::optional<Canvas> canvas;

    void SetUp() override {
        useOffscreen();
        window::HostOptions options;
        options.vsync = false;
        options.audio = false;
        options.inMemory = true;
        options.controllers = false;
        std::string why;
        win = window::openWindow(options, why);
        ASSERT_TRUE(win.host) << why;
        canvas.emplace(win.host->renderer(), *win.fonts);
        canvas->setStage(win.host->stage());
    }
    void TearDown() override {
        canvas.reset();
        win.fonts.reset();
        win.host.reset();
    }

    // The pixels of the whole output after `draw` on a cleared picture.
    std::vector<std::uint32_t> picture(const std::function<void(Canvas&)>& draw) {
        canvas->clear(window::pal::kBackdrop);
        draw(*canvas);
        canvas->finish();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(win.host->renderer(), &w, &h);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_RenderReadPixels(win.host->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        return pixels;
    }
};

// Pixels where any channel differs by more than the pictures' slack.
long differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xff),
                      cb = static_cast<int>((b[i] >> shift) & 0xff);
            if (std::abs(ca - cb) > kChannelSlack) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Enough changed pixels to be seen at a glance: a 30 x 30 pixel patch.
constexpr long kVisible = 900;

struct Kind {
    const char* name;
    int count;
    std::function<void(Canvas&, int)> draw;  // item -1: the kind's "nothing"
};

TEST_F(Art, EveryItemOfEveryKindLooksDifferentFromTheOthers) {
    // A costume item as its card shows it: on the figure, close up on the part it dresses.
    auto worn = [](int kind) {
        return [kind](Canvas& c, int item) { drawCostumeItem(c, 40, 5, 80, 80, kind, item); };
    };
    const std::vector<Kind> kinds = {
        {"shirt", window::kShirtLooks, worn(0)},
        {"bottom", window::kBottomLooks, worn(1)},
        {"shoes", window::kShoeLooks, worn(2)},
        {"cap", window::kCapLooks, worn(3)},
        {"glasses", window::kGlassesLooks, worn(4)},
        {"gloves", window::kGloveLooks, worn(5)},
        {"gun", window::kGunLooks,
         [](Canvas& c, int i) {
             if (i >= 0) drawGun(c, 10, 20, 140, 50, i);
         }},
        {"vehicle", window::kVehicleLooks,
         [](Canvas& c, int i) {
             if (i >= 0) drawVehicle(c, 10, 10, 140, 70, i);
         }},
        {"avatar", window::kAvatarLooks,
         [](Canvas& c, int i) {
             if (i >= 0) drawAvatar(c, 40, 5, 80, 80, i);
         }},
        // An ad's poster: plain or rewarded, of the primary or the secondary network.
        {"ad", 4,
         [](Canvas& c, int i) {
             if (i >= 0) window::drawAdPoster(c, 30, 18, 100, 44, (i & 1) != 0, (i & 2) != 0);
         }},
    };
    for (const Kind& kind : kinds) {
        std::vector<std::vector<std::uint32_t>> looks;
        const auto none = picture([&](Canvas& c) { kind.draw(c, -1); });
        for (int i = 0; i < kind.count; ++i) {
            looks.push_back(picture([&](Canvas& c) { kind.draw(c, i); }));
            EXPECT_GT(differing(looks.back(), none), kVisible) << kind.name << " " << i << " against none";
        }
        for (int i = 0; i < kind.count; ++i) {
            for (int j = i + 1; j < kind.count; ++j) {
                EXPECT_GT(differing(looks[i], looks[j]), kVisible) << kind.name << " " << i << " and " << j;
            }
        }
    }
}

// The player seen from above at the size a mission draws it (1280 x 720): every item of
// every kind, and every gun, still changes the figure.
TEST_F(Art, FromAboveEveryItemAndGunStillShowsAtTheMissionsSize) {
    constexpr float kRadius = 12.6f;  // output pixels: the player's body at 1280 x 720
    auto above = [](int kind) {
        return [kind](Canvas& c, int item) {
            Outfit o;
            int* slots[6] = {&o.shirt, &o.bottom, &o.shoes, &o.cap, &o.glasses, &o.gloves};
            *slots[kind] = item;
            c.rectPx(560, 280, 160, 160, window::pal::kGround);
            drawSoldierAbove(c, {640, 360, kRadius, 0.8f, -0.6f, 1.0f}, o, 0, false);
        };
    };
    const std::vector<Kind> kinds = {
        {"shirt", window::kShirtLooks, above(0)},
        {"bottom", window::kBottomLooks, above(1)},
        {"shoes", window::kShoeLooks, above(2)},
        {"cap", window::kCapLooks, above(3)},
        {"glasses", window::kGlassesLooks, above(4)},
        {"gloves", window::kGloveLooks, above(5)},
        {"gun", window::kGunLooks,
         [](Canvas& c, int i) {
             c.rectPx(560, 280, 160, 160, window::pal::kGround);
             if (i >= 0) drawSoldierAbove(c, {640, 360, kRadius, 1, 0, 0}, Outfit{}, i, false);
         }},
    };
    constexpr long kSeen = 8;  // pixels: a mark a player's eye picks out at this size
    for (const Kind& kind : kinds) {
        std::vector<std::vector<std::uint32_t>> looks;
        const auto none = picture([&](Canvas& c) { kind.draw(c, -1); });
        for (int i = 0; i < kind.count; ++i) {
            looks.push_back(picture([&](Canvas& c) { kind.draw(c, i); }));
            if (kind.name != std::string("gun")) {
                EXPECT_GT(differing(looks.back(), none), kSeen) << kind.name << " " << i << " against none";
            }
        }
        for (int i = 0; i < kind.count; ++i) {
            for (int j = i + 1; j < kind.count; ++j) {
                EXPECT_GT(differing(looks[i], looks[j]), kSeen) << kind.name << " " << i << " and " << j;
            }
        }
    }
    // An enemy soldier, a zombie and the player are three different figures.
    const window::AbovePose pose{640, 360, kRadius, 1, 0};
    const auto player = picture([&](Canvas& c) { drawSoldierAbove(c, pose, Outfit{}, 2, false); });
    const auto soldier = picture([&](Canvas& c) { drawSoldierAbove(c, pose, Outfit{}, 2, true); });
    const auto zombie = picture([&](Canvas& c) { drawZombieAbove(c, pose); });
    EXPECT_GT(differing(player, soldier), kSeen * 10);
    EXPECT_GT(differing(soldier, zombie), kSeen * 10);
}

// The people and vehicles of a mission seen from above, large, as a reviewer's sheet: the
// player in several outfits, an enemy soldier and a zombie standing, falling and down, and
// both vehicles empty and driven.
TEST_F(Art, TheFiguresFromAboveSheetMatchesItsReference) {
    canvas->clear(window::pal::kGround);
    Outfit outfits[6];
    for (int i = 0; i < 6; ++i) {
        outfits[i] = {.shirt = i * 2,
                      .bottom = i * 2 - 1,
                      .shoes = i - 1,
                      .cap = i * 2 - 2,
                      .glasses = i - 2,
                      .gloves = i % 2 - 1};
    }
    const float r = 34;
    for (int i = 0; i < 6; ++i) {
        drawSoldierAbove(*canvas, {110.0f + 210.0f * static_cast<float>(i), 90, r, 0, -1, 0.8f}, outfits[i],
                         i + 1, false);
    }
    for (int i = 0; i < 3; ++i) {
        const float fall = static_cast<float>(i) * 0.5f, x = 110.0f + 210.0f * static_cast<float>(i);
        drawSoldierAbove(*canvas, {x, 290, r, 1, 0, 0, fall}, Outfit{}, 2, true);
        drawZombieAbove(*canvas, {x + 630, 290, r, 1, 0, 0, fall});
    }
    for (int i = 0; i < 4; ++i) {
        drawVehicleAbove(*canvas, {170.0f + 310.0f * static_cast<float>(i), 530, 70, 0, -1}, i % 2, i >= 2,
                         outfits[3]);
    }
    canvas->finish();
    std::filesystem::create_directories(kOutput);
    std::string why;
    ASSERT_TRUE(win.host->screenshot((kOutput / "figures_above.png").string(), why)) << why;
    expectShotMatches("figures_above");
}

TEST_F(Art, TheStudioViewComesNearToThePartItFrames) {
    // The cap at home and framed by the caps' pose: nearer, it covers many more pixels.
    Outfit bare, capped;
    capped.cap = 3;
    auto onStage = [&](const Outfit& o, const window::StageView& v) {
        return picture([&](Canvas& c) { drawFigureOnStage(c, 40, 18, 40, 56, o, v); });
    };
    const window::StageView home;
    const window::StageView caps{.zoom = 2.2f, .lookHeight = 1.72f};
    const long atHome = differing(onStage(bare, home), onStage(capped, home));
    const long near = differing(onStage(bare, caps), onStage(capped, caps));
    EXPECT_GT(atHome, 0);
    EXPECT_GT(near, atHome * 3) << "at home " << atHome << ", near " << near;
    // The whole figure stays inside the stage's box: nothing drawn beyond it.
    const auto framed = onStage(capped, caps);
    const auto empty = picture([](Canvas&) {});
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(win.host->renderer(), &w, &h);
    const float unit = static_cast<float>(w) / 160.0f;
    long outside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inBox =
                x >= 40 * unit - 1 && x <= 80 * unit + 1 && y >= 18 * unit - 1 && y <= 74 * unit + 1;
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
            if (!inBox && framed[i] != empty[i]) ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(Art, AFigureSeenFromBehindShowsNoFace) {
    Outfit plain, glasses;
    glasses.glasses = 1;
    auto seen = [&](const Outfit& o, float turn) {
        return picture([&](Canvas& c) {
            drawFigureOnStage(c, 40, 18, 40, 56, o, {.zoom = 2.5f, .lookHeight = 1.6f, .turn = turn});
        });
    };
    EXPECT_GT(differing(seen(plain, 0), seen(glasses, 0)), kVisible / 4) << "the glasses show from the front";
    EXPECT_EQ(differing(seen(plain, 180), seen(glasses, 180)), 0) << "and not from behind";
    // Half way round the figure is seen edge on: narrower than from the front.
    EXPECT_GT(differing(seen(plain, 0), seen(plain, 80)), kVisible);
}

// Whatever is worn on the head, the eyes and the mouth still show: the face's pixels are
// those of the bare head.
TEST_F(Art, EveryCapKeepsTheFaceVisible) {
    constexpr float kX = 60, kY = 5, kW = 40, kH = 80;  // the figure fills the box's height
    auto face = [&](const Outfit& o) {
        const std::vector<std::uint32_t> all =
            picture([&](Canvas& c) { drawCharacter(c, kX, kY, kW, kH, o); });
        const float height = kH * 0.98f, x0 = kX + kW / 2, y0 = kY + kH - height;
        const window::Stage& s = canvas->stage();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(win.host->renderer(), &w, &h);
        std::vector<std::uint32_t> out;
        // The face from just under the brow to under the mouth, between the cheeks.
        for (float v = 0.104f; v <= 0.16f; v += 0.002f) {
            for (float u = 0.43f; u <= 0.57f; u += 0.004f) {
                const auto px = static_cast<int>(s.x + (x0 + (u - 0.5f) * height * 0.5f) * s.unit());
                const auto py = static_cast<int>(s.y + (y0 + v * height) * s.unit());
                out.push_back(all[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(px)]);
            }
        }
        return out;
    };
    const std::vector<std::uint32_t> bare = face(Outfit{});
    for (int cap = 0; cap < window::kCapLooks; ++cap) {
        Outfit worn;
        worn.cap = cap;
        EXPECT_EQ(differing(face(worn), bare), 0) << "Cap " << cap + 1 << " covers the face";
    }
}

// Every costume item on a card of its own, a row per kind, as a reviewer's sheet.
TEST_F(Art, TheWardrobeSheetMatchesItsReference) {
    const int counts[6] = {window::kShirtLooks, window::kBottomLooks,  window::kShoeLooks,
                           window::kCapLooks,   window::kGlassesLooks, window::kGloveLooks};
    canvas->clear(window::pal::kBackdrop);
    for (int kind = 0; kind < 6; ++kind) {
        for (int i = 0; i < counts[kind]; ++i) {
            const float x = 1 + 12.2f * static_cast<float>(i), y = 1 + 14.8f * static_cast<float>(kind);
            canvas->chamfer(x, y, 11.6f, 14, 0.8f, window::pal::kPanel);
            drawCostumeItem(*canvas, x + 0.3f, y + 0.3f, 11, 13.4f, kind, i);
        }
    }
    canvas->finish();
    std::filesystem::create_directories(kOutput);
    std::string why;
    ASSERT_TRUE(win.host->screenshot((kOutput / "wardrobe.png").string(), why)) << why;
    expectShotMatches("wardrobe");
}

}  // namespace
}  // namespace windowtest
