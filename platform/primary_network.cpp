/*
 * Answers the game's ad calls, either when driven from outside or by itself on timers. The network
 * owns one PrimaryCore and the ads reach it through weak pointers, so an ad may outlive the
 * network. A load or show records its call and updates the ad's own flags, then in the automatic
 * mode queues timers; tick() runs the due ones, which end in deliver() just as raise() does. Each
 * ad's mutex guards its flags and the core's mutex guards the shared state; neither is held while
 * callbacks run.
 */
#include "platform/primary_network.hpp"

#include <cstdio>

#include "platform/outcome_observer.hpp"

namespace platform {

namespace {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

// What a rewarded video of the automatic mode pays.
const Reward kAutoReward{"Reward", 1};
const LoadError kNoFill{"No fill."};

}  // namespace

const char* toString(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return "top";
        case BannerPosition::Bottom:
            return "bottom";
        case BannerPosition::TopLeft:
            return "top-left";
        case BannerPosition::TopRight:
            return "top-right";
        case BannerPosition::BottomLeft:
            return "bottom-left";
        case BannerPosition::BottomRight:
            return "bottom-right";
        case BannerPosition::Center:
            return "center";
    }
    return "?";
}

namespace detail {

// State shared by the network and its ads. The map holds a strong reference to the latest ad of
// each unit, so that ad can still receive events after the game drops it; the ads' weak pointers
// back keep this from becoming a cycle.
struct PrimaryCore {
    PrimaryCore(CallLog& calls, CallbackThread& callbacks) : calls(calls), callbacks(callbacks) {}

    CallLog& calls;
    CallbackThread& callbacks;

    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<PrimaryAd>, std::less<>> newest;
    std::vector<std::function<void(const InitializationStatus&)>> pendingInits;
    PrimaryTestIds testIds;
    // Empty means scripted: loads and shows then queue nothing, and events come from raise() and
    // earn().
    std::optional<AutoAds> automatic;
    std::function<double()> now = [] { return 0.0; };
    AdTimers timers;
    std::optional<AdOverlay> overlay;
    std::shared_ptr<PrimaryAd> overlayAd;
    // The ad's own show number, kept beside overlayAd to tell two shows of the same ad apart.
    std::uint64_t overlayShow = 0;

    // The function is copied under the lock and called outside it, so foreign code does not run
    // with the mutex held.
    double clock() const {
        std::function<double()> read;
        {
            const std::lock_guard lock(mutex);
            read = now;
        }
        return read();
    }

    void adopt(const std::shared_ptr<PrimaryAd>& ad) {
        const std::lock_guard lock(mutex);
        newest[ad->unitId()] = ad;
    }

    // Only in the automatic mode; the caller holds no lock.
    void after(double delay, std::function<void()> action) {
        // Read before locking, because clock() takes the same mutex, which is not recursive. At
        // clock 12.0 a delay of 1.5 gives a due time of 13.5.
        const double due = clock() + delay;
        const std::lock_guard lock(mutex);
        if (automatic) timers.at(due, std::move(action));
    }

    int completeInitialization() {
        std::vector<std::function<void(const InitializationStatus&)>> callbacksToCall;
        {
            const std::lock_guard lock(mutex);
            // Emptying the list first means each callback is called once, and an initialize() made
            // from inside a callback waits for the next completion.
            callbacksToCall.swap(pendingInits);
        }
        const InitializationStatus status = PrimaryNetwork::adapterStatus();
        if (!callbacksToCall.empty()) tellOutcome({NetworkOutcome::Network::Primary, "", "init", {}});
        for (const auto& callback : callbacksToCall) {
            callbacks.deliver([&] {
                if (callback) callback(status);
            });
        }
        return static_cast<int>(callbacksToCall.size());
    }

    // True only while this particular show is on screen. If an ad's first two shows both reach the
    // screen, overlayShow is 2, so the timers left from show 1 no longer match and stop.
    bool isOverlay(const PrimaryAd& ad, std::uint64_t show) const {
        const std::lock_guard lock(mutex);
        return overlayAd.get() == &ad && overlayShow == show;
    }

