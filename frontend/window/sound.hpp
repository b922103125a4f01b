// The window's sound: every effect made by code at start-up (noise, tones and envelopes,
// no recorded file), mixed in our own SDL audio callback, heard at the game's listener
// volume (engine::Audio::volume, which the game sets to 0 when the player mutes it), so a
// muted game makes no sound at all.
//
// What is heard, and what sets it off (SoundCues watches the game once a frame):
//   click       a one-shot the game plays (its button sound)
//   shot        a bullet the player fires, by the family of the drawn gun (a rotary
//               burr, a sniper's crack, an automatic's bark, a rifle's thump); enemy
//               shots the same, quieter
//   reload      the player starts reloading
//   hit         a fighter loses health
//   explosion   a grenade goes off
//   pickup      the player gains health, grenades or kits
//   purchase    a balance goes down (cash or gems spent)
//   reward      a balance goes up
//   tick        each second of a full-screen ad's countdown
// and under them the music (music.hpp): the menus' tune, or the mission's while a
// battlefield is on screen.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/window/music.hpp"

namespace engine {
class Engine;
}
namespace view {
struct AdScreen;
}
namespace kit {
struct Fact;
}  // namespace kit

namespace window {

enum class Sfx {
    Click,
    ShotRotary,
    ShotSniper,
    ShotAuto,
    ShotRifle,
    Reload,
    Hit,
    Explosion,
    Pickup,
    Purchase,
    Reward,
    Tick,
    Count
};

class Sound {
public:
    static constexpr int kRate = 48000;
    static constexpr int kVoices = 24;

    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Opens the audio device (SDL's audio must be started); false with `why` if it cannot.
    bool open(std::string& why);
    [[nodiscard]] bool isOpen() const { return device_ != 0; }
    void close();

    void play(Sfx sfx, float gain = 1.0f);
    // The listener's volume, 0..1, applied to everything playing.
    void setVolume(float volume) { volume_.store(volume, std::memory_order_relaxed); }
    [[nodiscard]] float volume() const { return volume_.load(std::memory_order_relaxed); }
    // Sounds started since the beginning, for tests.
    [[nodiscard]] std::int64_t started() const { return started_; }
    [[nodiscard]] const std::vector<float>& samples(Sfx sfx) const {
        return clips_[static_cast<std::size_t>(sfx)];
    }
    // The tune played round and round under the effects (it starts from its beginning,
    // faded in, when it changes), and how loud the music is against them.
    void playTune(Tune tune) { tune_.store(static_cast<int>(tune), std::memory_order_relaxed); }
    [[nodiscard]] Tune tune() const { return static_cast<Tune>(tune_.load(std::memory_order_relaxed)); }
    void setMusicGain(float gain) { musicGain_.store(gain, std::memory_order_relaxed); }
    static constexpr float kMusicGain = 0.6f;

    // Mixes `frames` stereo frames into `out` (what the callback does).
    void mix(float* out, int frames);

private:
    struct Voice {
        const std::vector<float>* clip = nullptr;
        std::size_t at = 0;
        float gain = 0;
        float pan = 0;
    };
    static void callback(void* self, Uint8* stream, int bytes);
    void mixTune(float* out, int frames, float master);
    void make();

    std::array<std::vector<float>, static_cast<std::size_t>(Sfx::Count)> clips_;
    std::array<Voice, kVoices> voices_{};
    std::array<std::vector<float>, 3> tunes_;  // by Tune
    std::atomic<int> tune_{0};
    std::atomic<float> musicGain_{kMusicGain};
    int playing_ = 0;  // the tune the mixer is at (its thread only), and where in it
    std::size_t tuneAt_ = 0;
    float fade_ = 0;
    std::atomic<float> volume_{1.0f};
    SDL_AudioDeviceID device_ = 0;
    std::int64_t started_ = 0;
    std::uint32_t next_ = 0;
};

// Watches the running game once a frame and plays what happened.
class SoundCues {
public:
    // A new run: what it played before the next update is not news.
    void runBegan() { runBegan_ = true; }
    // `tune`: the music for where the player is. `facts`: what the game and the kit said
    // happened since the last update; each kind sounds once a frame, however many there were.
    void update(Sound& sound, engine::Engine& engine, Tune tune, const view::AdScreen* ad,
                const std::vector<kit::Fact>& facts);
    // A press the game answers only later (the studio's Back): its click now, unless the
    // game plays its own in the same update.
    void pressHeard() { pressHeard_ = true; }

private:
    void playAd(Sound& sound, const view::AdScreen* ad);
    static void playFacts(Sound& sound, const std::vector<kit::Fact>& facts);

    bool runBegan_ = true;
    bool pressHeard_ = false;
    std::size_t played_ = 0;
    int adSecond_ = -1;
};

}  // namespace window
