// The window's colours, in one place. The accents are a palette that stays apart for the
// common kinds of colour blindness (orange, sky blue, bluish green, yellow, blue,
// vermillion, reddish purple), and nothing is told by colour alone: the player is a
// round figure with a gun, soldiers are squares with helmets, zombies have arms held out,
// a disabled button is hatched, a focused one has a thick frame and a marker, a locked
// item has a padlock, a claimed day a tick.
#pragma once

#include <cstdint>

namespace window {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    [[nodiscard]] constexpr Rgba alpha(std::uint8_t to) const { return {r, g, b, to}; }
    // Towards white (amount > 0) or black (amount < 0), amount in -1..1.
    [[nodiscard]] constexpr Rgba shade(float amount) const {
        auto mix = [amount](std::uint8_t c) {
            const float to = amount > 0 ? 255.0f : 0.0f;
            const float k = amount > 0 ? amount : -amount;
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, so + 0.5 rounds to nearest
            return static_cast<std::uint8_t>(static_cast<float>(c) + (to - static_cast<float>(c)) * k + 0.5f);
        };
        return {mix(r), mix(g), mix(b), a};
    }
    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

namespace pal {

// Accents.
inline constexpr Rgba kOrange{230, 159, 0};
inline constexpr Rgba kSky{86, 180, 233};
inline constexpr Rgba kGreen{0, 158, 115};
inline constexpr Rgba kYellow{240, 228, 66};
inline constexpr Rgba kBlue{0, 114, 178};
inline constexpr Rgba kVermillion{213, 94, 0};
inline constexpr Rgba kPurple{204, 121, 167};

// Neutrals of the interface.
inline constexpr Rgba kBlack{0, 0, 0};
inline constexpr Rgba kWhite{245, 245, 240};
inline constexpr Rgba kInk{235, 238, 242};       // text on dark
inline constexpr Rgba kInkDim{150, 158, 170};    // secondary text, disabled captions
inline constexpr Rgba kInkDark{20, 24, 30};      // text on light
inline constexpr Rgba kBackdrop{24, 30, 38};     // behind every screen
inline constexpr Rgba kBackdropTop{42, 54, 66};  // the sky end of the backdrop
inline constexpr Rgba kLetterbox{8, 9, 11};      // outside the 16:9 stage
inline constexpr Rgba kPanel{34, 42, 54};
inline constexpr Rgba kPanelEdge{78, 92, 110};
inline constexpr Rgba kButton{52, 66, 84};
inline constexpr Rgba kButtonHover{70, 88, 112};
inline constexpr Rgba kButtonPress{30, 38, 50};
inline constexpr Rgba kButtonDisabled{44, 48, 54};
inline constexpr Rgba kFocus = kYellow;
inline constexpr Rgba kMain = kOrange;  // the screen's main action
inline constexpr Rgba kTrack{20, 24, 30};

// Money and marks.
inline constexpr Rgba kCash = kGreen;
inline constexpr Rgba kGem = kSky;
inline constexpr Rgba kVideo = kPurple;
inline constexpr Rgba kLock{170, 170, 176};
inline constexpr Rgba kTick = kGreen;

// The battlefield.
inline constexpr Rgba kGround{62, 70, 52};
inline constexpr Rgba kGroundLine{72, 81, 60};
inline constexpr Rgba kWall{120, 112, 100};
inline constexpr Rgba kWallTop{150, 142, 128};
inline constexpr Rgba kLowWall{96, 100, 92};
inline constexpr Rgba kPlayer = kSky;
inline constexpr Rgba kSoldier = kVermillion;
inline constexpr Rgba kZombie = kPurple;
inline constexpr Rgba kBody{70, 66, 64};
inline constexpr Rgba kPlayerTracer = kYellow;
inline constexpr Rgba kEnemyTracer = kOrange;
inline constexpr Rgba kBlast = kOrange;
inline constexpr Rgba kHealthFull = kGreen;
inline constexpr Rgba kHealthLow = kVermillion;
inline constexpr Rgba kSkin{224, 172, 132};
inline constexpr Rgba kHair{60, 42, 30};

}  // namespace pal
}  // namespace window
