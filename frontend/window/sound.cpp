/*
 * Synthesizes the sound effects as sample buffers, mixes them with looping music on SDL's audio
 * thread, and turns game events into sounds. Construction fills all clips and tunes before a
 * device can be opened, so the callback reads finished buffers, and voices can hold plain pointers
 * to them. From then on the game thread starts voices under the device lock, while volume, tune
 * and music gain cross to the mixer as atomics. The cue code runs on the game's side and remembers
 * between updates what it has already sounded, so that one event isn't heard twice.
 */
#include "frontend/window/sound.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "kit/presentation.hpp"
#include "frontend/view/overlays.hpp"
#include "frontend/window/host.hpp"

namespace window {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source, so every run makes the same sounds.
struct Noise {
    // The seed must not be zero: these shifts and xors would keep a zero state at zero, and next()
    // would return -1 forever.
    std::uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on zero,
        // giving -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::vector<float> blank(double seconds) {
    // NOLINTNEXTLINE(modernize-return-braced-init-list): braces would make a list of two samples
    return std::vector<float>(static_cast<std::size_t>(seconds * Sound::kRate), 0.0f);
}

// Rises linearly to 1 at `attack`, then falls exponentially; `decay` is the time to drop to about
// 0.37, not the length of the sound.
float envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A tone sweeping from f0 to f1, with a decay.
void tone(std::vector<float>& out, double from, double seconds, float f0, float f1, float gain, float decay,
          bool square = false) {
    const auto start = static_cast<std::size_t>(from * Sound::kRate);
    const auto n = static_cast<std::size_t>(seconds * Sound::kRate);
    float phase = 0;
    // Stops at whichever ends first, the tone or the buffer, so a tone that overruns its clip is
    // cut off instead of growing it.
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Sound::kRate;
        const float f = f0 + (f1 - f0) * (t / static_cast<float>(seconds));
        // The phase is summed sample by sample because the frequency changes; sin(kTau * f * t)
        // with a moving f would sweep at the wrong pitch.
        phase += kTau * f / Sound::kRate;
        float s = std::sin(phase);
        if (square) s = s > 0 ? 0.6f : -0.6f;
        // Added, not assigned, so that several tones and noises can be layered in one clip.
        out[start + i] += s * gain * envelope(t, 0.003f, decay);
    }
}

// Noise through a one-pole low-pass (`colour` 0..1: 1 bright, near 0 dull).
void noise(std::vector<float>& out, double from, double seconds, float gain, float decay, float colour,
           Noise& rng) {
    const auto start = static_cast<std::size_t>(from * Sound::kRate);
    const auto n = static_cast<std::size_t>(seconds * Sound::kRate);
    float low = 0;
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Sound::kRate;
        // Moves `low` a fraction `colour` of the way to each new random value: at 1 the noise
        // passes unchanged, at 0.08 fast changes are mostly smoothed away, which also makes it
        // quieter.
        low += (rng.next() - low) * colour;
        out[start + i] += low * gain * envelope(t, 0.001f, decay);
    }
}

}  // namespace

Sound::Sound() { make(); }

Sound::~Sound() { close(); }

