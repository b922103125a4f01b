#include "frontend/play.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "engine/save_store.hpp"
#include "kit/arena.hpp"
#include "frontend/host/signals.hpp"

namespace frontend {

// [SECTION] Pacing

void RealTimePacer::wait() {
    using Clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    const double frame = 1 / kFramesPerSecond;
    if (next_ < 0 || now > next_ + frame) next_ = now;
    next_ += frame;
    std::this_thread::sleep_until(
        Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(next_))));
}

// [SECTION] The loop

PlayLoop::PlayLoop(Session& session, view::Display& display, view::Ui& ui)
    : session_(session), display_(display), ui_(ui) {
    ui_.setMissionView(&mission_);
    ui_.setAdScreens(&ads_);
    ui_.setHitTest(display_.hitTest());
}

PlayLoop::~PlayLoop() {
    ui_.setMissionView(nullptr);
    ui_.setAdScreens(nullptr);
    ui_.setHitTest(nullptr);
}

void PlayLoop::tellBeginnings(engine::Engine& engine) {
    const BeginWatch::Began began = begun_.look(session_);
    if (began.run) {
        // A new run of the application: its statics start over, the kit's switch too.
        kit::Arena::setAutonomous(true);
        ads_.attach(&session_.platform(), &engine);
        notices_.attach(&session_.platform());
        saveNotice_ = view::SaveNotice(session_.store().path());
        facts_ = kit::FactFeed();
        ui_.resize(display_.width(), display_.height());
        ui_.refresh(engine);
        if (!lockNoticeShown_) {
            lockNoticeShown_ = true;
            const std::string notice = session_.store().lockNotice();
            if (!notice.empty()) ui_.notices().message("One game per save", notice);
        }
        mission_.runBegan(engine);
        display_.runBegan(engine);
    }
    if (began.scene) {
        mission_.sceneBegan(engine);
        display_.sceneBegan(engine);
    }
}

bool PlayLoop::step() {
    engine::Engine& engine = session_.engine();
    const double now = engine.clock().realSeconds();
    tellBeginnings(engine);
    events_.clear();
    display_.poll(events_);
    for (const view::InputEvent& e : events_) {
        if (recorder_ && e.type == view::InputEvent::Type::Key && e.key.code == kBugReportKey) {
            recorder_->checkpoint(session_, "F12: the player saved a bug report here");
            if (recorder_->error().empty()) {
                ui_.notices().toast("Bug report saved in " + recorder_->file().filename().string());
            } else {
                ui_.notices().toast("No bug report saved: the recording stopped (" + recorder_->error() +
                                    ")");
            }
            continue;
        }
        ui_.handle(engine, e, now);
    }
    ui_.beforeFrame(engine, now);
    if (recorder_) recorder_->beforeFrame(session_);
    engine.frame();
    if (recorder_) recorder_->afterFrame(session_);
    ui_.setFacts(facts_.take(engine));
    // The scene the frame built, if any, before its first picture.
    tellBeginnings(engine);
    const double after = engine.clock().realSeconds();
    notices_.poll(ui_.notices());
    saveNotice_.update(session_.store().writeState(), after, ui_.notices());
    ui_.refresh(engine);
    ui_.age(after);
    display_.present(ui_, after);
    return !engine.app().quitRequested();
}

std::int64_t PlayLoop::run(FramePacer& pacer, const std::function<bool()>& shouldStop) {
    std::int64_t frames = 0;
    while (!(shouldStop && shouldStop())) {
        ++frames;
        if (!step()) break;
        pacer.wait();
    }
    return frames;
}

// [SECTION] Recording

PlayRecording::PlayRecording(const PlayOptions& options, const std::filesystem::path& savePath) {
    if (!options.recordFile) return;
    std::error_code ignored;
    const bool sameFile = std::filesystem::equivalent(*options.recordFile, savePath, ignored) ||
                          std::filesystem::weakly_canonical(*options.recordFile, ignored) ==
                              std::filesystem::weakly_canonical(savePath, ignored);
    if (sameFile) {
        throw record::RecordError("the recording " + options.recordFile->string() +
                                  " would overwrite the save; record into another file");
    }
    // SQLite's files beside the save, there or not yet: a recording in their place would be
    // read as the save's journal, or removed with it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = savePath.string() + suffix;
        if (std::filesystem::weakly_canonical(*options.recordFile, ignored) ==
                std::filesystem::weakly_canonical(companion, ignored) ||
            std::filesystem::equivalent(*options.recordFile, companion, ignored)) {
            throw record::RecordError("the recording " + options.recordFile->string() +
                                      " would take the place of the save's " + suffix +
                                      "; record into another file");
        }
    }
    recordingClock_.emplace();
    // A recording that cannot be written stops here, before the save is touched.
    recorder_.emplace(*options.recordFile, *recordingClock_);
}

