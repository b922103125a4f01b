// The game's adapter to the secondary ad network. It initialises the network and loads
// one banner, one interstitial and one rewarded placement when it is created, and
// offers their show operations; the game shows only its interstitial. Loading happens
// once: nothing loads a placement again after a show.
//
// Kept across scene loads; every new adapter object takes over instance and
// initialises the network again. Callbacks reach its handlers on the main thread only
// (game/ads/main_thread.hpp); a finished rewarded video enters the same reward
// routing as the primary network's.
#pragma once

#include <string>

#include "engine/engine.hpp"
#include "platform/secondary_network.hpp"

class NetworkAdsManager : public engine::Behaviour {
public:
    std::string _androidGameId;
    bool _testMode = true;
    std::string _gameId;
    platform::SecondaryBannerPosition _bannerPosition = platform::SecondaryBannerPosition::TopRight;
    std::string _BannerId = "Banner_Android";
    std::string _InterstitialId = "Interstitial_Android";
    std::string _RewardedUnitId = "Rewarded_Android";

    static inline engine::Ref<NetworkAdsManager> instance;

    void InitializeAds();
    void LoadBanner();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd();

    // [SECTION] Banner show callbacks: none of them does anything.
    void OnBannerClicked();
    void OnBannerHidden();
    void OnBannerShown();

    // [SECTION] Show listener of the interstitial
    void OnShowFailure(const std::string& placement, platform::ShowError error, const std::string& message);
    void OnShowStart(const std::string& placement);
    void OnShowClick(const std::string& placement);
    void OnShowComplete(const std::string& placement, platform::CompletionState state);

    // The rewarded result handler.
    void OnRewardedShowResult(platform::ShowResult result);

    static void reflect(engine::TypeBuilder<NetworkAdsManager>& t);

protected:
    void onCreate() override;
    void onStart() override;

private:
    platform::SecondaryNetwork& network();
    platform::ShowListener showListener();
    void rewardedShowResultIn(const std::string& scene, platform::ShowResult result);

    platform::ShowOptions rewardedShowOptions;
};
