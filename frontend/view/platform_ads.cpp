#include "frontend/view/platform_ads.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "platform/platform.hpp"

namespace view {

std::optional<AdScreen> PlatformAdScreens::shown() {
    if (!platform_ || !engine_) return std::nullopt;
    const std::optional<platform::AdOverlay> ad = platform_->overlay();
    if (!ad) return std::nullopt;
    AdScreen screen;
    // The overlay's times are on the engine's real clock, read at the start of the frame.
    const double played = engine_->time().realtimeSinceStartup - ad->shownAt;
    screen.secondsLeft = ad->watched ? 0.0 : std::max(0.0, ad->videoSeconds - played);
    screen.title = ad->rewarded ? "Rewarded video" : "Advertisement";
    // The network in words; its ad unit's id is the network's own name for it, not the player's.
    screen.text = "An ad of the " + ad->network + " network.";
    if (!ad->rewarded) {
        screen.text += "\nClose it whenever you like.";
    } else if (screen.secondsLeft > 0) {
        screen.text += "\nWatch it to the end to earn the reward; closing it now earns nothing.";
    } else {
        screen.text += "\nWatched to the end: close it to collect the reward.";
    }
    screen.closable = true;
    return screen;
}

void PlatformAdScreens::close() {
    if (platform_) platform_->closeOverlay();
}

}  // namespace view
