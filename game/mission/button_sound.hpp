// The click of the mission's buttons: bound to each button ahead of its handler, so a
// press sounds like one in the menu. As there, it plays only while "sound" is 0.
#pragma once

#include <string>

#include "engine/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "game/progress/keys.hpp"

namespace mission {

class ButtonSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;
    std::string clip = "click";

    void play() {
        if (engine::PrefsStore::getInt(progress::kSound) == 0) source->playOneShot(clip);
    }

    static void reflect(engine::TypeBuilder<ButtonSound>& t) {
        VH_FIELD(t, source);
        VH_FIELD(t, clip);
        VH_OP(t, play);
    }
};

}  // namespace mission
