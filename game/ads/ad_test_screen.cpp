/*
 * Registers the screen's button operations by name and passes the banner, interstitial and
 * rewarded ones on to AdsManager::Instance, which must be set before they run. An interstitial or
 * rewarded press with no ad ready only starts a load.
 */
#include "game/ads/ad_test_screen.hpp"

#include "game/ads/ads_manager.hpp"

void test::reflect(engine::TypeBuilder<test>& t) {
    VH_OP(t, bannerShow);
    VH_OP(t, bannerhide);
    VH_OP(t, interstitialshow);
    VH_OP(t, rewardedVideo);
    VH_OP(t, ShowMediationTestSuite);
}

void test::bannerShow() { AdsManager::Instance->ShowBannerAd(); }

void test::bannerhide() { AdsManager::Instance->HideBannerAd(); }

void test::interstitialshow() { AdsManager::Instance->ShowInterstitialMediation(); }

void test::rewardedVideo() { AdsManager::Instance->ShowRewardedVideoAd(); }

void test::ShowMediationTestSuite() {}

void test::HandleMediationTestSuiteDismissed(const engine::Entity*, const std::string&) {
    engine().log().write("HandleMediationTestSuiteDismissed event received");
}
