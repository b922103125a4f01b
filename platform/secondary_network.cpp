/*
 * Keeps the ad network's state in one Core behind a single mutex and answers the game's calls in
 * two ways. Outside the automatic mode a call is logged, its callbacks are stored, and a driving
 * method finds them later. In the automatic mode the same call also queues timed actions, which
 * tick() runs once the clock has reached them. An answer releases the lock before it tells the
 * outcome observer and hands the callback to the callback thread, so a callback can call the
 * network again.
 */
#include "platform/secondary_network.hpp"

#include <array>
#include <utility>

#include "platform/outcome_observer.hpp"

namespace platform {

namespace {

// Read in both directions, by errorName and showErrorNamed, so each error and each name must
// appear once: a search stops at its first match. The size 7 has to grow with the rows.
constexpr std::array<std::pair<ShowError, const char*>, 7> kErrorNames{{
    {ShowError::NotInitialized, "NOT_INITIALIZED"},
    {ShowError::NotReady, "NOT_READY"},
    {ShowError::VideoPlayerError, "VIDEO_PLAYER_ERROR"},
    {ShowError::InvalidArgument, "INVALID_ARGUMENT"},
    {ShowError::NoConnection, "NO_CONNECTION"},
    {ShowError::AlreadyShowing, "ALREADY_SHOWING"},
    {ShowError::InternalError, "INTERNAL_ERROR"},
}};

const char* boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

const char* toString(SecondaryBannerPosition position) {
    switch (position) {
        case SecondaryBannerPosition::TopLeft:
            return "top-left";
        case SecondaryBannerPosition::TopCenter:
            return "top-center";
        case SecondaryBannerPosition::TopRight:
            return "top-right";
        case SecondaryBannerPosition::BottomLeft:
            return "bottom-left";
        case SecondaryBannerPosition::BottomCenter:
            return "bottom-center";
        case SecondaryBannerPosition::BottomRight:
            return "bottom-right";
        case SecondaryBannerPosition::Center:
            return "center";
    }
    return "?";
}

const char* errorName(ShowError error) {
    for (const auto& [e, name] : kErrorNames) {
        if (e == error) return name;
    }
    return "?";
}

// The match is exact and case-sensitive: "NOT_READY" gives NotReady, "not_ready" gives nullopt.
std::optional<ShowError> showErrorNamed(std::string_view name) {
    for (const auto& [e, n] : kErrorNames) {
        if (name == n) return e;
    }
    return std::nullopt;
}

std::string showErrorNames() {
    std::string all;
    for (const auto& [e, name] : kErrorNames) all += (all.empty() ? "" : ", ") + std::string(name);
    return all;
}

namespace {

void tell(const std::string& placement, std::string event, std::vector<std::string> details = {}) {
    tellOutcome({NetworkOutcome::Network::Secondary, placement, std::move(event), std::move(details)});
}

const char* resultName(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            return "finished";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Failed:
            break;
    }
    return "showfailed";
}

}  // namespace

// The state below the two references is guarded by mutex, which is not recursive: a method that
// locks it must not be called with it held. The references are not owned, so the log and the
// callback thread must outlive their use here.
struct SecondaryNetwork::Core {
    Core(CallLog& calls, CallbackThread& callbacks) : calls(calls), callbacks(callbacks) {}

    CallLog& calls;
    CallbackThread& callbacks;

    mutable std::mutex mutex;
    bool initialized = false;
    std::optional<SecondaryBannerPosition> bannerPosition;
    bool bannerShown = false;
    std::map<std::string, BannerLoadCallbacks, std::less<>> bannerLoads;
    BannerShowCallbacks bannerShow;
    // Keyed by placement and kept apart from resultShows, so one placement can have a listened
    // show and a result show at once; a new show of the same kind replaces the entry.
    std::map<std::string, ShowListener, std::less<>> listenedShows;
    std::map<std::string, ShowOptions, std::less<>> resultShows;
    std::set<std::string, std::less<>> ready;  // placements loaded and not yet shown (automatic mode)

    std::optional<AutoAds> automatic;
    // Stands at 0 until setClock replaces it, so before that no time passes for the timers.
    std::function<double()> now = [] { return 0.0; };
    AdTimers timers;
    std::optional<AdOverlay> overlay;
    // Numbers the overlays from 1, so an action queued for one show can tell whether a later one
    // has taken its place.
    std::uint64_t shows = 0;
    std::uint64_t overlayShow = 0;
    std::function<void(bool watched)> closeOverlay;  // how the shown overlay ends

