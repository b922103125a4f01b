/*
 * Drives the secondary ad network: creation initialises it and requests all three placements, and
 * later calls show them by the same ids. Banner and interstitial outcomes end in handlers that
 * write to the log or do nothing. A rewarded result takes a longer path: it is paired with the
 * scene active when the network reported it and, if the video finished, passed to AdsManager.
 * Callbacks are wrapped before they are handed over, so the handlers run from the engine's queue
 * and not inside the network's call.
 */
#include "game/ads/network_ads_manager.hpp"

#include "platform/platform.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/main_thread.hpp"

void NetworkAdsManager::reflect(engine::TypeBuilder<NetworkAdsManager>& t) {
    VH_FIELD(t, _androidGameId);
    VH_FIELD(t, _testMode);
    VH_FIELD(t, _gameId);
    VH_FIELD(t, _BannerId);
    VH_FIELD(t, _InterstitialId);
    VH_FIELD(t, _RewardedUnitId);
    VH_INSTANCE(t, instance);

    VH_OP(t, InitializeAds);
    VH_OP(t, LoadBanner);
    VH_OP(t, OnBannerLoaded);
    VH_OP(t, OnBannerError);
    VH_OP(t, ShowBannerAd);
    VH_OP(t, HideBannerAd);
    VH_OP(t, LoadInterstitialAd);
    VH_OP(t, ShowInterstitialAd);
    VH_OP(t, LoadRewardedAd);
    VH_OP(t, ShowRewardedAd);
}

platform::SecondaryNetwork& NetworkAdsManager::network() { return platform::Platform::current().secondary; }

// A newer object replaces instance before its own requests go out, so callers reach the latest
// adapter from then on.
void NetworkAdsManager::onCreate() {
    instance = this;
    InitializeAds();
    object().keepOnLoad();
}

void NetworkAdsManager::onStart() { network().setBannerPosition(_bannerPosition); }

void NetworkAdsManager::InitializeAds() {
    // Overwrites whatever the scene stored in _gameId; only _androidGameId decides the id in use.
    _gameId = _androidGameId;
    network().initialize(_gameId, _testMode, true);
    LoadBanner();
    LoadInterstitialAd();
    LoadRewardedAd();
}

void NetworkAdsManager::LoadBanner() {
    platform::BannerLoadCallbacks callbacks;
    callbacks.loaded = VH_ON_MAIN_THREAD(OnBannerLoaded);
    callbacks.error = VH_ON_MAIN_THREAD(OnBannerError);
    network().loadBanner(_BannerId, std::move(callbacks));
}

void NetworkAdsManager::OnBannerLoaded() { engine().log().write("Banner loaded"); }

void NetworkAdsManager::OnBannerError(const std::string& message) {
    engine().log().write("Banner Error: " + message);
}

void NetworkAdsManager::ShowBannerAd() {
    platform::BannerShowCallbacks callbacks;
    callbacks.clicked = VH_ON_MAIN_THREAD(OnBannerClicked);
    callbacks.hidden = VH_ON_MAIN_THREAD(OnBannerHidden);
    callbacks.shown = VH_ON_MAIN_THREAD(OnBannerShown);
    network().showBanner(_BannerId, std::move(callbacks));
}

void NetworkAdsManager::HideBannerAd() { network().hideBanner(); }

// No load listener is passed, so the log line records the request and not its outcome.
void NetworkAdsManager::LoadInterstitialAd() {
    engine().log().write("Loading Ad: " + _InterstitialId);
    network().load(_InterstitialId);
}

void NetworkAdsManager::ShowInterstitialAd() {
    engine().log().write("Showing Ad: " + _InterstitialId);
    network().show(_InterstitialId, showListener());
}

void NetworkAdsManager::LoadRewardedAd() {
    engine().log().write("Loading Ad: " + _RewardedUnitId);
    network().load(_RewardedUnitId);
}

void NetworkAdsManager::ShowRewardedAd() {
    // The callback is built on the first show and reused by later ones. That is sound because the
    // wrapper reads the scene name when the network reports, not when it is built.
    if (!rewardedShowOptions.resultCallback) {
        rewardedShowOptions.resultCallback = ads::onMainThreadWithScene(
            *this, &NetworkAdsManager::rewardedShowResultIn, "OnRewardedShowResult");
    }
    network().show(_RewardedUnitId, rewardedShowOptions);
}

void NetworkAdsManager::OnBannerClicked() {}
void NetworkAdsManager::OnBannerHidden() {}
void NetworkAdsManager::OnBannerShown() {}

// Each wrapper holds a Ref to this adapter, so a report that arrives after the object is gone is
// dropped.
platform::ShowListener NetworkAdsManager::showListener() {
    platform::ShowListener listener;
    listener.failure = VH_ON_MAIN_THREAD(OnShowFailure);
    listener.start = VH_ON_MAIN_THREAD(OnShowStart);
    listener.click = VH_ON_MAIN_THREAD(OnShowClick);
    listener.complete = VH_ON_MAIN_THREAD(OnShowComplete);
    return listener;
}

void NetworkAdsManager::OnShowFailure(const std::string& placement, platform::ShowError error,
                                      const std::string& message) {
    engine().log().write("Error showing Ad Unit " + placement + ": " + platform::errorName(error) + " - " +
                         message);
}

void NetworkAdsManager::OnShowStart(const std::string&) {}
void NetworkAdsManager::OnShowClick(const std::string&) {}
void NetworkAdsManager::OnShowComplete(const std::string&, platform::CompletionState) {}

// Takes the scene active at the moment of the call; the network's own reports bypass this and
// enter rewardedShowResultIn directly.
void NetworkAdsManager::OnRewardedShowResult(platform::ShowResult result) {
    rewardedShowResultIn(engine().activeSceneName(), result);
}

// A finished video is routed by the scene on screen when the network reported it.
void NetworkAdsManager::rewardedShowResultIn(const std::string& scene, platform::ShowResult result) {
    // A video finished in GamePlay is still routed as GamePlay if MainMenu is active by the time
    // this runs. Any other result ends here without a reward or a log line.
    if (result == platform::ShowResult::Finished) AdsManager::Instance->rewardedVideoCompleteIn(scene);
}
