// `vornhelm play --record FILE`: the session written down as it goes, as an ordinary
// scenario script that `vornhelm run FILE` plays back to the same state. Any front end
// records the same way; it makes a RecordingClock and a Recorder and calls:
//
//     Session session(game, recordingClock.clock(), save);
//     Recorder recorder(file, recordingClock);
//     recorder.start(session, info);      // instead of session.start(scene)
//     each frame:  recorder.beforeFrame(session); engine.frame(); recorder.afterFrame(session);
//     F12:         recorder.checkpoint(session, "a bug report");
//     at the end:  recorder.end(session); then session.quit()
//
// What it writes: a header comment, `seed`, the save as it was (`store` lines),
// `localtime`, `start`; then in order the frames (`dt` when the frame time changes,
// `frame N` for a run of frames with nothing between them), every input a player made
// (heard at the widgets' entry points, the back key and the kit's controls, so by the
// reference names a script uses, never screen places), every answer of the ad networks
// as it reached the game, local-time changes, the time scale a front end sets while it
// holds a mission, and the kit's autonomy; at a checkpoint and at the end, an `expect`
// line for the scene, every key of the save and, in a mission, the kit's state.
//
// Inputs the game makes itself during a frame are not the player's and are left out.
// Answers the networks give during a frame (their timers run at step 2) are written
// after that frame, so the replay hands them over between the same two frames, and the
// handlers they queue run in the same frame. The file is written through at every frame
// boundary (the run of frames being counted is rewritten in place), so a killed session
// leaves its recording complete to the last frame, and a write that fails (a full disk)
// leaves it ending on its last whole line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input_observer.hpp"
#include "kit/input_observer.hpp"
#include "platform/outcome_observer.hpp"
#include "frontend/record/recording_clock.hpp"
#include "frontend/session.hpp"

namespace record {

using frontend::Session;

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the header says about the session.
struct SessionInfo {
    std::string version;   // "vornhelm 0.1.0"
    std::string frontEnd;  // "terminal", "window"
    int width = 0, height = 0;
    std::uint64_t seed = 1;
    std::optional<std::string> scene;  // the first scene, when not the game's own
};

class Recorder final : public engine::InputObserver,
                       public kit::PlayerInputObserver,
                       public platform::OutcomeObserver {
public:
    // Opens the file, creating it when absent, and locks it while it lives. A RecordError
    // says why it cannot: the file is a folder, a pipe or a device, is held by a running game
    // (its save or its recording), or exists and is not an earlier recording (a save, its
    // -wal, any other file); an empty one is taken. An existing recording is replaced only at
    // start(), so one refused later is left as it was.
    Recorder(const std::filesystem::path& file, RecordingClock& clock);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes the opening (header, seed, save, local time, start), starts the session and
    // listens from then on.
    void start(Session& session, const SessionInfo& info);
    // Around every engine frame of the session.
    void beforeFrame(Session& session);
    void afterFrame(Session& session);
    // Checks of everything as it is now, under a comment saying why.
    void checkpoint(Session& session, const std::string& why);
    // The last checks; nothing more is written. Call before the session quits.
    void end(Session& session);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    // Whether this made the file (it was not there before).
    [[nodiscard]] bool created() const { return created_; }
    // A write that failed (the disk full) or the file deleted under the game stops the
    // recording; this says why (empty: all is well). The file then ends on its last whole line.
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int lines() const { return lines_; }

    // [SECTION] What the observers hear
    void clicked(const engine::Button& button) override;
    void toggled(const engine::Toggle& toggle, bool on) override;
    void slid(const engine::Slider& slider, float value) override;
    void typing(const engine::InputField& field, const std::string& text) override;
    void typed(const engine::InputField& field, const std::string& text) override;
    void pointer(const engine::PointerEvents& events, int kind) override;
    void keyPressed(engine::Key key) override;
    void playerInput(const kit::PlayerCharacter& player, const kit::MissionAction& action) override;
    void outcome(const platform::NetworkOutcome& outcome) override;

private:
    void listen(bool on);
    // A line between frames (an input, an answer); inside a frame, an answer waits for
    // the frame's end and an input is the game's own.
    void input(const std::string& line);
    void emit(const std::string& line);
    void countFrame();
    void commitFrames();
    bool writeAt(std::int64_t offset, const std::string& text);
    void endOnWholeLine(std::int64_t length);
    void noticeDeletion();
    // `VERB REF ...` for a widget's object, or a comment when no reference reaches it.
    void widgetInput(const engine::Component& widget, const std::string& verb, const std::string& rest);
    void writeChecks(Session& session);

    std::filesystem::path file_;
    RecordingClock& clock_;
    int fd_ = -1;
    bool created_ = false;
    std::string error_;
    bool listening_ = false;
    bool ended_ = false;

    std::recursive_mutex mutex_;  // answers may come from a network thread
    Session* session_ = nullptr;
    bool inFrame_ = false;
    std::vector<std::string> frameAnswers_;
    std::int64_t committed_ = 0;  // bytes of the file before the run of frames being counted
    std::int64_t pendingFrames_ = 0;
    int lines_ = 0;
    double frameSeconds_ = RecordingClock::kFrameSeconds;  // the replay's, as the last `dt` left it
    float timeScale_ = 1;
    bool autonomous_ = false;
    std::string scene_;  // the active scene the recording last named
};

// Numbers as a script writes them (no exponent) that read back as exactly the same value.
std::string floatText(float value);
std::string doubleText(double value);

}  // namespace record