    double clock() const {
        // Copies the function under the lock and calls it outside, so a clock that asks the
        // network something cannot deadlock on this mutex. clock() takes the lock itself, which is
        // why the methods call it before they lock.
        std::function<double()> read;
        {
            const std::lock_guard lock(mutex);
            read = now;
        }
        return read();
    }

    // Only in the automatic mode; the caller holds the lock.
    void atLocked(double due, std::function<void()> action) {
        if (automatic) timers.at(due, std::move(action));
    }

    void deliver(const std::function<void()>& callback) { callbacks.deliver(callback); }

    // Starts an overlay for a full-screen show in the automatic mode; the caller holds the lock.
    std::uint64_t startOverlay(const std::string& placement, bool rewarded, double t,
                               std::function<void(bool)> close) {
        // Needs automatic to be set, since videoSeconds is read from it unchecked; both show
        // overloads return earlier when it is empty.
        overlay = AdOverlay{"secondary",
                            rewarded ? "rewarded" : "interstitial",
                            placement,
                            t,
                            automatic->videoSeconds,
                            rewarded,
                            false};
        overlayShow = ++shows;
        closeOverlay = std::move(close);
        return overlayShow;
    }

    // Ends the overlay of that show, if it is still the one shown.
    void endOverlay(std::uint64_t show, bool byPlayer) {
        std::function<void(bool)> close;
        bool watched = false;
        {
            const std::lock_guard lock(mutex);
            // The first caller to get here takes the overlay and later ones stop: the player's
            // close and the end of the video cannot both report the same show.
            if (!overlay || overlayShow != show) return;
            // A close that is not the player's counts as watched; the player's counts only if the
            // video's time had already run out.
            watched = overlay->watched || !byPlayer;
            close = std::move(closeOverlay);
            overlay.reset();
        }
        if (close) close(watched);
    }
};

SecondaryNetwork::SecondaryNetwork(CallLog& calls, CallbackThread& callbacks)
    : core_(std::make_shared<Core>(calls, callbacks)) {}

SecondaryNetwork::~SecondaryNetwork() = default;

// [SECTION] What the game calls

void SecondaryNetwork::initialize(const std::string& gameId, bool testMode, bool perPlacementLoading) {
    core_->calls.record("secondary initialize " + gameId + " test=" + boolText(testMode) +
                        " perplacement=" + boolText(perPlacementLoading));
    const std::lock_guard lock(core_->mutex);
    core_->initialized = true;
}

void SecondaryNetwork::setBannerPosition(SecondaryBannerPosition position) {
    core_->calls.record(std::string("secondary banner position ") + toString(position));
    const std::lock_guard lock(core_->mutex);
    core_->bannerPosition = position;
}

void SecondaryNetwork::loadBanner(const std::string& placement, BannerLoadCallbacks callbacks) {
    core_->calls.record("secondary banner load " + placement);
    const double t = core_->clock();
    const std::lock_guard lock(core_->mutex);
    core_->bannerLoads[placement] = std::move(callbacks);
    // Tested here as well as in atLocked because fillSeconds is read from it. The action calls
    // bannerLoaded, which looks the callbacks up at that moment, so a second load of the placement
    // in between receives the answer.
    if (core_->automatic)
        core_->atLocked(t + core_->automatic->fillSeconds, [this, placement] { bannerLoaded(placement); });
}

void SecondaryNetwork::showBanner(const std::string& placement, BannerShowCallbacks callbacks) {
    core_->calls.record("secondary banner show " + placement);
    const double t = core_->clock();
    const std::lock_guard lock(core_->mutex);
    core_->bannerShown = true;
    core_->bannerShow = std::move(callbacks);
    // Due at once but run by a tick, after showBanner has returned. It reads bannerShow only then,
    // so callbacks from a newer showBanner are the ones called.
    core_->atLocked(t, [c = core_.get(), placement] {
        std::function<void()> shown;
        {
            const std::lock_guard inner(c->mutex);
            shown = c->bannerShow.shown;
        }
        tell(placement, "shown");
        if (shown) c->deliver(shown);
    });
}

void SecondaryNetwork::hideBanner() {
    core_->calls.record("secondary banner hide");
    const std::lock_guard lock(core_->mutex);
    core_->bannerShown = false;
}

void SecondaryNetwork::load(const std::string& placement) {
    core_->calls.record("secondary load " + placement);
    const double t = core_->clock();
    const std::lock_guard lock(core_->mutex);
    if (core_->automatic) {
        // With fillSeconds at 2, a load at t = 10 is due to make the placement ready at 12. ready
        // is a set, so two loads before a show still allow only one show.
        core_->atLocked(t + core_->automatic->fillSeconds, [c = core_.get(), placement] {
            const std::lock_guard inner(c->mutex);
            c->ready.insert(placement);
        });
    }
}

void SecondaryNetwork::show(const std::string& placement, ShowListener listener) {
    core_->calls.record("secondary show " + placement);
    const double t = core_->clock();
    const std::lock_guard lock(core_->mutex);
    core_->listenedShows[placement] = listener;
    if (!core_->automatic) return;
    Core* c = core_.get();
    // Builds an action for the timers without running it. It copies the listener and the
    // placement, since it runs after show has returned and must answer this show even if a later
    // one replaces the stored listener.
    const auto fail = [c, placement, listener](ShowError error, std::string message) {
        return [c, placement, listener, error, message] {
            tell(placement, "failed", {errorName(error), message});
            // The inner lambda holds references to this action's copies, so the code relies on
            // deliver being done with it before it returns.
            if (listener.failure) c->deliver([&] { listener.failure(placement, error, message); });
        };
    };
    if (!c->initialized) {
        c->atLocked(t, fail(ShowError::NotInitialized, "the network is not initialised"));
        return;
    }
    // erase doubles as the test: it returns 0 when the placement was not ready and otherwise uses
    // the load up, so the next show needs a new load.
    if (c->ready.erase(placement) == 0) {
        c->atLocked(t, fail(ShowError::NotReady, "placement " + placement + " is not ready"));
        return;
    }
    const std::uint64_t show = c->startOverlay(placement, false, t, [c, placement, listener](bool watched) {
        const CompletionState state = watched ? CompletionState::Completed : CompletionState::Skipped;
        tell(placement, "complete",
             watched ? std::vector<std::string>{} : std::vector<std::string>{"skipped"});
        if (listener.complete) c->deliver([&] { listener.complete(placement, state); });
    });
    c->atLocked(t, [c, placement, listener] {
        tell(placement, "start");
        if (listener.start) c->deliver([&] { listener.start(placement); });
    });
    // With videoSeconds at 5, a show at t = 20 is due to be marked watched at 25. A player who
    // closes at 23 has ended the overlay already, so the listener got Skipped and this action
    // stops at its check.
    c->atLocked(t + c->automatic->videoSeconds, [c, show, close = c->automatic->closeWhenWatched] {
        {
            const std::lock_guard inner(c->mutex);
            if (!c->overlay || c->overlayShow != show) return;
            c->overlay->watched = true;
        }
        // Without closeWhenWatched the overlay stays up, now marked watched, and a later
        // closeOverlay reports Completed.
        if (close) c->endOverlay(show, false);
    });
}

void SecondaryNetwork::show(const std::string& placement, ShowOptions options) {
    core_->calls.record("secondary showrewarded " + placement);
    const double t = core_->clock();
    const std::lock_guard lock(core_->mutex);
    core_->resultShows[placement] = options;
    if (!core_->automatic) return;
    Core* c = core_.get();
    const auto report = [c, options, placement](ShowResult result) {
        tell(placement, resultName(result));
        if (options.resultCallback) c->deliver([&] { options.resultCallback(result); });
    };
    // A result callback carries no reason, so both causes end as Failed. The order matters: when
    // the network is not initialised, erase is not reached and a ready placement stays ready.
    if (!c->initialized || c->ready.erase(placement) == 0) {
        c->atLocked(t, [report] { report(ShowResult::Failed); });
        return;
    }
    const std::uint64_t show = c->startOverlay(placement, true, t, [report](bool watched) {
        report(watched ? ShowResult::Finished : ShowResult::Skipped);
    });
    c->atLocked(t + c->automatic->videoSeconds, [c, show, close = c->automatic->closeWhenWatched] {
        {
            const std::lock_guard inner(c->mutex);
            if (!c->overlay || c->overlayShow != show) return;
            c->overlay->watched = true;
        }
        if (close) c->endOverlay(show, false);
    });
}

// [SECTION] State

bool SecondaryNetwork::initialized() const {
    const std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

std::optional<SecondaryBannerPosition> SecondaryNetwork::bannerPosition() const {
    const std::lock_guard lock(core_->mutex);
    return core_->bannerPosition;
}

bool SecondaryNetwork::bannerShown() const {
    const std::lock_guard lock(core_->mutex);
    return core_->bannerShown;
}

// [SECTION] Driving

bool SecondaryNetwork::bannerLoaded(const std::string& placement) {
    std::function<void()> loaded;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->bannerLoads.find(placement);
        if (it == core_->bannerLoads.end()) return false;
        // Copied so the callback can run without the lock; the entry stays in the map, so one load
        // can be answered more than once.
        loaded = it->second.loaded;
    }
    tell(placement, "loaded");
    if (loaded) core_->deliver(loaded);
    return true;
}

bool SecondaryNetwork::bannerError(const std::string& placement, const std::string& message) {
    std::function<void(const std::string&)> error;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->bannerLoads.find(placement);
        if (it == core_->bannerLoads.end()) return false;
        error = it->second.error;
    }
    tell(placement, "error", {message});
    if (error) core_->deliver([&] { error(message); });
    return true;
}

