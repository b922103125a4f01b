// The two ad services as the first scene of a run places them: one top-level object
// each, set from the build settings. Both keep themselves across scene loads when they
// are created, so only the first scene of a run calls this.
#pragma once

namespace engine {
class Engine;
}
class AdsManager;
class NetworkAdsManager;

namespace scenes {

struct AdServiceOptions {
    // The primary network's test ids in place of the build's own.
    bool testAds = false;
    bool debugLogs = false;
};

struct AdServices {
    AdsManager& primary;
    NetworkAdsManager& secondary;
};

AdServices placeAdServices(engine::Engine& e, const AdServiceOptions& options);

}  // namespace scenes
