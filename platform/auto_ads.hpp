// The networks' automatic mode: in play (and in a script after `ad auto`) the stand-ins
// fill every load and play every full-screen ad by themselves. Without it (a script's
// default) nothing happens unless the script says.
//
// A full-screen ad being shown is an overlay the front end draws. In a script it closes
// by itself once its video has run (a rewarded one earns its reward first); in play the
// player closes it, and a rewarded video earns its reward only when watched to the end.
#pragma once

#include <string>

namespace platform {

struct AutoAds {
    // Real seconds from a load request to the fill.
    double fillSeconds = 0.5;
    // Real seconds of a full-screen ad's video.
    double videoSeconds = 1.0;
    // The overlay closes by itself when the video has run (scripts), or stays until the
    // player closes it (play).
    bool closeWhenWatched = true;

    static AutoAds forScripts() { return {}; }
    static AutoAds forPlay() { return {0.5, 5.0, false}; }
};

// What the front end shows over the game while a full-screen ad plays.
struct AdOverlay {
    std::string network;  // "primary" or "secondary"
    std::string kind;     // "interstitial" or "rewarded"
    std::string unit;     // ad unit id or placement
    double shownAt = 0;   // real seconds, on the engine's clock
    double videoSeconds = 0;
    bool rewarded = false;
    // The video has run to its end (a rewarded one has earned its reward).
    bool watched = false;
};

}  // namespace platform