void Sound::make() {
    tunes_[static_cast<std::size_t>(Tune::Menu)] = makeTune(Tune::Menu, kRate);
    tunes_[static_cast<std::size_t>(Tune::Mission)] = makeTune(Tune::Mission, kRate);
    // One generator runs through all the clips in order, so adding, removing or lengthening a
    // noise call changes the noise in every clip after it.
    Noise rng;
    auto& c = clips_;
    auto at = [&](Sfx s) -> std::vector<float>& { return c[static_cast<std::size_t>(s)]; };
    at(Sfx::Click) = blank(0.06);
    tone(at(Sfx::Click), 0, 0.05, 1800, 1200, 0.5f, 0.012f);
    noise(at(Sfx::Click), 0, 0.01, 0.3f, 0.003f, 0.8f, rng);

    at(Sfx::ShotRotary) = blank(0.08);
    noise(at(Sfx::ShotRotary), 0, 0.08, 0.7f, 0.02f, 0.5f, rng);
    tone(at(Sfx::ShotRotary), 0, 0.06, 220, 120, 0.4f, 0.02f, true);

    at(Sfx::ShotSniper) = blank(0.7);
    noise(at(Sfx::ShotSniper), 0, 0.7, 0.9f, 0.12f, 0.7f, rng);
    tone(at(Sfx::ShotSniper), 0, 0.4, 160, 50, 0.7f, 0.1f);

    at(Sfx::ShotAuto) = blank(0.18);
    noise(at(Sfx::ShotAuto), 0, 0.18, 0.8f, 0.04f, 0.45f, rng);
    tone(at(Sfx::ShotAuto), 0, 0.12, 180, 70, 0.5f, 0.04f);

    at(Sfx::ShotRifle) = blank(0.4);
    noise(at(Sfx::ShotRifle), 0, 0.4, 0.85f, 0.08f, 0.3f, rng);
    tone(at(Sfx::ShotRifle), 0, 0.3, 120, 45, 0.7f, 0.08f);

    at(Sfx::Reload) = blank(0.5);
    noise(at(Sfx::Reload), 0, 0.03, 0.6f, 0.01f, 0.9f, rng);
    tone(at(Sfx::Reload), 0, 0.05, 900, 700, 0.3f, 0.015f, true);
    // The second half of the reload starts 0.32 s in, leaving a gap after the first; offsets plus
    // lengths have to stay within the 0.5 s buffer.
    noise(at(Sfx::Reload), 0.32, 0.04, 0.7f, 0.012f, 0.9f, rng);
    tone(at(Sfx::Reload), 0.32, 0.05, 1300, 1000, 0.35f, 0.015f, true);

    at(Sfx::Hit) = blank(0.12);
    noise(at(Sfx::Hit), 0, 0.12, 0.6f, 0.03f, 0.15f, rng);
    tone(at(Sfx::Hit), 0, 0.1, 300, 140, 0.4f, 0.03f);

    at(Sfx::Explosion) = blank(1.4);
    noise(at(Sfx::Explosion), 0, 1.4, 1.0f, 0.35f, 0.08f, rng);
    tone(at(Sfx::Explosion), 0, 1.0, 70, 30, 0.8f, 0.3f);

    at(Sfx::Pickup) = blank(0.25);
    tone(at(Sfx::Pickup), 0, 0.1, 660, 660, 0.35f, 0.06f);
    tone(at(Sfx::Pickup), 0.08, 0.15, 990, 990, 0.35f, 0.08f);

    at(Sfx::Purchase) = blank(0.45);
    tone(at(Sfx::Purchase), 0, 0.12, 1318, 1318, 0.3f, 0.08f, true);
    tone(at(Sfx::Purchase), 0.1, 0.3, 1760, 1760, 0.3f, 0.15f, true);
    noise(at(Sfx::Purchase), 0, 0.05, 0.2f, 0.02f, 0.9f, rng);

    at(Sfx::Reward) = blank(0.8);
    tone(at(Sfx::Reward), 0.0, 0.2, 523, 523, 0.3f, 0.12f);
    tone(at(Sfx::Reward), 0.15, 0.2, 659, 659, 0.3f, 0.12f);
    tone(at(Sfx::Reward), 0.3, 0.45, 784, 784, 0.35f, 0.2f);
    tone(at(Sfx::Reward), 0.3, 0.45, 1046, 1046, 0.2f, 0.2f);

    at(Sfx::Tick) = blank(0.05);
    tone(at(Sfx::Tick), 0, 0.04, 2400, 2400, 0.35f, 0.008f);

    // Every clip below full scale, so a few at once seldom clip.
    for (auto& clip : c) {
        float peak = 0;
        for (float s : clip) peak = std::max(peak, std::abs(s));
        // Only clips that are too loud are scaled, so quiet ones keep their level: a peak of 1.8
        // halves every sample, while a peak of 0.5 is left alone.
        if (peak > 0.9f) {
            for (float& s : clip) s *= 0.9f / peak;
        }
    }
}

bool Sound::open(std::string& why) {
    if (device_) return true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Sound::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    {
        QuietStderr quiet;
        // The final 0 allows no changes to the requested format, so SDL converts if the hardware
        // differs, and the callback can count on stereo floats at kRate.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (!device_) {
        why = std::string("no sound (") + SDL_GetError() + ")";
        return false;
    }
    // SDL opens a device paused; the callback doesn't run until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Sound::close() {
    if (!device_) return;
    // SDL stops the callback before this returns, which is why the destructor closes the device
    // before the clips and tunes are destroyed.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Sound::play(Sfx sfx, float gain) {
    // Counted before the early return, so started() also rises with no device open or at zero
    // volume.
    ++started_;
    if (!device_ || volume() <= 0) return;
    const std::vector<float>* clip = &clips_[static_cast<std::size_t>(sfx)];
    // Keeps the callback from running while a voice is chosen and overwritten; otherwise the mixer
    // could see a half-written voice.
    SDL_LockAudioDevice(device_);
    // A free voice, else the oldest one (voices are taken round the ring).
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
    }
    // next_ advances only when all voices are busy, so the first sound to find none free replaces
    // voice 0 and the second voice 1.
    if (!slot) slot = &voices_[next_++ % kVoices];
    *slot = Voice{clip, 0, gain, 0};
    SDL_UnlockAudioDevice(device_);
}