bool SecondaryNetwork::showEvent(const std::string& placement, ShowEvent event) {
    ShowListener listener;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->listenedShows.find(placement);
        if (it == core_->listenedShows.end()) return false;
        listener = it->second;
    }
    // Indexed by the value of ShowEvent, so the order must stay Start, Click, Complete.
    static constexpr const char* kEventNames[] = {"start", "click", "complete"};
    tell(placement, kEventNames[static_cast<int>(event)]);
    core_->deliver([&] {
        switch (event) {
            case ShowEvent::Start:
                if (listener.start) listener.start(placement);
                break;
            case ShowEvent::Click:
                if (listener.click) listener.click(placement);
                break;
            case ShowEvent::Complete:
                if (listener.complete) listener.complete(placement, CompletionState::Completed);
                break;
        }
    });
    return true;
}

bool SecondaryNetwork::showFailed(const std::string& placement, ShowError error, const std::string& message) {
    ShowListener listener;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->listenedShows.find(placement);
        if (it == core_->listenedShows.end()) return false;
        listener = it->second;
    }
    tell(placement, "failed", {errorName(error), message});
    if (listener.failure) core_->deliver([&] { listener.failure(placement, error, message); });
    return true;
}

bool SecondaryNetwork::result(const std::string& placement, ShowResult result) {
    std::function<void(ShowResult)> callback;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->resultShows.find(placement);
        if (it == core_->resultShows.end()) return false;
        callback = it->second.resultCallback;
    }
    tell(placement, resultName(result));
    if (callback) core_->deliver([&] { callback(result); });
    return true;
}

