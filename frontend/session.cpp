/*
 * Carries one game through successive runs, each with an engine and a platform of its own, over a
 * save store that can stay open between them. start() builds the pair and applies the settings
 * kept here; stop() adds what the run produced to the `...Before_` members, then destroys both.
 * The queries return those members plus what the live engine or platform holds, so a run's results
 * must be copied before its objects go.
 */
#include "frontend/session.hpp"

#include <algorithm>

#include "engine/reflection.hpp"

namespace frontend {

Session::Session(Game game, engine::Clock& clock, std::filesystem::path savePath,
                 engine::SaveDurability durability)
    : game_(std::move(game)), clock_(clock), savePath_(std::move(savePath)), durability_(durability) {
    if (game_.registerTypes) game_.registerTypes();
}

Session::~Session() {
    // Left to member destruction, engine_ would go before platform_, being declared after it;
    // quit() shuts the engine down and takes them in the order stop() needs.
    if (running()) quit();
}

engine::SaveStore& Session::store() {
    // The callback holds `this`, which stays valid because a Session can be neither copied nor
    // moved.
    if (!store_)
        store_ = engine::SaveStore::open(
            savePath_, [this](const std::string& line) { logLine(line); }, durability_);
    return *store_;
}

void Session::start(const std::optional<std::string>& scene) {
    if (running()) throw engine::EngineError("the application is already running");
    // Opened before engine_ is set: if opening throws, running() is still false and no run has
    // been counted.
    store();
    engine_ = std::make_unique<engine::Engine>(clock_);
    ++runsBegun_;
    engine_->log().setSink([this](const std::string& line) { logLine(line); });
    engine_->random().seed(seed_);
    engine_->setStore(store_.get());
    platform_ = std::make_unique<platform::Platform>();
    // Set before install, so the game's own setup already sees the device.
    platform_->device = device_;
    if (game_.install) game_.install(*engine_, *platform_);
    platform_->setAutomaticAds(automaticAds_);
    platform_->setSeparateCallbackThread(adCallbackThread_);
    // Kept as asked, even when empty: a restart then looks up build index 0 again.
    startScene_ = scene;
    if (scene) {
        engine_->startScene(*scene);
        return;
    }
    const engine::SceneEntry* first = engine_->findScene(0);
    if (!first) throw engine::EngineError(game_.name + " has no scene of build index 0 to start on");
    engine_->startScene(first->name);
}

void Session::stop() {
    errorsBefore_ += engine_->log().errorCount();
    const auto& played = engine_->audio().played();
    playedBefore_.insert(playedBefore_.end(), played.begin(), played.end());
    const auto& opened = engine_->app().openedLinks();
    openedBefore_.insert(openedBefore_.end(), opened.begin(), opened.end());
    // Toasts still on their way to the screen count as shown.
    platform_->android.waitIdle();
    const auto calls = platform_->calls.lines();
    callsBefore_.insert(callsBefore_.end(), calls.begin(), calls.end());
    for (const auto& toast : platform_->android.toasts()) toastsBefore_.push_back(toast.text);
    const auto shared = platform_->android.sharedTexts();
    sharedBefore_.insert(sharedBefore_.end(), shared.begin(), shared.end());
    // The platform first: its network threads post into the engine until they stop.
    platform_.reset();
    // From here running() is false, so the queries no longer add a live part to what was just
    // copied.
    engine_.reset();
    // Statics belong to the process of the application: a new start sees them fresh.
    engine::Registry::global().resetStatics();
}

void Session::quit() {
    if (running()) {
        // The engine was given a plain pointer to the store, so both steps come before
        // closeStore().
        engine_->shutdown();
        stop();
    }
    closeStore();
}

void Session::closeStore() {
    if (!store_) return;
    store_->close();
    // Read after close() and before the store is destroyed; a close without loss replaces an older
    // message.
    saveLoss_ = store_->lossAtClose();
    store_.reset();
}

void Session::restart() {
    const auto scene = startScene_;
    if (running()) {
        engine_->shutdown();
        stop();
    }
    // Written out as at a quit, but kept open, so no other game can take the save in between.
    // What cannot be written is said as at a quit, and the new start reads the file again.
    if (store_ && !store_->save()) closeStore();
    start(scene);
}

void Session::crash() {
    if (!running()) return;
    // Abandoned before the teardown, and without the engine's shutdown, so ending the run writes
    // nothing. closeStore() is bypassed too, which leaves saveLoss_ as it was.
    if (store_) store_->abandon();
    stop();
    store_.reset();
}

void Session::logLine(const std::string& line) {
    if (logListener_) logListener_(line);
    if (keepLog_) log_.push_back(line);
}

std::int64_t Session::errorCount() const {
    // Two errors in an ended run and one in the live run give 3.
    return errorsBefore_ + (running() ? engine_->log().errorCount() : 0);
}

std::int64_t Session::plays(const std::string& clip) const {
    auto count = std::count(playedBefore_.begin(), playedBefore_.end(), clip);
    if (running()) {
        const auto& played = engine_->audio().played();
        count += std::count(played.begin(), played.end(), clip);
    }
    return count;
}

std::vector<std::string> Session::openedLinks() const {
    std::vector<std::string> all = openedBefore_;
    if (running()) {
        const auto& opened = engine_->app().openedLinks();
        all.insert(all.end(), opened.begin(), opened.end());
    }
    return all;
}

void Session::setAutomaticAds(std::optional<platform::AutoAds> mode) {
    automaticAds_ = mode;
    if (running()) platform_->setAutomaticAds(mode);
}

void Session::setAdCallbackThread(bool on) {
    adCallbackThread_ = on;
    if (running()) platform_->setSeparateCallbackThread(on);
}

std::vector<std::string> Session::adNetworkCalls() const {
    std::vector<std::string> all = callsBefore_;
    if (running()) {
        const auto calls = platform_->calls.lines();
        all.insert(all.end(), calls.begin(), calls.end());
    }
    return all;
}

std::vector<std::string> Session::toasts() const {
    std::vector<std::string> all = toastsBefore_;
    if (running()) {
        // Waits as stop() does, so a toast under way is counted now and not only once the run
        // ends.
        platform_->android.waitIdle();
        for (const auto& toast : platform_->android.toasts()) all.push_back(toast.text);
    }
    return all;
}

std::vector<std::string> Session::sharedTexts() const {
    std::vector<std::string> all = sharedBefore_;
    if (running()) {
        const auto shared = platform_->android.sharedTexts();
        all.insert(all.end(), shared.begin(), shared.end());
    }
    return all;
}

BeginWatch::Began BeginWatch::look(const Session& session) {
    if (!session.running()) return {};
    Began began;
    began.run = session.runsBegun() != runs_;
    const std::uint64_t scenes = session.engine().scenesBegun();
    // A new engine can have the same scene count as the old one, say 1 and 1, so a new run counts
    // as a new scene whatever the numbers say.
    began.scene = began.run || scenes != scenes_;
    runs_ = session.runsBegun();
    scenes_ = scenes;
    return began;
}

}  // namespace frontend
