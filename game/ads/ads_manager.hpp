// The game's one gateway to the primary ad network: a standard banner, a rectangle
// banner, three interstitial slots (Mediation, Loading, Delayed) and one rewarded
// video. It initialises the network, shows an ad when a screen asks or requests it
// when none is ready, requests every full-screen ad again after it closes, tells a
// watched rewarded video from a skipped one, and hands an earned reward to the reward
// routing (OnRewardedVideoComplete).
//
// Created with the first scene and kept across loads; screens reach it through
// Instance. The network's callbacks reach the handlers on the main thread only, one
// frame later (game/ads/main_thread.hpp).
//
// The Delayed interstitial's cool-down counts on the phone's local clock, from
// m_StartTime: setting the clock back holds the next Delayed interstitial back until
// the clock has caught up.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "platform/primary_network.hpp"

class AdsManager : public engine::Behaviour {
public:
    // [SECTION] Settings, set by the scene
    std::string AppID;
    platform::BannerPosition BannerAdPosition = platform::BannerPosition::Top;
    std::string BannerAdID;
    std::string InterstitialMediationID;
    std::string InterstitialLoadingID;
    std::string InterstitialDelayedID;
    std::string RewardedVideoAdID;
    std::string RectBannerAdID;
    std::string NetworkGameId;
    bool IsShowTestAds = false;
    bool ShowDebugLogs = false;
    std::string delayed_Interstitial_key = "delay_gamename";
    float delayed_Interstitial_value = 0;

    // [SECTION] State
    bool isVideoCompleted = false;
    bool isRewardedVideoAdLoaded = false;
    bool isRectBannerAdLoaded = false;
    std::shared_ptr<platform::BannerView> myBannerView;
    std::shared_ptr<platform::BannerView> myRectBannerView;
    std::shared_ptr<platform::InterstitialAd> myInterstitialMediationAd;
    std::shared_ptr<platform::InterstitialAd> myInterstitialLoadingAd;
    std::shared_ptr<platform::InterstitialAd> myInterstitialDelayedAd;
    std::shared_ptr<platform::RewardedAd> rewardBasedVideo;

    static inline engine::Ref<AdsManager> Instance;
    // The local date and time ("YYYY-MM-DD HH:MM:SS", with the fraction of a second when
    // there is one: "2030-01-01 12:00:59.5") the class was first used in this run, or the
    // last Delayed interstitial was shown; empty before the first use.
    static inline std::string m_StartTime;
    // The local date and time now minus m_StartTime, in seconds.
    [[nodiscard]] float realtimeSinceStartup();

    // [SECTION] Banners
    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void HideBannerAdBottom();
    void RequestBannerReposition(int position);
    void ShowBannerReposition(int position);
    void RequestRectBannerAd();
    void ShowRectBannerAd();
    void HideRectBannerAd();

    // [SECTION] Interstitials
    void RequestInterstitialMediation();
    void ShowInterstitialMediation();
    void RequestInterstitialLoading();
    void ShowInterstitialLoading();
    void RequestInterstitialDelayed();
    void ShowInterstitialDelayed();

    // [SECTION] Rewarded video
    void RequestRewardedVideoAd();
    void ShowRewardedVideoAd();
    void OnRewardedVideoComplete();
    // The same routing for a reward the network reported while `scene` was active.
    void rewardedVideoCompleteIn(const std::string& scene);
    void OnRewardedVideoSkipped();

    void callRelevantRequest(std::string request);
    void reloadScene();

    // [SECTION] Attaching the handlers to the slot's current object
    void InItBannerEvents();
    void InItRectBannerEvents();
    void InitInterstitialMediationEvents();
    void InitInterstitialLoadingEvents();
    void InitInterstitialDelayedEvents();
    void InItrewardVideoEvents();

    // [SECTION] Network event handlers (on the main thread)
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const platform::LoadError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();

    void HandleOnRectBannerAdLoaded();
    void HandleOnRectBannerAdFailedToLoad(const platform::LoadError& error);
    void HandleOnRectBannerAdOpened();
    void HandleOnRectBannerAdClosed();

    void HandleOnInterstatialMediationAdLoaded();
    void HandleOnInterstatialMediationAdFailedToLoad(const platform::LoadError& error);
    void HandleOnInterstatialMediationAdOpened();
    void HandleOnInterstatialMediationAdClosed();

    void HandleOnInterstatialLoadingAdLoaded();
    void HandleOnInterstatialLoadingAdFailedToLoad(const platform::LoadError& error);
    void HandleOnInterstatialLoadingAdOpened();
    void HandleOnInterstatialLoadingAdClosed();

    void HandleOnInterstatialDelayedAdLoaded();
    void HandleOnInterstatialDelayedAdFailedToLoad(const platform::LoadError& error);
    void HandleOnInterstatialDelayedAdOpened();
    void HandleOnInterstatialDelayedAdClosed();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const platform::LoadError& error);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoClosed();
    void HandleUserEarnedReward(const platform::Reward& reward);

    // The adapter-logging initialisation callback.
    void LogAdapterStates(const platform::InitializationStatus& status);

    static void reflect(engine::TypeBuilder<AdsManager>& t);

protected:
    void onCreate() override;
    void onStart() override;

private:
    platform::PrimaryNetwork& network();
    engine::Routine callRelevantRequestRoutine(std::string request);
    void debugLog(const std::string& line);
    void requestBanner(platform::BannerPosition position, bool hide);
    [[nodiscard]] engine::LocalInstant startTime();
    [[nodiscard]] std::string localNowText();
    [[nodiscard]] double secondsSinceStartTime();
    void rewardedFailedToLoadIn(const std::string& scene, const platform::LoadError& error);
    void rewardEarnedIn(const std::string& scene, const platform::Reward& reward);
};
