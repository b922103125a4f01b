#include "game/ads/network_ads_manager.hpp"

#include "platform/platform.hpp"
#include "game/ads/ads_manager.hpp"
#include "game/ads/main_thread.hpp"

namespace {
constexpr const char* kClass = "NetworkAdsManager";
}

void NetworkAdsManager::reflect(engine::TypeBuilder<NetworkAdsManager>& t) {
    t.field("_androidGameId", &NetworkAdsManager::_androidGameId);
    t.field("_testMode", &NetworkAdsManager::_testMode);
    t.field("_gameId", &NetworkAdsManager::_gameId);
    t.field("_BannerId", &NetworkAdsManager::_BannerId);
    t.field("_InterstitialId", &NetworkAdsManager::_InterstitialId);
    t.field("_RewardedUnitId", &NetworkAdsManager::_RewardedUnitId);
    t.instance("instance", &NetworkAdsManager::instance);

    t.op("InitializeAds", &NetworkAdsManager::InitializeAds);
    t.op("LoadBanner", &NetworkAdsManager::LoadBanner);
    t.op("OnBannerLoaded", &NetworkAdsManager::OnBannerLoaded);
    t.op("OnBannerError", &NetworkAdsManager::OnBannerError);
    t.op("ShowBannerAd", &NetworkAdsManager::ShowBannerAd);
    t.op("HideBannerAd", &NetworkAdsManager::HideBannerAd);
    t.op("LoadInterstitialAd", &NetworkAdsManager::LoadInterstitialAd);
    t.op("ShowInterstitialAd", &NetworkAdsManager::ShowInterstitialAd);
    t.op("LoadRewardedAd", &NetworkAdsManager::LoadRewardedAd);
    t.op("ShowRewardedAd", &NetworkAdsManager::ShowRewardedAd);
}

platform::SecondaryNetwork& NetworkAdsManager::network() { return platform::Platform::current().secondary; }

void NetworkAdsManager::onCreate() {
    instance = this;
    InitializeAds();
    object().keepOnLoad();
}

void NetworkAdsManager::onStart() { network().setBannerPosition(_bannerPosition); }

void NetworkAdsManager::InitializeAds() {
    _gameId = _androidGameId;
    network().initialize(_gameId, _testMode, true);
    LoadBanner();
    LoadInterstitialAd();
    LoadRewardedAd();
}

void NetworkAdsManager::LoadBanner() {
    platform::BannerLoadCallbacks callbacks;
    callbacks.loaded = ads::onMainThread(*this, &NetworkAdsManager::OnBannerLoaded, kClass, "OnBannerLoaded");
    callbacks.error = ads::onMainThread(*this, &NetworkAdsManager::OnBannerError, kClass, "OnBannerError");
    network().loadBanner(_BannerId, std::move(callbacks));
}

void NetworkAdsManager::OnBannerLoaded() { engine().log().write("Banner loaded"); }

void NetworkAdsManager::OnBannerError(const std::string& message) {
    engine().log().write("Banner Error: " + message);
}

void NetworkAdsManager::ShowBannerAd() {
    platform::BannerShowCallbacks callbacks;
    callbacks.clicked =
        ads::onMainThread(*this, &NetworkAdsManager::OnBannerClicked, kClass, "OnBannerClicked");
    callbacks.hidden = ads::onMainThread(*this, &NetworkAdsManager::OnBannerHidden, kClass, "OnBannerHidden");
    callbacks.shown = ads::onMainThread(*this, &NetworkAdsManager::OnBannerShown, kClass, "OnBannerShown");
    network().showBanner(_BannerId, std::move(callbacks));
}

void NetworkAdsManager::HideBannerAd() { network().hideBanner(); }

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
    if (!rewardedShowOptions.resultCallback) {
        rewardedShowOptions.resultCallback = ads::onMainThread(
            *this, &NetworkAdsManager::OnRewardedShowResult, kClass, "OnRewardedShowResult");
    }
    network().show(_RewardedUnitId, rewardedShowOptions);
}

void NetworkAdsManager::OnBannerClicked() {}
void NetworkAdsManager::OnBannerHidden() {}
void NetworkAdsManager::OnBannerShown() {}

platform::ShowListener NetworkAdsManager::showListener() {
    platform::ShowListener listener;
    listener.failure = ads::onMainThread(*this, &NetworkAdsManager::OnShowFailure, kClass, "OnShowFailure");
    listener.start = ads::onMainThread(*this, &NetworkAdsManager::OnShowStart, kClass, "OnShowStart");
    listener.click = ads::onMainThread(*this, &NetworkAdsManager::OnShowClick, kClass, "OnShowClick");
    listener.complete =
        ads::onMainThread(*this, &NetworkAdsManager::OnShowComplete, kClass, "OnShowComplete");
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

void NetworkAdsManager::OnRewardedShowResult(platform::ShowResult result) {
    if (result == platform::ShowResult::Finished) AdsManager::Instance->OnRewardedVideoComplete();
}
