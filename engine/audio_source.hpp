// A sound on a scene object. Headless, playing a clip records it in the engine's audio
// (front ends may make a noise; scripts count plays). A muted or disabled source, or one
// on an inactive object, plays nothing.
#pragma once

#include <string>

#include "engine/component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;
    bool mute = false;

    void play();
    void playOneShot(const std::string& oneShot);
};

}  // namespace engine
