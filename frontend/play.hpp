// `vornhelm play`: the game in real time on a display. PlayLoop is one frame after another
// of the same steps whatever the display: the player's input, the engine's frame, the
// picture. playOn() runs it on the system clock at 60 frames a second against a front end's
// display (the terminal's program, terminal/terminal_play.hpp; the window's,
// window/window_play.hpp); tests run it against the null display on a virtual clock.
//
// The order inside a frame, and why:
//   1. the display's events go to the Ui, which acts on the widgets at once, as the
//      runner's steps do between frames (so a script and a player do the same thing);
//   2. the mission view gets its keys (before the frame that moves the player);
//   3. the engine's frame;
//   4. the frame's presentation facts (kit/presentation.hpp) go to the Ui, a run or a scene
//      that began is told to the display, the toasts and shared texts of the frame join the
//      Ui's notices, the Ui reads the scene the frame left, and the display paints the Ui
//      (Display::present), whatever kind of display it is.
// The loop hands the Ui what `vornhelm play` shows besides the scene: the kit's world in a
// mission (view::KitMission), the networks' full-screen ads (view::PlatformAdScreens) and
// the phone's toasts and share sheet (view::PlatformNotices). The kit acts on its own in
// play (kit::Arena::setAutonomous, switched on for every new run of the application),
// where scripts keep it still.
// With a recorder (frontend/record/recorder.hpp, `play --record FILE`), every frame is
// written down around the engine's frame, and F12 writes a bug report's checks into it.
// The loop stops when the game asks to quit or when shouldStop() says so (a quit signal);
// the caller then quits the session in order, which writes the save. Log lines go where
// the session's log listener sends them: in play, a file, never the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "frontend/game.hpp"
#include "frontend/host/user_files.hpp"
#include "frontend/record/recorder.hpp"
#include "frontend/session.hpp"
#include "frontend/view/display.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/platform_ads.hpp"
#include "frontend/view/platform_notices.hpp"
#include "frontend/view/save_notice.hpp"
#include "frontend/view/ui.hpp"

namespace frontend {

struct PlayOptions {
    std::filesystem::path savePath;  // empty: engine::defaultSavePath()
    std::optional<std::uint64_t> seed;
    bool noColor = false;
    std::optional<std::string> scene;
    // Record the session as a scenario script into this file (frontend/record/).
    std::optional<std::filesystem::path> recordFile;
    std::string version;  // for the recording's header
};

// Waits until the next frame is due.
class FramePacer {
public:
    virtual ~FramePacer() = default;
    virtual void wait() = 0;
};

// Sleeps to the next 60th of a second. A frame that overran starts the count afresh rather
// than rushing frames to catch up.
class RealTimePacer final : public FramePacer {
public:
    static constexpr double kFramesPerSecond = 60;
    void wait() override;

private:
    double next_ = -1;
};

// Moves a virtual clock by one frame: the same loop, as fast as the machine goes.
class VirtualPacer final : public FramePacer {
public:
    explicit VirtualPacer(engine::VirtualClock& clock, double seconds = 1.0 / 60)
        : clock_(clock), step_(seconds) {}
    void wait() override { clock_.advance(step_); }

private:
    engine::VirtualClock& clock_;
    double step_;
};

class PlayLoop {
public:
    // The session must be running. The Ui gets the loop's mission view and ad screens.
    PlayLoop(Session& session, view::Display& display, view::Ui& ui);
    ~PlayLoop();
    PlayLoop(const PlayLoop&) = delete;
    PlayLoop& operator=(const PlayLoop&) = delete;

    // One frame. False once the game has asked to quit.
    bool step();
    // Frames until the game quits or shouldStop() is true; returns the frames run.
    std::int64_t run(FramePacer& pacer, const std::function<bool()>& shouldStop);

    [[nodiscard]] const view::KitMission& mission() const { return mission_; }
    // A display that paints the battlefield its own way still has the mission view place its
    // camera (KitMission::draw), so the mouse means the same ground to both.
    [[nodiscard]] view::KitMission& mission() { return mission_; }
    // Records every frame; F12 then writes the checks of a bug report into the recording.
    void setRecorder(record::Recorder* recorder) { recorder_ = recorder; }
    static constexpr view::KeyCode kBugReportKey = view::KeyCode::F12;

private:
    // A run or a scene that began since the last look, told to the loop's parts and the display.
    void tellBeginnings(engine::Engine& engine);