bool SecondaryNetwork::bannerShowEvent(const std::string& placement) {
    std::function<void()> shown;
    {
        const std::lock_guard lock(core_->mutex);
        // There is one banner, so the placement is not looked up: it only labels the outcome.
        if (!core_->bannerShown) return false;
        shown = core_->bannerShow.shown;
    }
    tell(placement, "shown");
    if (shown) core_->deliver(shown);
    return true;
}

bool SecondaryNetwork::complete(const std::string& placement, CompletionState state) {
    ShowListener listener;
    {
        const std::lock_guard lock(core_->mutex);
        const auto it = core_->listenedShows.find(placement);
        if (it == core_->listenedShows.end()) return false;
        listener = it->second;
    }
    tell(placement, "complete",
         state == CompletionState::Completed ? std::vector<std::string>{}
                                             : std::vector<std::string>{"skipped"});
    if (listener.complete) core_->deliver([&] { listener.complete(placement, state); });
    return true;
}

// [SECTION] Automatic mode

void SecondaryNetwork::setAutomatic(std::optional<AutoAds> mode) {
    const std::lock_guard lock(core_->mutex);
    core_->automatic = mode;
    // Leaving the mode drops the queued actions and the overlay without calling its close
    // function, so a show in progress gets no automatic completion. Placements already ready stay
    // so.
    if (!mode) {
        core_->timers.clear();
        core_->overlay.reset();
        core_->closeOverlay = nullptr;
    }
}

void SecondaryNetwork::setClock(std::function<double()> now) {
    const std::lock_guard lock(core_->mutex);
    core_->now = std::move(now);
}

void SecondaryNetwork::tick() {
    const double t = core_->clock();
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(core_->mutex);
        // The actions are taken out under the lock and run after it, since they lock the mutex
        // themselves. Anything queued meanwhile waits for a later tick.
        due = core_->timers.takeDue(t);
    }
    for (auto& action : due) action();
}

std::optional<AdOverlay> SecondaryNetwork::overlay() const {
    const std::lock_guard lock(core_->mutex);
    return core_->overlay;
}

void SecondaryNetwork::closeOverlay() {
    std::uint64_t show = 0;
    {
        const std::lock_guard lock(core_->mutex);
        if (!core_->overlay) return;
        show = core_->overlayShow;
    }
    // endOverlay takes the lock itself, so it is released first; the number makes sure that a show
    // started in between is not closed by mistake.
    core_->endOverlay(show, true);
}

}  // namespace platform
