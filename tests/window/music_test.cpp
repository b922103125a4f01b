// The music as the mixer feeds it to SDL: each tune is heard, loops without a jump, follows
// the game's volume exactly and is silent when the game is muted.
#include "frontend/window/music.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/window/sound.hpp"

namespace windowtest {
namespace {

using window::Sound;
using window::Tune;

// `seconds` of what the mixer sends, stereo, with `tune` playing at `volume`.
std::vector<float> mixed(Tune tune, float volume, double seconds) {
    Sound sound;  // no device: the test is the callback
    sound.setVolume(volume);
    sound.playTune(tune);
    std::vector<float> out(static_cast<std::size_t>(seconds * Sound::kRate) * 2);
    constexpr std::size_t kBlock = 512;  // as the device asks for them
    for (std::size_t at = 0; at < out.size(); at += 2 * kBlock) {
        const int frames = static_cast<int>(std::min(kBlock, (out.size() - at) / 2));
        sound.mix(out.data() + at, frames);
    }
    return out;
}

float loudest(const std::vector<float>& s) {
    float m = 0;
    for (const float v : s) m = std::max(m, std::abs(v));
    return m;
}

TEST(Music, EachTuneIsHeardUnderTheGamesVolumeAndNotAtAllWhenMuted) {
    for (const Tune tune : {Tune::Menu, Tune::Mission}) {
        const std::vector<float> full = mixed(tune, 1.0f, 3), half = mixed(tune, 0.5f, 3),
                                 muted = mixed(tune, 0.0f, 3);
        EXPECT_GT(loudest(full), 0.05f) << "the tune is heard";
        EXPECT_LT(loudest(full), 1.0f) << "and never clips";
        float worst = 0;
        for (std::size_t i = 0; i < full.size(); ++i)
            worst = std::max(worst, std::abs(full[i] * 0.5f - half[i]));
        EXPECT_LT(worst, 1e-5f) << "half the volume, half the sound";
        EXPECT_EQ(loudest(muted), 0.0f) << "a muted game plays no music";
    }
    EXPECT_EQ(loudest(mixed(Tune::None, 1.0f, 1)), 0.0f);
    // The two tunes are different music, not one at another speed.
    const std::vector<float> menu = mixed(Tune::Menu, 1, 2), mission = mixed(Tune::Mission, 1, 2);
    int apart = 0;
    for (std::size_t i = 0; i < menu.size(); i += 2) apart += std::abs(menu[i] - mission[i]) > 0.05f ? 1 : 0;
    EXPECT_GT(apart, static_cast<int>(menu.size() / 20));
}

TEST(Music, ALoopEndsWhereItBegins) {
    for (const Tune tune : {Tune::Menu, Tune::Mission}) {
        const std::vector<float> loop = window::makeTune(tune, Sound::kRate);
        ASSERT_GT(loop.size(), static_cast<std::size_t>(Sound::kRate) * 4) << "a few bars at least";
        // The step from its last sample to its first is no larger than the tune's own steps.
        float largest = 0;
        for (std::size_t i = 1; i < loop.size(); ++i)
            largest = std::max(largest, std::abs(loop[i] - loop[i - 1]));
        EXPECT_LE(std::abs(loop.front() - loop.back()), largest);
    }
}

}  // namespace
}  // namespace windowtest