void Sound::mix(float* out, int frames) {
    // SDL doesn't clear the buffer, and everything below adds to it. It holds two floats a frame,
    // left then right.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    const float master = std::clamp(volume(), 0.0f, 1.0f);
    mixTune(out, frames, master);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& clip = *v.clip;
        const float g = v.gain * master;
        int i = 0;
        for (; i < frames && v.at < clip.size(); ++i, ++v.at) {
            const float s = clip[v.at] * g;
            out[2 * static_cast<std::ptrdiff_t>(i)] += s;
            out[2 * static_cast<std::ptrdiff_t>(i) + 1] += s;
        }
        // Clearing the clip is what frees the voice for play().
        if (v.at >= clip.size()) v.clip = nullptr;
    }
    // Clamped last, once music and voices are summed, since together they can pass full scale.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Sound::mixTune(float* out, int frames, float master) {
    // Relaxed order is enough, as the number stands alone: the tunes it selects were built before
    // the device opened.
    const int want = tune_.load(std::memory_order_relaxed);
    if (want != playing_) {
        playing_ = std::clamp(want, 0, static_cast<int>(tunes_.size()) - 1);
        tuneAt_ = 0;
        fade_ = 0;
    }
    const std::vector<float>& loop = tunes_[static_cast<std::size_t>(playing_)];
    // Without this an empty tune would be indexed at 0 below.
    if (loop.empty()) return;
    const float gain = master * std::clamp(musicGain_.load(std::memory_order_relaxed), 0.0f, 1.0f);
    constexpr float kFadeStep = 1.0f / (0.5f * kRate);  // half a second in
    for (int i = 0; i < frames; ++i) {
        // fade_ carries over between buffers, gaining 1/24000 a frame until it stays at 1.
        fade_ = std::min(1.0f, fade_ + kFadeStep);
        const float s = loop[tuneAt_] * gain * fade_;
        out[2 * static_cast<std::ptrdiff_t>(i)] += s;
        out[2 * static_cast<std::ptrdiff_t>(i) + 1] += s;
        if (++tuneAt_ >= loop.size()) tuneAt_ = 0;
    }
}

void Sound::callback(void* self, Uint8* stream, int bytes) {
    // SDL gives the length in bytes, and a stereo float frame takes 8, so 4096 bytes are 512
    // frames.
    static_cast<Sound*>(self)->mix(reinterpret_cast<float*>(stream),
                                   bytes / static_cast<int>(sizeof(float) * 2));
}

// [SECTION] Cues

namespace {

Sfx shotOf(int gun) {
    switch (gun) {
        case 0:
            return Sfx::ShotRotary;  // the MiniGun
        case 1:
            return Sfx::ShotSniper;
        case 7:
            return Sfx::ShotRifle;
        default:
            return Sfx::ShotAuto;
    }
}

}  // namespace

void SoundCues::update(Sound& sound, engine::Engine& engine, Tune tune, const view::AdScreen* ad,
                       const std::vector<kit::Fact>& facts) {
    // Set before any cue, because play() drops a sound when the volume is zero.
    sound.setVolume(engine.audio().volume);
    sound.playTune(tune);
    const auto& played = engine.audio().played();
    if (runBegan_) {
        runBegan_ = false;
        // Skips what the list already holds, so a new run doesn't start with a burst of old
        // clicks.
        played_ = played.size();
    }
    // Tested before the loop moves played_ on: if the game has added its own one-shot, that one
    // supplies the click and the press adds none.
    if (pressHeard_ && played_ == played.size()) sound.play(Sfx::Click);
    pressHeard_ = false;
    for (; played_ < played.size(); ++played_) sound.play(Sfx::Click);
    playFacts(sound, facts);
    playAd(sound, ad);
}

// The last seconds of a video ad tick away.
void SoundCues::playAd(Sound& sound, const view::AdScreen* ad) {
    if (!ad || ad->secondsLeft <= 0) {
        adSecond_ = -1;
        return;
    }
    const int second = static_cast<int>(std::ceil(ad->secondsLeft));
    // Going from 4.1 to 3.9 seconds left, the rounded-up second drops from 5 to 4 and ticks. The
    // first frame of an ad only records its second, as adSecond_ is still -1.
    if (adSecond_ >= 0 && second < adSecond_) sound.play(Sfx::Tick);
    adSecond_ = second;
}

void SoundCues::playFacts(Sound& sound, const std::vector<kit::Fact>& facts) {
    // Returns the first fact of a kind or null, so with several player shots in one update the
    // first one's gun picks the sound.
    auto first = [&facts](kit::FactKind kind) -> const kit::Fact* {
        const auto it =
            std::find_if(facts.begin(), facts.end(), [kind](const kit::Fact& f) { return f.kind == kind; });
        return it == facts.end() ? nullptr : &*it;
    };
    if (first(kit::FactKind::PurchaseMade)) sound.play(Sfx::Purchase);
    if (first(kit::FactKind::RewardCredited)) sound.play(Sfx::Reward);
    if (const kit::Fact* shot = first(kit::FactKind::PlayerShot)) sound.play(shotOf(shot->item), 0.8f);
    if (first(kit::FactKind::EnemyShot)) sound.play(Sfx::ShotAuto, 0.3f);
    if (first(kit::FactKind::Explosion)) sound.play(Sfx::Explosion);
    if (first(kit::FactKind::ReloadStarted)) sound.play(Sfx::Reload, 0.7f);
    if (first(kit::FactKind::HitTaken)) sound.play(Sfx::Hit, 0.6f);
    if (first(kit::FactKind::HealthKitUsed)) sound.play(Sfx::Pickup);
    if (first(kit::FactKind::EnemyHit)) sound.play(Sfx::Hit, 0.5f);
}

}  // namespace window
