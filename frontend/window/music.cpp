#include "frontend/window/music.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace window {

namespace {

constexpr float kTau = 6.28318530718f;

float noteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

struct Loop {
    std::vector<float>& out;
    int rate;
    float beat;  // seconds

    // A note with a soft attack and a decay, of sine (`bright` 0) to saw-like (`bright` 1).
    void note(float atBeat, float beats, int semitone, float gain, float bright, float decay) const {
        const float hz = noteHz(semitone);
        const auto start = static_cast<std::size_t>(atBeat * beat * static_cast<float>(rate));
        const auto n = static_cast<std::size_t>(beats * beat * static_cast<float>(rate));
        const float fade = std::exp(-1.0f / (decay * static_cast<float>(rate)));
        float level = gain;
        for (std::size_t i = 0; i < n; ++i, level *= fade) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float ph = kTau * hz * t;
            const float wave = std::sin(ph) + bright * (0.5f * std::sin(2 * ph) + 0.33f * std::sin(3 * ph));
            const float attack = std::min(1.0f, t / 0.01f);
            const float tail = std::min(1.0f, static_cast<float>(n - i) / (0.02f * static_cast<float>(rate)));
            out[(start + i) % out.size()] += wave * level * attack * tail;
        }
    }
    // A kick: a falling sine thump.
    void kick(float atBeat, float gain) const {
        const auto start = static_cast<std::size_t>(atBeat * beat * static_cast<float>(rate));
        float phase = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.25f * static_cast<float>(rate)); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            phase += kTau * (50.0f + 90.0f * std::exp(-t / 0.03f)) / static_cast<float>(rate);
            out[(start + i) % out.size()] += std::sin(phase) * gain * std::exp(-t / 0.08f);
        }
    }
    // A burst of noise: a snare (long) or a hat (short, bright).
    void hiss(float atBeat, float gain, float decay, std::uint32_t& seed) const {
        const auto start = static_cast<std::size_t>(atBeat * beat * static_cast<float>(rate));
        float last = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(decay * 5 * static_cast<float>(rate)); ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const float white = static_cast<float>(seed) / 2147483648.0f - 1.0f;
            const float s = white - last * 0.5f;  // a little brighter than white
            last = white;
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            out[(start + i) % out.size()] += s * gain * std::exp(-t / decay);
        }
    }
};

// Four bars of A minor, F, C and G: a pad, an arpeggio over it and a soft kick.
void menuTune(const Loop& l) {
    constexpr int kRoots[4] = {-12, -16, -9, -14};  // A3, F3, C4, G3
    for (int bar = 0; bar < 4; ++bar) {
        const int root = kRoots[bar];
        const bool minor = bar == 0;
        const float at = static_cast<float>(bar) * 4;
        for (const int step : {0, minor ? 3 : 4, 7}) l.note(at, 4, root + step, 0.05f, 0.1f, 3.0f);
        l.note(at, 4, root - 12, 0.08f, 0.2f, 2.5f);
        const int arp[8] = {0, 7, 12, minor ? 15 : 16, 12, 7, minor ? 3 : 4, 7};
        for (int i = 0; i < 8; ++i)
            l.note(at + static_cast<float>(i) * 0.5f, 0.5f, root + 12 + arp[i], 0.045f, 0.3f, 0.3f);
        l.kick(at, 0.12f);
        l.kick(at + 2, 0.1f);
    }
}

// Four bars in E minor: a running bass, kicks on the beat, a snare on two and four,
// hats between, and a stab that climbs on the last bar.
void missionTune(const Loop& l) {
    std::uint32_t seed = 0x2545F491u;
    constexpr int kBass[8] = {-29, -29, -26, -29, -31, -29, -22, -24};  // E2 E2 G2 E2 D2 E2 B2 A2
    for (int bar = 0; bar < 4; ++bar) {
        const float at = static_cast<float>(bar) * 4;
        const int lift = bar == 3 ? 2 : 0;
        for (int i = 0; i < 8; ++i)
            l.note(at + static_cast<float>(i) * 0.5f, 0.45f, kBass[i] + lift, 0.11f, 0.8f, 0.25f);
        for (int b = 0; b < 4; ++b) {
            l.kick(at + static_cast<float>(b), 0.22f);
            if (b % 2 == 1) l.hiss(at + static_cast<float>(b), 0.09f, 0.06f, seed);
            l.hiss(at + static_cast<float>(b) + 0.5f, 0.035f, 0.012f, seed);
        }
        const int stab = bar == 3 ? -5 : -7;  // E4 or, on the last bar, F#4
        l.note(at, 1, stab, 0.05f, 0.6f, 0.4f);
        l.note(at, 1, stab + 3, 0.04f, 0.6f, 0.4f);
    }
}

}  // namespace

std::vector<float> makeTune(Tune tune, int rate) {
    if (tune == Tune::None || rate <= 0) return {};
    const float bpm = tune == Tune::Menu ? 96.0f : 132.0f;
    const float beat = 60.0f / bpm;
    std::vector<float> out(static_cast<std::size_t>(16 * beat * static_cast<float>(rate)), 0.0f);
    const Loop loop{out, rate, beat};
    if (tune == Tune::Menu) {
        menuTune(loop);
    } else {
        missionTune(loop);
    }
    for (float& s : out) s = std::tanh(s * 1.5f) / 1.5f;  // a soft limit, no clipping
    return out;
}

}  // namespace window
