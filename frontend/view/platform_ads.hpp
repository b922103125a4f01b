// The stand-in ad networks' full-screen ads as the Ui shows them: an adapter from the
// platform's overlay (platform/platform.hpp, platform/auto_ads.hpp) to view::AdScreens.
// In play the networks run in their automatic mode, which leaves a shown ad up until the
// player closes it; a rewarded ad earns its reward only once its video has run to the
// end, which the platform decides (the overlay's `watched`), so closing early is allowed
// and earns nothing.
#pragma once

#include <optional>

#include "frontend/view/overlays.hpp"

namespace engine {
class Engine;
}
namespace platform {
struct Platform;
}

namespace view {

class PlatformAdScreens final : public AdScreens {
public:
    // The run in progress; nullptr for either (between runs) shows nothing.
    void attach(platform::Platform* platform, const engine::Engine* engine) {
        platform_ = platform;
        engine_ = engine;
    }

    [[nodiscard]] std::optional<AdScreen> shown() override;
    void close() override;

private:
    platform::Platform* platform_ = nullptr;
    const engine::Engine* engine_ = nullptr;
};

}  // namespace view
