// The stand-in for the secondary ad network: initialisation, one banner (position,
// load, show, hide), placements loaded by name, a show with a listener and a show with
// a result callback.
//
// As with the primary network, the game's calls are recorded in the CallLog and the
// driving side (bannerLoaded, showEvent, result...) is what a script, the automatic
// mode or a test uses to answer. A banner event goes to the last banner load of its
// placement, a show event to the last show of its placement.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/ad_timers.hpp"
#include "platform/auto_ads.hpp"
#include "platform/call_log.hpp"
#include "platform/callback_thread.hpp"

namespace platform {

// Where the secondary banner is placed; the values 0 to 6 in this order.
enum class SecondaryBannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Center
};
inline constexpr int kSecondaryBannerPositionCount = 7;
const char* toString(SecondaryBannerPosition position);

enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
// The network's name of the error ("NOT_READY").
const char* errorName(ShowError error);
std::optional<ShowError> showErrorNamed(std::string_view name);
// Every error name, for messages that list them.
std::string showErrorNames();

enum class CompletionState { Completed, Skipped, Unknown };
enum class ShowResult { Failed, Skipped, Finished };
enum class ShowEvent { Start, Click, Complete };

struct BannerLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> error;
};

struct BannerShowCallbacks {
    std::function<void()> clicked;
    std::function<void()> hidden;
    std::function<void()> shown;
};

struct ShowListener {
    std::function<void(const std::string& placement, ShowError error, const std::string& message)> failure;
    std::function<void(const std::string& placement)> start;
    std::function<void(const std::string& placement)> click;
    std::function<void(const std::string& placement, CompletionState state)> complete;
};

struct ShowOptions {
    std::function<void(ShowResult result)> resultCallback;
};

class SecondaryNetwork {
public:
    SecondaryNetwork(CallLog& calls, CallbackThread& callbacks);
    ~SecondaryNetwork();
    SecondaryNetwork(const SecondaryNetwork&) = delete;
    SecondaryNetwork& operator=(const SecondaryNetwork&) = delete;

    // [SECTION] What the game calls
    void initialize(const std::string& gameId, bool testMode, bool perPlacementLoading);
    void setBannerPosition(SecondaryBannerPosition position);
    void loadBanner(const std::string& placement, BannerLoadCallbacks callbacks);
    void showBanner(const std::string& placement, BannerShowCallbacks callbacks);
    // Hides the banner without destroying it.
    void hideBanner();
    void load(const std::string& placement);
    void show(const std::string& placement, ShowListener listener);
    void show(const std::string& placement, ShowOptions options);

    // [SECTION] What the game cannot see, for tests and front ends
    [[nodiscard]] bool initialized() const;
    [[nodiscard]] std::optional<SecondaryBannerPosition> bannerPosition() const;
    [[nodiscard]] bool bannerShown() const;

    // [SECTION] Driving the network; each returns false when there is nothing to answer.
    bool bannerLoaded(const std::string& placement);
    bool bannerError(const std::string& placement, const std::string& message);
    bool showEvent(const std::string& placement, ShowEvent event);
    bool showFailed(const std::string& placement, ShowError error, const std::string& message);
    bool result(const std::string& placement, ShowResult result);
    // The shown callback of the last banner show; the completion of a listened show
    // with its state (an interstitial closed early completes skipped).
    bool bannerShowEvent(const std::string& placement);
    bool complete(const std::string& placement, CompletionState state);

    // [SECTION] Automatic mode (see auto_ads.hpp)
    void setAutomatic(std::optional<AutoAds> mode);
    void setClock(std::function<double()> now);
    void tick();
    [[nodiscard]] std::optional<AdOverlay> overlay() const;
    void closeOverlay();

private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace platform