    // State changes first, then the observer is told, then the listeners run. A listener to
    // onAdLoaded can therefore show the ad at once, and one to onAdClosed can show another ad
    // without its new overlay being wiped.
    void deliver(PrimaryAd& ad, AdEvent event) {
        {
            const std::lock_guard lock(ad.mutex_);
            if (event == AdEvent::Loaded) ad.loaded_ = true;
            if (event == AdEvent::Failed) ad.loaded_ = false;
        }
        if (event == AdEvent::Closed) {
            const std::lock_guard lock(mutex);
            // Closing an ad that is not on screen leaves another ad's overlay in place.
            if (overlayAd.get() == &ad) {
                overlay.reset();
                overlayAd.reset();
            }
        }
        // Indexed by the value of AdEvent, so the order must follow the enum: Closed is 3 and
        // picks the fourth name.
        static constexpr const char* kEventNames[] = {"loaded", "failed", "opened", "closed"};
        tellOutcome(
            {NetworkOutcome::Network::Primary, ad.unitId(), kEventNames[static_cast<int>(event)], {}});
        callbacks.deliver([&] {
            switch (event) {
                case AdEvent::Loaded:
                    ad.onAdLoaded.fire();
                    break;
                case AdEvent::Failed:
                    ad.onAdFailedToLoad.fire(kNoFill);
                    break;
                case AdEvent::Opened:
                    ad.onAdOpening.fire();
                    break;
                case AdEvent::Closed:
                    ad.onAdClosed.fire();
                    break;
            }
        });
    }

    void deliverReward(RewardedAd& ad, const Reward& reward) {
        char amount[32];
        // Seventeen significant digits let the text be read back as exactly the same double; 1
        // prints as 1, and 0.1 as 0.10000000000000001.
        std::snprintf(amount, sizeof amount, "%.17g", reward.amount);
        tellOutcome({NetworkOutcome::Network::Primary, ad.unitId(), "earned", {amount, reward.type}});
        callbacks.deliver([&] { ad.onUserEarnedReward.fire(reward); });
    }

    void tick() {
        const double t = clock();
        std::vector<std::function<void()>> due;
        {
            const std::lock_guard lock(mutex);
            // Due actions leave the list under the lock and run after it is released, since they
            // lock the core themselves. An action queued by one of them waits for a later tick().
            due = timers.takeDue(t);
        }
        for (auto& action : due) action();
    }
};

}  // namespace detail

// [SECTION] Ad objects

PrimaryAd::PrimaryAd(std::weak_ptr<detail::PrimaryCore> core, AdFormat format, std::string unit)
    : core_(std::move(core)), format_(format), unit_(std::move(unit)) {}

void PrimaryAd::record(const std::string& verb) const {
    if (auto core = core_.lock())
        core->calls.record(std::string("primary ") + formatName(format_) + " " + verb + " " + unit_);
}

bool PrimaryAd::isLoaded() const {
    const std::lock_guard lock(mutex_);
    return loaded_;
}

bool PrimaryAd::isDestroyed() const {
    const std::lock_guard lock(mutex_);
    return destroyed_;
}

void PrimaryAd::markDestroyed() {
    const std::lock_guard lock(mutex_);
    destroyed_ = true;
    loaded_ = false;
}

void PrimaryAd::loadAd(const AdRequest&) {
    record("load");
    std::uint64_t load = 0;
    {
        const std::lock_guard lock(mutex_);
        loaded_ = false;
        // Numbers this load. After two loads in a row the count is 2, so the fill queued for
        // number 1 is ignored and only the second reports Loaded.
        load = ++loads_;
    }
    auto core = core_.lock();
    if (!core) return;
    std::weak_ptr<PrimaryAd> self = weak_from_this();
    double fill = 0;
    {
        const std::lock_guard lock(core->mutex);
        if (!core->automatic) return;
        fill = core->automatic->fillSeconds;
    }
    // The core is a plain pointer because the core itself stores the timer, and an owning one
    // would keep it alive for as long as the timer waits. The ad is held weakly, so a waiting fill
    // does not prolong its life.
    core->after(fill, [core = core.get(), self, load] {
        auto ad = self.lock();
        if (!ad) return;
        {
            const std::lock_guard lock(ad->mutex_);
            if (ad->loads_ != load || ad->destroyed_) return;
        }
        core->deliver(*ad, AdEvent::Loaded);
    });
}

