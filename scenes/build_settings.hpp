// The settings of the build: the ad networks' ids and the outside links. The scene
// builders hand them to the classes that use them; install() gives the primary
// network's published test ids to the platform's stand-in. They are configuration, not
// data the game computes: a store build changes them here and nowhere else.
#pragma once

namespace scenes::settings {

// [SECTION] Primary ad network
inline constexpr const char* kPrimaryAppId = "vornhelm-app";
inline constexpr const char* kBannerUnitId = "banner-unit";
inline constexpr const char* kRectBannerUnitId = "rect-unit";
inline constexpr const char* kMediationUnitId = "mediation-unit";
inline constexpr const char* kLoadingUnitId = "loading-unit";
inline constexpr const char* kDelayedUnitId = "delayed-unit";
inline constexpr const char* kRewardedUnitId = "rewarded-unit";

// The network's published test ids, used in test mode.
inline constexpr const char* kTestAppId = "test-app";
inline constexpr const char* kTestBannerUnitId = "test-banner";
inline constexpr const char* kTestInterstitialUnitId = "test-interstitial";
inline constexpr const char* kTestRewardedUnitId = "test-rewarded";
inline constexpr const char* kTestSecondaryGameId = "1234567";

// [SECTION] Secondary ad network
inline constexpr const char* kSecondaryGameId = "5551234";
inline constexpr bool kSecondaryTestMode = true;

// [SECTION] Outside links
inline constexpr const char* kPrivacyPolicyUrl = "https://vornhelm.example/privacy";
inline constexpr const char* kDeveloperPageUrl = "https://store.example/dev/vornhelm-studio";
inline constexpr const char* kStorePageUrl = "https://store.example/app/vornhelm";
inline constexpr const char* kTankUrl = "https://store.example/app/tank";
inline constexpr const char* kRobotUrl = "https://store.example/app/robot";
inline constexpr const char* kSniperUrl = "https://store.example/app/sniper";
inline constexpr const char* kFpsUrl = "https://store.example/app/fps";

}  // namespace scenes::settings
