/*
 * Loads, shows and replaces the game's ads on the primary network, and turns a finished rewarded
 * video into a grant. A request creates an ad object, attaches its handlers and then starts the
 * load, while showing an interstitial or the video that is not ready only starts a new request.
 * The network's events come back through the Handle methods, which keep the loaded flags and ask
 * for the next interstitial or video once one closes. The rewarded video differs in keeping one
 * object from onStart on, so its handlers are attached once. Test ids must replace the real ones
 * in onCreate before an ad object is created with them.
 */
#include "game/ads/ads_manager.hpp"

#include <charconv>
#include <cmath>

#include "engine/prefs_store.hpp"
#include "kit/presentation.hpp"
#include "platform/platform.hpp"
#include "game/ads/main_thread.hpp"
#include "game/ads/show_toast.hpp"
#include "game/app/scene_table.hpp"
#include "game/menu/main_menu.hpp"
#include "game/stores/shop_offers.hpp"
#include "game/stores/store_script.hpp"
#include "game/util/clamped_add.hpp"
#include "game/wardrobe/wardrobe_reward.hpp"

namespace {

// The rectangle banner's custom size, in the network's size units.
constexpr int kRectWidth = 240;
constexpr int kRectHeight = 200;

// Gives the ad object behind a pointer, or throws an error naming the field. Asking for the
// rewarded video before onStart has created it fails with "AdsManager.rewardBasedVideo holds no ad
// object yet" instead of dereferencing null.
template <class T>
T& slot(const std::shared_ptr<T>& ad, const char* name) {
    if (!ad) throw engine::NullReferenceError(std::string("AdsManager.") + name + " holds no ad object yet");
    return *ad;
}

// The cast would accept any number, so the range is checked first: -1 throws, 0 passes. The "0 to
// 6" in the message is fixed text and has to be kept in step with kBannerPositionCount.
platform::BannerPosition bannerPosition(int position) {
    if (position < 0 || position >= platform::kBannerPositionCount) {
        throw engine::IndexError("banner position " + std::to_string(position) + " is not one of 0 to 6");
    }
    return static_cast<platform::BannerPosition>(position);
}

// A double in its default text on the phone: the shortest digits that read back as the
// same value, in plain decimal ("100000", "0.0001", "2.5"), and in exponent form only at
// or above 1e15 and below 1e-5 ("1E+15", "1E-05").
std::string defaultDecimal(double value) {
    // NaN and the infinities are answered first, because to_chars would spell them "nan" and
    // "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const double size = std::fabs(value);
    // Zero is kept out of the exponent form by size > 0; without that test it would count as below
    // 1e-5 and print as "0E+00" instead of "0".
    const bool exponent = size >= 1e15 || (size > 0 && size < 1e-5);
    // Far more than is needed: plain decimal is used only below 1e15 and from 1e-5 up, so the text
    // stays within a few dozen characters and the error code of to_chars needs no check.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   exponent ? std::chars_format::scientific : std::chars_format::fixed)
                         .ptr;
    std::string text(buffer, end);
    // The only letter left at this point is the exponent mark, so 1e15 goes from "1e+15" to
    // "1E+15" and plain decimals pass unchanged.
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

}  // namespace

// The ids, flags and cool-down settings are registered as fields, and the request, show and hide
// methods as operations. The Handle methods are left out, since they are attached in code by the
// InIt and Init methods.
void AdsManager::reflect(engine::TypeBuilder<AdsManager>& t) {
    VH_FIELD(t, AppID);
    VH_FIELD(t, BannerAdID);
    VH_FIELD(t, InterstitialMediationID);
    VH_FIELD(t, InterstitialLoadingID);
    VH_FIELD(t, InterstitialDelayedID);
    VH_FIELD(t, RewardedVideoAdID);
    VH_FIELD(t, RectBannerAdID);
    VH_FIELD(t, NetworkGameId);
    VH_FIELD(t, IsShowTestAds);
    VH_FIELD(t, ShowDebugLogs);
    VH_FIELD(t, delayed_Interstitial_key);
    VH_FIELD(t, delayed_Interstitial_value);
    VH_FIELD(t, isVideoCompleted);
    VH_FIELD(t, isRewardedVideoAdLoaded);
    VH_FIELD(t, isRectBannerAdLoaded);
    VH_INSTANCE(t, Instance);
    VH_STATIC_FIELD(t, m_StartTime);

    VH_OP(t, RequestBannerAd);
    VH_OP(t, ShowBannerAd);
    VH_OP(t, HideBannerAd);
    VH_OP(t, HideBannerAdBottom);
    VH_OP(t, RequestBannerReposition);
    VH_OP(t, ShowBannerReposition);
    VH_OP(t, RequestRectBannerAd);
    VH_OP(t, ShowRectBannerAd);
    VH_OP(t, HideRectBannerAd);
    VH_OP(t, RequestInterstitialMediation);
    VH_OP(t, ShowInterstitialMediation);
    VH_OP(t, RequestInterstitialLoading);
    VH_OP(t, ShowInterstitialLoading);
    VH_OP(t, RequestInterstitialDelayed);
    VH_OP(t, ShowInterstitialDelayed);
    VH_OP(t, RequestRewardedVideoAd);
    VH_OP(t, ShowRewardedVideoAd);
    VH_OP(t, OnRewardedVideoComplete);
    VH_OP(t, OnRewardedVideoSkipped);
    VH_OP(t, callRelevantRequest);
    VH_OP(t, reloadScene);
    VH_OP(t, InItBannerEvents);
    VH_OP(t, InItRectBannerEvents);
    VH_OP(t, InitInterstitialMediationEvents);
    VH_OP(t, InitInterstitialLoadingEvents);
    VH_OP(t, InitInterstitialDelayedEvents);
    VH_OP(t, InItrewardVideoEvents);
}

// Looked up afresh on each call and not kept, so the manager follows whichever platform is
// current.
platform::PrimaryNetwork& AdsManager::network() { return platform::Platform::current().primary; }

// Silent unless ShowDebugLogs is set. LogAdapterStates writes to the log directly and so ignores
// that switch.
void AdsManager::debugLog(const std::string& line) {
    if (ShowDebugLogs) engine().log().write(line);
}

// [SECTION] Clock

// The start time keeps the clock's fraction of a second: in whole seconds a 60 s
// cool-down would let two Delayed interstitials through 59.5 s apart.
std::string AdsManager::localNowText() {
    // This text is the stored form of m_StartTime and startTime parses it back, so the format
    // written here must stay one that parseLocalDateTime accepts.
    return engine::formatLocalDateTime(engine::toLocalDateTime(engine().localNow()));
}

// An empty m_StartTime means the count has not begun: the first call stores the present time and
// later calls read it back. The field is static, so the count belongs to the class and not to one
// manager. Text that does not parse throws and is not replaced.
engine::LocalInstant AdsManager::startTime() {
    if (m_StartTime.empty()) m_StartTime = localNowText();
    const auto parsed = engine::parseLocalDateTime(m_StartTime);
    if (!parsed)
        throw engine::EngineError("AdsManager.m_StartTime is not a date and time: \"" + m_StartTime + "\"");
    return engine::toLocalInstant(*parsed);
}

// The start is read in its own statement before the present time. On the first call startTime
// stores the time itself, and were the present read before that, the start could lie after it and
// the result be negative.
double AdsManager::secondsSinceStartTime() {
    const engine::LocalInstant start = startTime();
    return engine::secondsBetween(start, engine().localNow());
}

// Single precision is for outside callers; the cool-down test in ShowInterstitialDelayed uses the
// double.
float AdsManager::realtimeSinceStartup() { return static_cast<float>(secondsSinceStartTime()); }

// [SECTION] Creation and start

void AdsManager::onCreate() {
    (void)startTime();
    // The first manager takes Instance; a later one finds it held by another and has its own
    // object destroyed.
    if (!Instance) {
        Instance = this;
    } else if (Instance.get() != this) {
        engine().destroy(object());
    }
    object().keepOnLoad();
    network().initialize([](const platform::InitializationStatus&) {});
    network().initialize(VH_ON_MAIN_THREAD(LogAdapterStates));
    // The network's test ids overwrite the configured ones in place. Both banner kinds share one
    // test id and so do the three interstitials. An id is handed over when an ad object is
    // created, so this has to come before the requests in onStart.
    if (IsShowTestAds) {
        const platform::PrimaryTestIds ids = network().testIds();
        AppID = ids.appId;
        BannerAdID = ids.banner;
        RectBannerAdID = ids.banner;
        InterstitialMediationID = ids.interstitial;
        InterstitialLoadingID = ids.interstitial;
        InterstitialDelayedID = ids.interstitial;
        RewardedVideoAdID = ids.rewarded;
        NetworkGameId = ids.secondaryGameId;
    }
}

void AdsManager::LogAdapterStates(const platform::InitializationStatus& status) {
    for (const auto& [name, adapter] : status.adapters) {
        // Only NotReady is told apart; an adapter in another state is logged as initialized.
        if (adapter.state == platform::AdapterState::NotReady) {
            engine().log().write("Adapter: " + name + " not ready.");
        } else {
            engine().log().write("Adapter: " + name + " is initialized.");
        }
    }
}

// The order matters: InItrewardVideoEvents and RequestRewardedVideoAd both go through slot and
// throw if the object has not been created, and the handlers must be in place before the load
// starts. The Loading interstitial is fetched here too, so it can be ready by its first show.
void AdsManager::onStart() {
    rewardBasedVideo = network().createRewarded(RewardedVideoAdID);
    InItrewardVideoEvents();
    RequestInterstitialLoading();
    RequestRewardedVideoAd();
}

// [SECTION] Banners

void AdsManager::requestBanner(platform::BannerPosition position, bool hide) {
    // The old view is destroyed before its pointer is overwritten, so repeated requests do not
    // leave banners piled up on the screen.
    if (myBannerView) myBannerView->destroy();
    myBannerView = network().createBanner(BannerAdID, platform::kStandardBanner, position);
    // Attached before loadAd, so that an early load result still finds its handlers. The new view
    // starts with none, which is why each request attaches them again.
    InItBannerEvents();
    myBannerView->loadAd(platform::AdRequest{});
    // RequestBannerAd fetches the banner out of sight, while a reposition leaves it visible.
    if (hide) myBannerView->hide();
}

void AdsManager::RequestBannerAd() { requestBanner(BannerAdPosition, true); }

void AdsManager::ShowBannerAd() {
    if (!myBannerView) RequestBannerAd();
}

void AdsManager::HideBannerAd() {
    if (myBannerView) myBannerView->hide();
}

// There is one standard banner wherever it is placed, so this hides the same view as HideBannerAd.
void AdsManager::HideBannerAdBottom() {
    if (myBannerView) myBannerView->hide();
}

// The number is checked before requestBanner runs, so a bad position throws while the present
// banner is still untouched.
void AdsManager::RequestBannerReposition(int position) { requestBanner(bannerPosition(position), false); }

void AdsManager::ShowBannerReposition(int position) { RequestBannerReposition(position); }

void AdsManager::RequestRectBannerAd() {
    myRectBannerView =
        network().createBanner(RectBannerAdID, platform::AdSize::custom(kRectWidth, kRectHeight),
                               platform::BannerPosition::BottomRight);
    InItRectBannerEvents();
    myRectBannerView->loadAd(platform::AdRequest{});
    myRectBannerView->hide();
}

void AdsManager::ShowRectBannerAd() {}

void AdsManager::HideRectBannerAd() {
    if (myRectBannerView) myRectBannerView->hide();
}

// [SECTION] Interstitials

void AdsManager::RequestInterstitialMediation() {
    // Each request makes a new ad object and drops this manager's hold on the former one, so the
    // handlers are attached anew, once for each object.
    myInterstitialMediationAd = network().createInterstitial(InterstitialMediationID);
    InitInterstitialMediationEvents();
    myInterstitialMediationAd->loadAd(platform::AdRequest{});
    debugLog("Requested Interstitial Mediation");
}

void AdsManager::ShowInterstitialMediation() {
    // The null test comes first, as there is no object until the first request. When the ad is not
    // ready this call shows nothing: it only starts a load, and showing takes a later call.
    if (myInterstitialMediationAd && myInterstitialMediationAd->isLoaded()) {
        myInterstitialMediationAd->show();
    } else {
        RequestInterstitialMediation();
    }
}

void AdsManager::RequestInterstitialLoading() {
    myInterstitialLoadingAd = network().createInterstitial(InterstitialLoadingID);
    InitInterstitialLoadingEvents();
    myInterstitialLoadingAd->loadAd(platform::AdRequest{});
    debugLog("Requested Interstitial Loading");
}

void AdsManager::ShowInterstitialLoading() {
    if (myInterstitialLoadingAd && myInterstitialLoadingAd->isLoaded()) {
        myInterstitialLoadingAd->show();
    } else {
        RequestInterstitialLoading();
    }
}

void AdsManager::RequestInterstitialDelayed() {
    myInterstitialDelayedAd = network().createInterstitial(InterstitialDelayedID);
    InitInterstitialDelayedEvents();
    myInterstitialDelayedAd->loadAd(platform::AdRequest{});
    debugLog("Requested Interstitial Delayed");
}

void AdsManager::ShowInterstitialDelayed() {
    // Readiness is tested before the cool-down, so a call made too early still gets an ad loading.
    // With a value of 60, a loaded ad is held back at 59.5 s and shown at 60 s.
    if (!myInterstitialDelayedAd || !myInterstitialDelayedAd->isLoaded()) {
        RequestInterstitialDelayed();
        return;
    }
    // Compared before the rounding to single precision, which would make 59.999999 s
    // read as a whole minute.
    if (secondsSinceStartTime() < delayed_Interstitial_value) return;
    myInterstitialDelayedAd->show();
    // The cool-down restarts when the ad is shown, not when it is closed, so the time spent
    // looking at it counts.
    m_StartTime = localNowText();
}

// [SECTION] Rewarded video

void AdsManager::RequestRewardedVideoAd() {
    // Cleared before the load starts, so ShowRewardedVideoAd cannot act on the former video's
    // flag, and so a loaded event arriving early is not wiped out afterwards.
    isRewardedVideoAdLoaded = false;
    slot(rewardBasedVideo, "rewardBasedVideo").loadAd(platform::AdRequest{});
    debugLog("Requested Rewarded Video Ad");
}

void AdsManager::ShowRewardedVideoAd() {
    // Each attempt starts as not completed. rewardEarnedIn sets the flag and the close handler
    // reads it to tell a finished video from a skipped one.
    isVideoCompleted = false;
    if (isRewardedVideoAdLoaded) {
        slot(rewardBasedVideo, "rewardBasedVideo").show();
    } else {
        RequestRewardedVideoAd();
    }
}

// The video carries no reward of its own: it goes to what is open now, first match
// wins. A wardrobe panel credits its item, the main screen pays cash, the gun store
// credits the gun on show, and anything else is the shop's to grant by its open tab.
// Outside the menu, or before the menu has published itself, nothing is granted.
void AdsManager::OnRewardedVideoComplete() { rewardedVideoCompleteIn(engine().activeSceneName()); }

// The scene is the one on screen when the network reported the reward: a report made
// in the splash or the mission grants nothing in the menu that took over meanwhile.
void AdsManager::rewardedVideoCompleteIn(const std::string& scene) {
    if (scene != app::kMainMenuScene) return;
    MainMenu* menu = MainMenu::instance.get();
    if (!menu) return;
    // True means the wardrobe has taken the reward, and returning here keeps the same video from
    // paying a second time below.
    if (wardrobe::routeWardrobeReward()) return;
    if (menu->mainPanel->activeSelf()) {
        ShowToast::showToastMessage(stores::kMainScreenVideo.toast);
        const char* key = stores::kMainScreenVideo.key;
        engine::PrefsStore::setInt(
            key, util::clampedAdd(engine::PrefsStore::getInt(key), stores::kMainScreenVideo.amount));
        // Raised after the balance is stored, so a listener that reads the key finds the new
        // total. The fact carries the video's amount, not that total.
        kit::raiseFact(engine(), kit::FactKind::RewardCredited,
                       static_cast<float>(stores::kMainScreenVideo.amount), key);
    } else if (menu->storePanel->activeSelf()) {
        engine::Ref<Store_Script>(menu->storePanel->getComponent<Store_Script>())->OnVideoReward();
    } else {
        menu->RewardForMobile();
    }
}

void AdsManager::OnRewardedVideoSkipped() {
    ShowToast::showToastMessage("On Rewarded Video Skipped");
    debugLog("On Rewarded Video Skipped");
}

// The name is taken by value and moved on, because the routine still needs it five seconds after
// the caller has returned; a reference could be dangling by then.
void AdsManager::callRelevantRequest(std::string request) {
    startRoutine(callRelevantRequestRoutine(std::move(request)));
}

engine::Routine AdsManager::callRelevantRequestRoutine(std::string request) {
    co_await engine::waitForSeconds(5);
    // A call already pending under this name is dropped first, so the request is not run twice.
    cancelInvoke(request);
    invoke(request, 0);
    debugLog("calling " + request);
}

// The manager's object is kept across loads, so its ads and flags outlive the reload. A second
// manager created by the scene finds Instance taken and has its own object destroyed.
void AdsManager::reloadScene() { engine().loadScene(engine().activeSceneIndex()); }

// [SECTION] Attaching handlers

void AdsManager::InItBannerEvents() {
    // Meant to run once for each new view, straight after it is created; before that, slot throws.
    platform::BannerView& banner = slot(myBannerView, "myBannerView");
    banner.onAdLoaded.add(VH_ON_MAIN_THREAD(HandleOnAdLoaded));
    banner.onAdFailedToLoad.add(VH_ON_MAIN_THREAD(HandleOnAdFailedToLoad));
    banner.onAdOpening.add(VH_ON_MAIN_THREAD(HandleOnAdOpened));
    banner.onAdClosed.add(VH_ON_MAIN_THREAD(HandleOnAdClosed));
}

void AdsManager::InItRectBannerEvents() {
    platform::BannerView& banner = slot(myRectBannerView, "myRectBannerView");
    banner.onAdLoaded.add(VH_ON_MAIN_THREAD(HandleOnRectBannerAdLoaded));
    banner.onAdFailedToLoad.add(VH_ON_MAIN_THREAD(HandleOnRectBannerAdFailedToLoad));
    banner.onAdOpening.add(VH_ON_MAIN_THREAD(HandleOnRectBannerAdOpened));
    banner.onAdClosed.add(VH_ON_MAIN_THREAD(HandleOnRectBannerAdClosed));
}

// Each of the three interstitials has its own set of handlers, so closing one asks again for that
// one alone.
void AdsManager::InitInterstitialMediationEvents() {
    platform::InterstitialAd& ad = slot(myInterstitialMediationAd, "myInterstitialMediationAd");
    ad.onAdLoaded.add(VH_ON_MAIN_THREAD(HandleOnInterstatialMediationAdLoaded));
    ad.onAdFailedToLoad.add(VH_ON_MAIN_THREAD(HandleOnInterstatialMediationAdFailedToLoad));
    ad.onAdOpening.add(VH_ON_MAIN_THREAD(HandleOnInterstatialMediationAdOpened));
    ad.onAdClosed.add(VH_ON_MAIN_THREAD(HandleOnInterstatialMediationAdClosed));
}

void AdsManager::InitInterstitialLoadingEvents() {
    platform::InterstitialAd& ad = slot(myInterstitialLoadingAd, "myInterstitialLoadingAd");
    ad.onAdLoaded.add(VH_ON_MAIN_THREAD(HandleOnInterstatialLoadingAdLoaded));
    ad.onAdFailedToLoad.add(VH_ON_MAIN_THREAD(HandleOnInterstatialLoadingAdFailedToLoad));
    ad.onAdOpening.add(VH_ON_MAIN_THREAD(HandleOnInterstatialLoadingAdOpened));
    ad.onAdClosed.add(VH_ON_MAIN_THREAD(HandleOnInterstatialLoadingAdClosed));
}

void AdsManager::InitInterstitialDelayedEvents() {
    platform::InterstitialAd& ad = slot(myInterstitialDelayedAd, "myInterstitialDelayedAd");
    ad.onAdLoaded.add(VH_ON_MAIN_THREAD(HandleOnInterstatialDelayedAdLoaded));
    ad.onAdFailedToLoad.add(VH_ON_MAIN_THREAD(HandleOnInterstatialDelayedAdFailedToLoad));
    ad.onAdOpening.add(VH_ON_MAIN_THREAD(HandleOnInterstatialDelayedAdOpened));
    ad.onAdClosed.add(VH_ON_MAIN_THREAD(HandleOnInterstatialDelayedAdClosed));
}

// Called once, from onStart, because the same object serves later loads; the other ads attach
// their handlers on each request.
void AdsManager::InItrewardVideoEvents() {
    platform::RewardedAd& ad = slot(rewardBasedVideo, "rewardBasedVideo");
    ad.onAdLoaded.add(VH_ON_MAIN_THREAD(HandleRewardBasedVideoLoaded));
    // The failure and the reward need the scene the network reported in, so they go
    // through the scene-taking form; the log names each after the event it handles.
    ad.onAdFailedToLoad.add(ads::onMainThreadWithScene(*this, &AdsManager::rewardedFailedToLoadIn,
                                                       "HandleRewardBasedVideoFailedToLoad"));
    ad.onAdOpening.add(VH_ON_MAIN_THREAD(HandleRewardBasedVideoOpened));
    ad.onAdClosed.add(VH_ON_MAIN_THREAD(HandleRewardBasedVideoClosed));
    ad.onUserEarnedReward.add(
        ads::onMainThreadWithScene(*this, &AdsManager::rewardEarnedIn, "HandleUserEarnedReward"));
}

// [SECTION] Handlers

void AdsManager::HandleOnAdLoaded() { debugLog("HandleAdLoaded event received"); }
void AdsManager::HandleOnAdFailedToLoad(const platform::LoadError&) {}
void AdsManager::HandleOnAdOpened() { debugLog("HandleAdOpened event received"); }
void AdsManager::HandleOnAdClosed() { debugLog("HandleAdClosed event received"); }

void AdsManager::HandleOnRectBannerAdLoaded() {
    // Follows the latest load result: set here and cleared when a load fails.
    isRectBannerAdLoaded = true;
    debugLog("HandleAdLoaded event received");
}
void AdsManager::HandleOnRectBannerAdFailedToLoad(const platform::LoadError&) {
    isRectBannerAdLoaded = false;
}
void AdsManager::HandleOnRectBannerAdOpened() { debugLog("HandleAdOpened event received"); }
void AdsManager::HandleOnRectBannerAdClosed() { debugLog("HandleAdClosed event received"); }

void AdsManager::HandleOnInterstatialMediationAdLoaded() { debugLog("HandleAdLoaded event received"); }
// A failure starts no new load by itself. The next ShowInterstitialMediation that finds the ad not
// loaded makes the request.
void AdsManager::HandleOnInterstatialMediationAdFailedToLoad(const platform::LoadError&) {}
void AdsManager::HandleOnInterstatialMediationAdOpened() { debugLog("HandleAdOpened event received"); }
void AdsManager::HandleOnInterstatialMediationAdClosed() {
    // The next ad is fetched as soon as this one closes, so that it can be ready by the next show.
    RequestInterstitialMediation();
    debugLog("HandleAdClosed event received");
}

void AdsManager::HandleOnInterstatialLoadingAdLoaded() { debugLog("HandleAdLoaded event received"); }
void AdsManager::HandleOnInterstatialLoadingAdFailedToLoad(const platform::LoadError&) {}
void AdsManager::HandleOnInterstatialLoadingAdOpened() { debugLog("HandleAdOpened event received"); }
void AdsManager::HandleOnInterstatialLoadingAdClosed() {
    RequestInterstitialLoading();
    debugLog("HandleAdClosed event received");
}

void AdsManager::HandleOnInterstatialDelayedAdLoaded() { debugLog("HandleAdLoaded event received"); }
void AdsManager::HandleOnInterstatialDelayedAdFailedToLoad(const platform::LoadError&) {}
void AdsManager::HandleOnInterstatialDelayedAdOpened() { debugLog("HandleAdOpened event received"); }
void AdsManager::HandleOnInterstatialDelayedAdClosed() {
    // Fetched while the cool-down begun by the show is still running, which gives the load that
    // time to finish.
    RequestInterstitialDelayed();
    debugLog("HandleAdClosed event received");
}

void AdsManager::HandleRewardBasedVideoLoaded() {
    // The one place that sets this flag, and ShowRewardedVideoAd shows the video only while it is
    // set. A new request, a failure and a close each clear it.
    isRewardedVideoAdLoaded = true;
    debugLog("HandleRewardBasedVideoLoaded event received");
}

// For a direct call, taking the scene active now. The network's event is attached to
// rewardedFailedToLoadIn instead, with the scene recorded when it was reported.
void AdsManager::HandleRewardBasedVideoFailedToLoad(const platform::LoadError& error) {
    rewardedFailedToLoadIn(engine().activeSceneName(), error);
}

// The toast is held back by the scene the player saw when the network reported the
// failure: one reported in the splash screen's last frame stays silent on the main menu.
void AdsManager::rewardedFailedToLoadIn(const std::string& scene, const platform::LoadError&) {
    isRewardedVideoAdLoaded = false;
    if (scene != app::kSplashScene) ShowToast::showToastMessage("No Video Available");
}

void AdsManager::HandleRewardBasedVideoOpened() { debugLog("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoClosed() {
    isRewardedVideoAdLoaded = false;
    RequestRewardedVideoAd();
    // Relies on the reward being handled before the close: rewardEarnedIn must have set the flag
    // by now, or the video is announced as skipped.
    if (!isVideoCompleted) OnRewardedVideoSkipped();
    debugLog("HandleRewardBasedVideoClosed event received");
}

void AdsManager::HandleUserEarnedReward(const platform::Reward& reward) {
    rewardEarnedIn(engine().activeSceneName(), reward);
}

void AdsManager::rewardEarnedIn(const std::string& scene, const platform::Reward& reward) {
    // Set before the grant and whatever its outcome, so a video watched to the end outside the
    // menu, where nothing is granted, is still not reported as skipped on close.
    isVideoCompleted = true;
    rewardedVideoCompleteIn(scene);
    // The network's amount and type are only logged; what the player gets is decided in
    // rewardedVideoCompleteIn. An amount of 1.0 of type "coin" ends the line with "1 coin".
    debugLog("HandleRewardBasedVideoRewarded event received for " + defaultDecimal(reward.amount) + " " +
             reward.type);
}