    Session& session_;
    view::Display& display_;
    view::Ui& ui_;
    view::KitMission mission_;
    view::PlatformAdScreens ads_;
    view::PlatformNotices notices_;
    view::SaveNotice saveNotice_;
    std::vector<view::InputEvent> events_;
    BeginWatch begun_;
    kit::FactFeed facts_;  // the one reader of the facts in play
    record::Recorder* recorder_ = nullptr;
    bool lockNoticeShown_ = false;  // a save on a network file system is said once, at the start
};

// `--record FILE` for any front end's play: made before the save is touched, so a
// recording that would overwrite the save or cannot be written stops play with a
// record::RecordError and the save as it was. Without a file it records nothing and the
// session runs on the system's clock. `vornhelm play` makes it before it picks a front
// end, so a refused recording is said before any window opens.
class PlayRecording {
public:
    PlayRecording(const PlayOptions& options, const std::filesystem::path& savePath);
    // A recording that never started (no front end could play) leaves no empty file behind,
    // and an earlier recording in its place as it was.
    ~PlayRecording();
    PlayRecording(const PlayRecording&) = delete;
    PlayRecording& operator=(const PlayRecording&) = delete;

    // The clock the session runs on: the recording's, which a replay can say again.
    [[nodiscard]] engine::Clock& clock();
    // Null when not recording.
    [[nodiscard]] record::Recorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
    // Starts the session: through the recorder, with the header's front end and size.
    void start(Session& session, const PlayOptions& options, std::uint64_t seed, const std::string& frontEnd,
               int width, int height);
    // The last checks; call before the session quits.
    void end(Session& session);
    // After the quit: where the recording is and how to replay it, or why it stopped.
    void report(std::ostream& out, std::ostream& err) const;
    // The recording stopped before the end (a full disk, the file deleted): play exits 1.
    [[nodiscard]] bool failed() const;

private:
    engine::SystemClock system_;
    std::optional<record::RecordingClock> recordingClock_;
    std::optional<record::Recorder> recorder_;
    bool started_ = false;
};

// The save `play` uses: the one named, else the player's own.
std::filesystem::path savePathOf(const PlayOptions& options);

// [SECTION] The program

// What a front end tells `vornhelm play` of itself besides its display.
struct FrontEnd {
    std::string name;           // "terminal", "window": for the recording's header and the log
    std::string startDetail;    // after "PLAY: start" in the log
    int width = 0, height = 0;  // its size before its display opens, for the recording's header
    view::UiOptions ui;         // how the model is set for it; the keys come from keys.conf
    bool statusStrip = false;   // the mission's status strip over the world (a terminal's)
    // Throws when the front end will not be able to start (a terminal's needs one), before
    // a recording is started.
    std::function<void()> canStart;
};

// `vornhelm play` around a front end's display, the same steps for every one:
//   PlaySession play(game, options, recording, frontEnd);  // the save and the first scene
//   { SomeDisplay display(...); playOn(display, play); }   // the display goes first
//   return play.finish();                                  // the save written: exit status
// The save and the first scene come before the display is opened: a damaged save
// (engine::SaveError) or an unknown scene stops there, its message on a normal terminal.
// The log goes to the player's log file (host/user_files.hpp), never the screen.
class PlaySession {
public:
    PlaySession(const Game& game, const PlayOptions& options, PlayRecording& recording, FrontEnd frontEnd);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    [[nodiscard]] Session& session() { return session_; }
    [[nodiscard]] view::Ui& ui() { return ui_; }
    [[nodiscard]] host::LogFile& log() { return log_; }
    [[nodiscard]] const FrontEnd& frontEnd() const { return frontEnd_; }
    [[nodiscard]] record::Recorder* recorder() { return recording_.recorder(); }

    // Once the display is gone: the last checks recorded, the save written, where the
    // recording is said. The exit status: 1 when the save lost something.
    int finish();

private:
    PlayRecording& recording_;
    FrontEnd frontEnd_;
    host::LogFile log_;
    std::vector<std::string> keyProblems_;
    Session session_;
    view::Ui ui_;
    bool finished_ = false;
};

struct PlayHooks {
    // The loop is made, before its first frame (a display that reads the mission view).
    std::function<void(PlayLoop&)> ready;
    // True once the player closed the display (a window): the loop stops, as on a signal.
    std::function<bool()> closed;
};

// The play loop on `display`, at 60 frames a second, until the game quits, a quit signal
// comes or hooks.closed() says so. The signal handlers stay until play.finish(), so a
// signal while the display is closing is still an orderly quit.
void playOn(view::Display& display, PlaySession& play, const PlayHooks& hooks = {});

}  // namespace frontend
