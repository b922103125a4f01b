/*
 * Creates the two ad service objects, fills their fields from the build settings and the caller's
 * options, and returns references to the components themselves.
 */
#include "scenes/ad_services.hpp"

#include "engine/engine.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/network_ads_manager.hpp"
#include "scenes/build_settings.hpp"

namespace scenes {

AdServices placeAdServices(engine::Engine& e, const AdServiceOptions& options) {
    auto& ads = e.createObject("AdsManager").addComponent<AdsManager>();
    ads.AppID = settings::kPrimaryAppId;
    ads.BannerAdID = settings::kBannerUnitId;
    ads.RectBannerAdID = settings::kRectBannerUnitId;
    ads.InterstitialMediationID = settings::kMediationUnitId;
    ads.InterstitialLoadingID = settings::kLoadingUnitId;
    ads.InterstitialDelayedID = settings::kDelayedUnitId;
    ads.RewardedVideoAdID = settings::kRewardedUnitId;
    ads.NetworkGameId = settings::kSecondaryGameId;
    // Reaches the primary service alone: testAds changes nothing on the network component below.
    ads.IsShowTestAds = options.testAds;
    ads.ShowDebugLogs = options.debugLogs;

    // Test mode is the adapter's own default; the build leaves it there.
    auto& network = e.createObject("NetworkAdsManager").addComponent<NetworkAdsManager>();
    // Both components hold a secondary game id of their own; one constant keeps the two equal.
    network._androidGameId = settings::kSecondaryGameId;
    return {ads, network};
}

}  // namespace scenes
