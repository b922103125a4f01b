// The stand-in for the primary ad network: initialisation with an adapter map, banner
// views, interstitials and a rewarded ad, each with the events the game handles.
//
// The game's side (initialize, create..., the ad objects' load/show/hide/destroy) is
// what the ad service calls; every call is recorded as one line in the CallLog. The
// driving side (completeInitialization, raise, earn) is what a script, the automatic
// mode or a test uses to make the network answer; it may be called from any thread, and
// the callbacks run wherever the CallbackThread says.
//
// Events go to the newest ad object created for an ad unit id, as a script names them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_timers.hpp"
#include "platform/auto_ads.hpp"
#include "platform/call_log.hpp"
#include "platform/callback_thread.hpp"
#include "platform/signal.hpp"

namespace platform {

// Where a banner view is anchored; the values 0 to 6 in this order.
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
inline constexpr int kBannerPositionCount = 7;
const char* toString(BannerPosition position);

// A banner's size: the network's standard banner, or a custom width and height in the
// network's size units.
struct AdSize {
    int width = 320;
    int height = 50;
    bool standard = true;

    static AdSize custom(int width, int height) { return {width, height, false}; }
};
inline constexpr AdSize kStandardBanner{};

// A load request with no keywords and no extras: the only kind the game makes.
struct AdRequest {};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
};

// The adapter map handed to initialisation callbacks, in the network's order.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

struct LoadError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// The network's published test ids, which a build in test mode uses instead of its own.
struct PrimaryTestIds {
    std::string appId;
    std::string banner;
    std::string interstitial;
    std::string rewarded;
    std::string secondaryGameId;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdEvent { Loaded, Failed, Opened, Closed };

namespace detail {
struct PrimaryCore;
}

// An ad object of one ad unit id. The game holds it; the network keeps the newest of
// each unit to deliver events to.
class PrimaryAd : public std::enable_shared_from_this<PrimaryAd> {
public:
    virtual ~PrimaryAd() = default;
    PrimaryAd(const PrimaryAd&) = delete;
    PrimaryAd& operator=(const PrimaryAd&) = delete;

    [[nodiscard]] const std::string& unitId() const { return unit_; }
    [[nodiscard]] AdFormat format() const { return format_; }

    void loadAd(const AdRequest& request);
    // Loaded and not yet shown.
    [[nodiscard]] bool isLoaded() const;

    Signal<> onAdLoaded;
    Signal<const LoadError&> onAdFailedToLoad;
    Signal<> onAdOpening;
    Signal<> onAdClosed;

protected:
    PrimaryAd(std::weak_ptr<detail::PrimaryCore> core, AdFormat format, std::string unit);
    void showFullScreen();
    void record(const std::string& verb) const;
    [[nodiscard]] bool isDestroyed() const;
    void markDestroyed();

    mutable std::mutex mutex_;

private:
    friend struct detail::PrimaryCore;
    friend class PrimaryNetwork;

    std::weak_ptr<detail::PrimaryCore> core_;
    AdFormat format_;
    std::string unit_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::uint64_t loads_ = 0;  // so a fill answers only the latest load
    std::uint64_t shows_ = 0;
};

class BannerView final : public PrimaryAd {
public:
    BannerView(std::weak_ptr<detail::PrimaryCore> core, std::string unit, AdSize size,
               BannerPosition position);

    void hide();
    void destroy();

    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] BannerPosition position() const { return position_; }
    [[nodiscard]] bool hidden() const;
    [[nodiscard]] bool destroyed() const { return isDestroyed(); }

private:
    AdSize size_;
    BannerPosition position_;
    bool hidden_ = false;  // under the base's mutex
};

class InterstitialAd final : public PrimaryAd {
public:
    InterstitialAd(std::weak_ptr<detail::PrimaryCore> core, std::string unit);
    void show();
};

class RewardedAd final : public PrimaryAd {
public:
    RewardedAd(std::weak_ptr<detail::PrimaryCore> core, std::string unit);
    void show();

    Signal<const Reward&> onUserEarnedReward;
};

class PrimaryNetwork {
public:
    PrimaryNetwork(CallLog& calls, CallbackThread& callbacks);
    ~PrimaryNetwork();
    PrimaryNetwork(const PrimaryNetwork&) = delete;
    PrimaryNetwork& operator=(const PrimaryNetwork&) = delete;

    // [SECTION] What the game calls
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize size, BannerPosition position);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unit);
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unit);

    void setTestIds(PrimaryTestIds ids);
    [[nodiscard]] PrimaryTestIds testIds() const;

    // The stand-in's adapters: one ready, one not.
    [[nodiscard]] static InitializationStatus adapterStatus();

    // [SECTION] Driving the network
    enum class Outcome { Delivered, NoAd, Destroyed, NotRewarded };

    // Calls every completion callback given since the last completion; returns how many.
    int completeInitialization();
    // The event on the newest ad object of the unit.
    Outcome raise(const std::string& unit, AdEvent event);
    Outcome earn(const std::string& unit, const Reward& reward);

    // [SECTION] Automatic mode
    // Off (nothing) drops every pending timer and the overlay.
    void setAutomatic(std::optional<AutoAds> mode);
    [[nodiscard]] bool automatic() const;
    // The engine's real time, which the automatic mode's timers count in.
    void setClock(std::function<double()> now);
    // Runs the timers that are due; the platform calls it once a frame.
    void tick();
    // The full-screen ad being shown in the automatic mode, for the front end.
    [[nodiscard]] std::optional<AdOverlay> overlay() const;
    // The player closes the overlay (a rewarded one not watched to the end earns nothing).
    void closeOverlay();

private:
    std::shared_ptr<detail::PrimaryCore> core_;
};

}  // namespace platform