// A show uses up the load, so the ad must be loaded again before the next one. Without a load, or
// in the scripted mode, no overlay appears and no timer is queued.
void PrimaryAd::showFullScreen() {
    record("show");
    bool wasLoaded = false;
    std::uint64_t show = 0;
    {
        const std::lock_guard lock(mutex_);
        wasLoaded = loaded_;
        loaded_ = false;
        show = ++shows_;
    }
    auto core = core_.lock();
    if (!core || !wasLoaded) return;
    const double now = core->clock();
    AutoAds mode;
    {
        const std::lock_guard lock(core->mutex);
        if (!core->automatic) return;
        mode = *core->automatic;
        const bool rewarded = format_ == AdFormat::Rewarded;
        core->overlay =
            AdOverlay{"primary", formatName(format_), unit_, now, mode.videoSeconds, rewarded, false};
        core->overlayAd = shared_from_this();
        core->overlayShow = show;
    }
    // Unlike a fill, the show's timers own the ad, so it lasts until they have run or been
    // dropped.
    std::shared_ptr<PrimaryAd> self = shared_from_this();
    detail::PrimaryCore* c = core.get();
    // Even with no delay this waits for a tick(), so show() returns before onAdOpening fires.
    core->after(0, [c, self, show] {
        if (c->isOverlay(*self, show)) c->deliver(*self, AdEvent::Opened);
    });
    // The video's end. Shown at 10.0 with videoSeconds of 5, it falls due at 15.0; if the player
    // closes at 12.0, overlayAd is already cleared, the first check fails and no reward is paid.
    core->after(mode.videoSeconds, [c, self, show, close = mode.closeWhenWatched] {
        if (!c->isOverlay(*self, show)) return;
        {
            const std::lock_guard lock(c->mutex);
            // Tested again because the lock was free between isOverlay() and here.
            if (c->overlay) c->overlay->watched = true;
        }
        if (auto* rewarded = dynamic_cast<RewardedAd*>(self.get())) c->deliverReward(*rewarded, kAutoReward);
        // Asked a second time because a reward listener may have closed the overlay already, and
        // Closed would then be delivered twice.
        if (close && c->isOverlay(*self, show)) c->deliver(*self, AdEvent::Closed);
    });
}

BannerView::BannerView(std::weak_ptr<detail::PrimaryCore> core, std::string unit, AdSize size,
                       BannerPosition position)
    : PrimaryAd(std::move(core), AdFormat::Banner, std::move(unit)), size_(size), position_(position) {}

// Sets a flag and nothing else: a hidden banner still loads and receives events.
void BannerView::hide() {
    record("hide");
    const std::lock_guard lock(mutex_);
    hidden_ = true;
}

// The banner stays in the core's map, so raise() answers Destroyed, not NoAd, until a new ad takes
// over the unit. A fill still waiting is dropped.
void BannerView::destroy() {
    record("destroy");
    markDestroyed();
}

bool BannerView::hidden() const {
    const std::lock_guard lock(mutex_);
    return hidden_;
}

InterstitialAd::InterstitialAd(std::weak_ptr<detail::PrimaryCore> core, std::string unit)
    : PrimaryAd(std::move(core), AdFormat::Interstitial, std::move(unit)) {}

void InterstitialAd::show() { showFullScreen(); }

RewardedAd::RewardedAd(std::weak_ptr<detail::PrimaryCore> core, std::string unit)
    : PrimaryAd(std::move(core), AdFormat::Rewarded, std::move(unit)) {}

void RewardedAd::show() { showFullScreen(); }

// [SECTION] The network

PrimaryNetwork::PrimaryNetwork(CallLog& calls, CallbackThread& callbacks)
    : core_(std::make_shared<detail::PrimaryCore>(calls, callbacks)) {}

PrimaryNetwork::~PrimaryNetwork() = default;

InitializationStatus PrimaryNetwork::adapterStatus() {
    return {{{"net.primary.mediation.HouseAdapter", {AdapterState::Ready, "Ready"}},
             {"net.primary.mediation.PartnerAdapter", {AdapterState::NotReady, "Timeout"}}}};
}

void PrimaryNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    core_->calls.record("primary initialize");
    {
        const std::lock_guard lock(core_->mutex);
        core_->pendingInits.push_back(std::move(onComplete));
    }
    // In the scripted mode this queues nothing and the callback waits for
    // completeInitialization(). Two calls before a tick queue two timers: the first answers both
    // callbacks, the second finds the list empty.
    core_->after(0, [c = core_.get()] { c->completeInitialization(); });
}

std::shared_ptr<BannerView> PrimaryNetwork::createBanner(const std::string& unit, AdSize size,
                                                         BannerPosition position) {
    // A custom size of 300 by 250 is logged as 300x250.
    const std::string sizeText =
        size.standard ? "standard" : std::to_string(size.width) + "x" + std::to_string(size.height);
    core_->calls.record("primary banner create " + unit + " " + sizeText + " " + toString(position));
    auto banner = std::make_shared<BannerView>(core_, unit, size, position);
    core_->adopt(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> PrimaryNetwork::createInterstitial(const std::string& unit) {
    core_->calls.record("primary interstitial create " + unit);
    auto ad = std::make_shared<InterstitialAd>(core_, unit);
    core_->adopt(ad);
    return ad;
}

std::shared_ptr<RewardedAd> PrimaryNetwork::createRewarded(const std::string& unit) {
    core_->calls.record("primary rewarded create " + unit);
    auto ad = std::make_shared<RewardedAd>(core_, unit);
    core_->adopt(ad);
    return ad;
}

void PrimaryNetwork::setTestIds(PrimaryTestIds ids) {
    const std::lock_guard lock(core_->mutex);
    core_->testIds = std::move(ids);
}

PrimaryTestIds PrimaryNetwork::testIds() const {
    const std::lock_guard lock(core_->mutex);
    return core_->testIds;
}

int PrimaryNetwork::completeInitialization() { return core_->completeInitialization(); }

// Works in either mode and does not ask whether the ad was loaded or shown. The shared pointer
// keeps the ad alive during delivery even if a listener creates a new ad for the same unit.
PrimaryNetwork::Outcome PrimaryNetwork::raise(const std::string& unit, AdEvent event) {
    std::shared_ptr<PrimaryAd> ad;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->newest.find(unit);
        if (it == core_->newest.end()) return Outcome::NoAd;
        ad = it->second;
    }
    if (ad->isDestroyed()) return Outcome::Destroyed;
    core_->deliver(*ad, event);
    return Outcome::Delivered;
}

PrimaryNetwork::Outcome PrimaryNetwork::earn(const std::string& unit, const Reward& reward) {
    std::shared_ptr<PrimaryAd> ad;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->newest.find(unit);
        if (it == core_->newest.end()) return Outcome::NoAd;
        ad = it->second;
    }
    // The cast tells the ad's real type, so a banner or interstitial unit gives NotRewarded and no
    // event.
    auto* rewarded = dynamic_cast<RewardedAd*>(ad.get());
    if (!rewarded) return Outcome::NotRewarded;
    core_->deliverReward(*rewarded, reward);
    return Outcome::Delivered;
}

void PrimaryNetwork::setAutomatic(std::optional<AutoAds> mode) {
    const std::lock_guard lock(core_->mutex);
    core_->automatic = mode;
    // Switching off removes the overlay without a Closed event. Going from one set of timings to
    // another keeps the timers already queued, with their old due times.
    if (!mode) {
        core_->timers.clear();
        core_->overlay.reset();
        core_->overlayAd.reset();
    }
}

bool PrimaryNetwork::automatic() const {
    const std::lock_guard lock(core_->mutex);
    return core_->automatic.has_value();
}

void PrimaryNetwork::setClock(std::function<double()> now) {
    const std::lock_guard lock(core_->mutex);
    core_->now = std::move(now);
}

void PrimaryNetwork::tick() { core_->tick(); }

std::optional<AdOverlay> PrimaryNetwork::overlay() const {
    const std::lock_guard lock(core_->mutex);
    return core_->overlay;
}

// The ad is copied out first because deliver() locks the core's mutex itself. It also clears the
// overlay, so a second close finds no ad and does nothing.
void PrimaryNetwork::closeOverlay() {
    std::shared_ptr<PrimaryAd> ad;
    {
        const std::lock_guard lock(core_->mutex);
        ad = core_->overlayAd;
    }
    if (ad) core_->deliver(*ad, AdEvent::Closed);
}

}  // namespace platform