PlayRecording::~PlayRecording() {
    if (!recorder_ || started_ || !recorder_->created()) return;
    const std::filesystem::path file = recorder_->file();
    recorder_.reset();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

bool PlayRecording::failed() const { return recorder_ && !recorder_->error().empty(); }

std::filesystem::path savePathOf(const PlayOptions& options) {
    return options.savePath.empty() ? engine::defaultSavePath() : options.savePath;
}

engine::Clock& PlayRecording::clock() {
    if (recordingClock_) return recordingClock_->clock();
    return system_;
}

void PlayRecording::start(Session& session, const PlayOptions& options, std::uint64_t seed,
                          const std::string& frontEnd, int width, int height) {
    started_ = true;
    if (recorder_) {
        recorder_->start(session, {options.version, frontEnd, width, height, seed, options.scene});
    } else {
        session.start(options.scene);
    }
}

void PlayRecording::end(Session& session) {
    if (recorder_) recorder_->end(session);
}

void PlayRecording::report(std::ostream& out, std::ostream& err) const {
    if (!recorder_) return;
    if (!recorder_->error().empty()) {
        err << "vornhelm: the recording stopped early: " << recorder_->error() << "\n";
    } else {
        out << "The session is recorded in " << recorder_->file().string()
            << "; replay it with: vornhelm run " << recorder_->file().string() << "\n";
    }
}

// [SECTION] The program

namespace {

// The player's keys.conf (in the config folder) read into `options`: its bindings when
// it has no mistake, and its path for the help. Returns the problems to show the player.
view::UiOptions withKeyBindings(view::UiOptions options, std::vector<std::string>& problems) {
    const std::filesystem::path keysPath =
        host::configFolder().empty() ? std::filesystem::path() : host::configFolder() / "keys.conf";
    options.keysFile = keysPath.string();
    std::string readError;
    if (auto text = host::readKeysFile(keysPath, readError)) {
        view::LoadedBindings loaded = view::parseBindings(*text, keysPath.filename().string());
        options.bindings = loaded.bindings;
        problems = std::move(loaded.errors);
    }
    if (!readError.empty()) problems.push_back(readError);
    return options;
}

// Those problems in the log and on the screen, with what happens instead.
void tellKeyProblems(const std::vector<std::string>& problems, view::Ui& ui, host::LogFile& log) {
    for (const std::string& e : problems) log.write("KEYS: " + e);
    if (problems.empty()) return;
    std::string text;
    for (const std::string& e : problems) text += e + "\n";
    ui.notices().message("Key bindings", text + "The default keys are used.");
}

}  // namespace

PlaySession::PlaySession(const Game& game, const PlayOptions& options, PlayRecording& recording,
                         FrontEnd frontEnd)
    : recording_(recording),
      frontEnd_(std::move(frontEnd)),
      log_(host::stateFolder() / "vornhelm.log"),
      // A recorded session runs on a clock its recording can say again.
      session_(game, recording.clock(), savePathOf(options)),
      ui_(withKeyBindings(frontEnd_.ui, keyProblems_)) {
    log_.write("PLAY: start" + frontEnd_.startDetail);
    // A long game keeps no log in memory: every line goes to the file as it comes.
    session_.setLogListener([this](const std::string& line) { log_.write(line); });
    session_.setKeepLog(false);
    // A damaged or held save is said first. A recording replaces an earlier one as the session
    // starts, so a front end that cannot start does not start it: the earlier one stays as it was.
    (void)session_.store();
    if (recording_.recorder() && frontEnd_.canStart) frontEnd_.canStart();
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    session_.setSeed(seed);
    // The networks fill every request and show their full-screen ads until the player
    // closes them.
    session_.setAutomaticAds(platform::AutoAds::forPlay());
    recording_.start(session_, options, seed, frontEnd_.name, frontEnd_.width, frontEnd_.height);
    if (recording_.recorder()) log_.write("PLAY: recording to " + recording_.recorder()->file().string());
    tellKeyProblems(keyProblems_, ui_, log_);
    if (!log_.open()) ui_.notices().toast(log_.error());
}

PlaySession::~PlaySession() {
    if (!finished_) host::removeSignalHandlers();
}

void playOn(view::Display& display, PlaySession& play, const PlayHooks& hooks) {
    host::installSignalHandlers();
    PlayLoop loop(play.session(), display, play.ui());
    loop.mission().setStatusStrip(play.frontEnd().statusStrip);
    loop.setRecorder(play.recorder());  // F12 then saves a bug report's checks
    if (hooks.ready) hooks.ready(loop);
    RealTimePacer pacer;
    const auto closed = [&hooks] { return hooks.closed && hooks.closed(); };
    loop.run(pacer, [&closed] { return closed() || host::stopRequested(); });
    if (closed()) play.log().write("PLAY: the " + play.frontEnd().name + " was closed");
}

int PlaySession::finish() {
    finished_ = true;
    host::removeSignalHandlers();
    if (host::stopRequested()) log_.write("PLAY: quit by a signal");
    recording_.end(session_);
    session_.quit();
    recording_.report(std::cout, std::cerr);
    log_.write("PLAY: end");
    // The display is gone: a loss is said on the terminal that started the game.
    if (!session_.saveLoss().empty()) {
        std::fprintf(stderr, "vornhelm: %s\n", session_.saveLoss().c_str());
        return 1;
    }
    return recording_.failed() ? 1 : 0;
}

}  // namespace frontend
