/*
 * Both play calls pass one gate here before a clip's name reaches the engine's shared audio.
 */
#include "engine/audio_source.hpp"

#include "engine/engine.hpp"

namespace engine {

void AudioSource::play() { playOneShot(clip); }

void AudioSource::playOneShot(const std::string& oneShot) {
    if (mute || !isActiveAndEnabled() || oneShot.empty()) return;
    engine().audio().playOneShot(oneShot);
}

}  // namespace engine
