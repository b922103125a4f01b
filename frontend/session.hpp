// One player's application over time: the save file, the clock, and the engine of the
// run in progress. A front end starts the application, runs frames, restarts it in
// order (the save is written out) or lets it crash (nothing more is written); the
// clock and the save outlive each run, static fields do not.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/save_store.hpp"
#include "platform/platform.hpp"
#include "frontend/game.hpp"

namespace frontend {

class Session {
public:
    // `durability`: Scratch for a save the caller deletes when it is done with it.
    Session(Game game, engine::Clock& clock, std::filesystem::path savePath,
            engine::SaveDurability durability = engine::SaveDurability::Full);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the application on the named scene, or the scene of build index 0.
    void start(const std::optional<std::string>& scene);
    // An orderly quit and a new start on the scene the last start used; the save stays open
    // (and locked) in between when everything could be written.
    void restart();
    // The application ends at once: what the last frame did not write is lost.
    void crash();
    // An orderly quit; the save is closed (and written) even when the application is not
    // running, as a script may have used it without a start.
    void quit();
    // What the last close of the save could not write, as a line for the player; empty when
    // nothing was lost.
    [[nodiscard]] const std::string& saveLoss() const { return saveLoss_; }

    [[nodiscard]] bool running() const { return engine_ != nullptr; }
    // How many runs of the application have started: a new number is a new engine, with
    // its statics fresh (a new engine may take the old one's address).
    [[nodiscard]] std::uint64_t runsBegun() const { return runsBegun_; }
    // The running engine; only while running().
    [[nodiscard]] engine::Engine& engine() const { return *engine_; }
    // The save file, opened on first use.
    engine::SaveStore& store();

    void setSeed(std::uint64_t seed) { seed_ = seed; }
    // What the next start runs on.
    void setDevice(platform::Device device) { device_ = device; }
    // The platform of the run in progress; only while running().
    [[nodiscard]] platform::Platform& platform() const { return *platform_; }
    // How the ad networks of this and later runs answer: automatic with these timings,
    // or only when told (nothing); and whether their callbacks come from a separate thread.
    void setAutomaticAds(std::optional<platform::AutoAds> mode);
    void setAdCallbackThread(bool on);

    // Where log lines go besides the session's own list (a file, in play).
    void setLogListener(std::function<void(const std::string&)> listener) {
        logListener_ = std::move(listener);
    }
    // Whether the session keeps every line for logLines(): scripts count them; a long
    // play session does not keep them.
    void setKeepLog(bool keep) { keepLog_ = keep; }

    // Everything logged since the session began, across restarts.
    [[nodiscard]] const std::vector<std::string>& logLines() const { return log_; }
    [[nodiscard]] std::int64_t errorCount() const;
    // One-shot sounds of the given clip played since the session began.
    [[nodiscard]] std::int64_t plays(const std::string& clip) const;
    [[nodiscard]] std::vector<std::string> openedLinks() const;
    // Calls into the ad networks, toasts shown and texts shared since the session began.
    [[nodiscard]] std::vector<std::string> adNetworkCalls() const;
    [[nodiscard]] std::vector<std::string> toasts() const;
    [[nodiscard]] std::vector<std::string> sharedTexts() const;
    // How many of toasts() a script has checked so far.
    [[nodiscard]] std::size_t toastsChecked() const { return toastsChecked_; }
    void setToastsChecked(std::size_t n) { toastsChecked_ = n; }

private:
    void stop();
    void closeStore();
    void logLine(const std::string& line);

    Game game_;
    engine::Clock& clock_;
    std::filesystem::path savePath_;
    engine::SaveDurability durability_;
    std::uint64_t seed_ = 1;
    std::optional<std::string> startScene_;
    std::unique_ptr<engine::SaveStore> store_;
    std::string saveLoss_;
    platform::Device device_ = platform::Device::Android;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    std::uint64_t runsBegun_ = 0;

    // What earlier runs of the application left, so counts span restarts.
    std::vector<std::string> log_;
    std::function<void(const std::string&)> logListener_;
    bool keepLog_ = true;
    std::int64_t errorsBefore_ = 0;
    std::vector<std::string> playedBefore_;
    std::vector<std::string> openedBefore_;
    std::vector<std::string> callsBefore_;
    std::vector<std::string> toastsBefore_;
    std::vector<std::string> sharedBefore_;
    std::size_t toastsChecked_ = 0;
    std::optional<platform::AutoAds> automaticAds_;
    bool adCallbackThread_ = false;
};

// What began since a part of a front end last looked at the session: a run of the
// application (runsBegun), a scene of it (Engine::scenesBegun). A new run begins with a
// scene, so `scene` is set with `run`.
class BeginWatch {
public:
    struct Began {
        bool run = false;
        bool scene = false;
    };
    // Nothing began while the application is not running.
    Began look(const Session& session);

private:
    std::uint64_t runs_ = 0;
    std::uint64_t scenes_ = 0;
};

}  // namespace frontend
