#include "frontend/play.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "engine/save_store.hpp"
#include "kit/arena.hpp"
#include "frontend/terminal/curses_display.hpp"
#include "frontend/terminal/signals.hpp"
#include "frontend/terminal/user_files.hpp"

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

bool PlayLoop::step() {
    engine::Engine& engine = session_.engine();
    const double now = engine.clock().realSeconds();
    // A new run of the application (a new engine may take the old one's address, but its
    // frames count from 0 again): its statics start over, the kit's switch too.
    if (run_ != &engine || engine.time().frameCount < runFrames_) {
        run_ = &engine;
        kit::Arena::setAutonomous(true);
        ads_.attach(&session_.platform(), &engine);
        notices_.attach(&session_.platform());
        saveNotice_ = view::SaveNotice(session_.store().path());
        ui_.resize(display_.width(), display_.height());
        ui_.refresh(engine);
        if (!lockNoticeShown_) {
            lockNoticeShown_ = true;
            const std::string notice = session_.store().lockNotice();
            if (!notice.empty()) ui_.notices().message("One game per save", notice);
        }
    }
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
    const double after = engine.clock().realSeconds();
    runFrames_ = engine.time().frameCount;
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

// [SECTION] The terminal program

namespace {

// The terminal's size before curses takes it, for the recording's header.
std::pair<int, int> terminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return {0, 0};
    return {size.ws_col, size.ws_row};
}

bool noColorAsked(bool flag) {
    // NO_COLOR: present and not empty.
    const char* env = std::getenv("NO_COLOR");
    return flag || (env && *env);
}

}  // namespace

std::vector<std::string> loadKeyBindings(view::UiOptions& options) {
    const std::filesystem::path keysPath =
        terminal::configFolder().empty() ? std::filesystem::path() : terminal::configFolder() / "keys.conf";
    options.keysFile = keysPath.string();
    std::vector<std::string> problems;
    std::string readError;
    if (auto text = terminal::readKeysFile(keysPath, readError)) {
        view::LoadedBindings loaded = view::parseBindings(*text, keysPath.filename().string());
        options.bindings = loaded.bindings;
        problems = std::move(loaded.errors);
    }
    if (!readError.empty()) problems.push_back(readError);
    return problems;
}

void tellKeyProblems(const std::vector<std::string>& problems, view::Ui& ui, terminal::LogFile& log) {
    for (const std::string& e : problems) log.write("KEYS: " + e);
    if (problems.empty()) return;
    std::string text;
    for (const std::string& e : problems) text += e + "\n";
    ui.notices().message("Key bindings", text + "The default keys are used.");
}

int play(const Game& game, const PlayOptions& options) {
    PlayRecording recording(options, savePathOf(options));
    return play(game, options, recording);
}

int play(const Game& game, const PlayOptions& options, PlayRecording& recording) {
    std::setlocale(LC_ALL, "");
    const view::Glyphs glyphs = terminal::localeIsUtf8() ? view::Glyphs::Unicode : view::Glyphs::Ascii;

    terminal::LogFile log(terminal::stateFolder() / "vornhelm.log");
    log.write("PLAY: start");

    view::UiOptions uiOptions;
    uiOptions.glyphs = glyphs;
    uiOptions.cellLayouts = true;
    const std::vector<std::string> keyErrors = loadKeyBindings(uiOptions);

    // The save and the first scene before the terminal is touched: a damaged save or an
    // unknown scene stops here with its message on a normal terminal. A recorded session
    // runs on a clock its recording can say again.
    Session session(game, recording.clock(), savePathOf(options));
    // A long game keeps no log in memory: every line goes to the file as it comes.
    session.setLogListener([&log](const std::string& line) { log.write(line); });
    session.setKeepLog(false);
    // A damaged or held save is said first. A recording replaces an earlier one as the session
    // starts, so without a terminal it does not start: the earlier one stays as it was.
    (void)session.store();
    if (recording.recorder()) terminal::CursesDisplay::requireTerminal();
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    session.setSeed(seed);
    // The networks fill every request and show their full-screen ads until the player
    // closes them.
    session.setAutomaticAds(platform::AutoAds::forPlay());
    const auto [width, height] = terminalSize();
    recording.start(session, options, seed, "terminal", width, height);
    if (recording.recorder()) log.write("PLAY: recording to " + options.recordFile->string());

    view::Ui ui(uiOptions);
    tellKeyProblems(keyErrors, ui, log);
    if (!log.open()) ui.notices().toast(log.error());

    {
        terminal::StderrToLog quiet(log.open() ? log.path() : std::filesystem::path());
        terminal::CursesDisplay display(!noColorAsked(options.noColor));
        terminal::installSignalHandlers();
        PlayLoop loop(session, display, ui);
        loop.mission().setStatusStrip(true);
        loop.setRecorder(recording.recorder());
        RealTimePacer pacer;
        loop.run(pacer, [] { return terminal::stopRequested(); });
        // The display goes first: the terminal is back before the save is written, so an
        // error writing it is read on a normal screen.
    }
    terminal::removeSignalHandlers();
    if (terminal::stopRequested()) log.write("PLAY: quit by a signal");
    recording.end(session);
    session.quit();
    recording.report(std::cout, std::cerr);
    log.write("PLAY: end");
    // The terminal is the player's again: a loss is said where they will read it.
    if (!session.saveLoss().empty()) {
        std::fprintf(stderr, "vornhelm: %s\n", session.saveLoss().c_str());
        return 1;
    }
    return recording.failed() ? 1 : 0;
}

}  // namespace frontend
