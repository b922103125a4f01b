/*
 * Turns a running session into script text on disk, one line at a time. The constructor claims the
 * file, start() empties it, writes the opening and hooks up three observers, and beforeFrame() and
 * afterFrame() then bracket each engine frame. Clicks, kit actions and network answers arrive
 * through the observers and meet in emit(), which appends at committed_, while countFrame() keeps
 * rewriting the run of frames that sits just past that offset. Session calls and observer
 * callbacks take mutex_; the writing helpers rely on their caller holding it. The first error kept
 * in error_ stops all further lines.
 */
#include "frontend/record/recorder.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/save_store.hpp"
#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/player_character.hpp"
#include "frontend/record/reference_name.hpp"

namespace record {

// [SECTION] Numbers

namespace {

// Shortest digits that read back as the same T, without an exponent. The buffer is ample: the
// largest double needs 309 digits, and the smallest ones a little over 320 characters.
template <class T>
std::string fixedText(T value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    // Negative zero compares equal to zero, so dropping the sign still passes the round-trip test
    // in floatText().
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string floatText(float value) {
    // Infinity and NaN have no digits to write, so they become 0.
    if (!std::isfinite(value)) return "0";
    // The script reads a number as a double and narrows it; the shortest float text
    // nearly always survives that, and where it would not, the double's text does.
    std::string text = fixedText(value);
    // Repeats the script's own reading, text to double to float. The fallback widens the float,
    // which is exact, so its text is longer but certain: 0.1f would become 0.10000000149011612
    // instead of 0.1.
    if (static_cast<float>(std::strtod(text.c_str(), nullptr)) == value) return text;
    return fixedText(static_cast<double>(value));
}

std::string doubleText(double value) { return std::isfinite(value) ? fixedText(value) : "0"; }

// [SECTION] The file

namespace {

// start() writes this and notARecording() looks for it, so changing it makes earlier recordings
// count as foreign files that are refused.
constexpr std::string_view kHeader = "# A session of ";

// Why an existing file must not become a recording, from its first bytes; empty when it is
// a recording (its header says so) or empty.
std::string notARecording(int fd) {
    // The header up to " recorded on " has to fit in these bytes, or a recording is not
    // recognised. With the version "vornhelm 0.1.0" that takes 15 + 14 + 13 = 42 bytes.
    char head[128];
    ssize_t n;
    do {
        n = ::pread(fd, head, sizeof head, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return {};
    const std::string_view bytes(head, static_cast<std::size_t>(n));
    if (const std::string kind = engine::saveFileKind(bytes); !kind.empty()) return "is " + kind;
    // With no newline in the bytes read, find() gives npos and the whole chunk counts as the first
    // line.
    const std::string_view first = bytes.substr(0, bytes.find('\n'));
    if (first.starts_with(kHeader) && first.find(" recorded on ") != std::string_view::npos) return {};
    return "is not a recording (its first line is not \"" + std::string(kHeader) + "...\")";
}

}  // namespace

Recorder::Recorder(const std::filesystem::path& file, RecordingClock& clock) : file_(file), clock_(clock) {
    // A constructor that throws gets no destructor call, so the descriptor is closed here. The
    // file is unlinked only if this object made it; a file that was already there stays.
    const auto refuse = [&](const std::string& why) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (created_) ::unlink(file.c_str());
        throw RecordError("cannot record into " + file.string() + ": it " + why);
    };
    struct stat info {};
    // Looked at before opening, so a pipe or device is not opened at all and a folder gets its own
    // message. A failed stat, as for an absent file, goes on to the open below.
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        refuse(S_ISDIR(info.st_mode) ? "is a folder; name a file"
                                     : "is not a regular file (a pipe or a device?); name an ordinary file");
    // O_EXCL makes success mean that this very call created the file, which is what created_
    // promises and what refuse() relies on before unlinking. Neither open truncates, so the old
    // content lasts until start().
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        throw RecordError("cannot write the recording " + file.string() + ": " + std::strerror(errno) +
                          " (pick a file in a folder you can write to)");
    }
    // The path may have come to name something else since the stat above; this checks the object
    // that was really opened.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
        refuse("is not a regular file (a pipe or a device?); name an ordinary file");
    // Another game's save, or its recording, is locked by that game; this recording is
    // locked the same way while it is written.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        refuse("is held by a running Vornhelm; record into another file");
    if (!created_) {
        const std::string why = notARecording(fd_);
        if (!why.empty())
            refuse(why + "; only an earlier recording is replaced, so record into another file");
    }
}

// The observer slots hold this object's address, so they are emptied before it goes away. Closing
// the descriptor also gives up the lock.
Recorder::~Recorder() {
    listen(false);
    if (fd_ >= 0) ::close(fd_);
}

void Recorder::listen(bool on) {
    // A recorder that never listened must not clear the slots, which may belong to another
    // observer.
    if (on == listening_) return;
    listening_ = on;
    engine::setInputObserver(on ? this : nullptr);
    kit::setPlayerInputObserver(on ? this : nullptr);
    platform::setOutcomeObserver(on ? this : nullptr);
}

bool Recorder::writeAt(std::int64_t offset, const std::string& text) {
    // Errors stick: after the first one nothing more is written, so no later line can follow a
    // gap.
    if (!error_.empty()) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes no bytes sets no errno, so it is reported as a full disk.
            error_ = "writing " + file_.string() + " failed: " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// After a failed write: the file ends on its last whole line, so a replay plays what was written.
void Recorder::endOnWholeLine(std::int64_t length) {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) error_ += " (and the last line may be cut short)";
}

// An unlinked file still accepts writes through an open descriptor, so the writes alone would
// never show the loss. A link count of zero does; a mere rename leaves the count as it was.
void Recorder::noticeDeletion() {
    struct stat info {};
    if (error_.empty() && ::fstat(fd_, &info) == 0 && info.st_nlink == 0)
        error_ = "the recording " + file_.string() + " was deleted while the game ran";
}

namespace {

std::string frameLine(std::int64_t frames) {
    return frames == 1 ? std::string("frame\n") : "frame " + std::to_string(frames) + "\n";
}

}  // namespace

// The run of frames is the file's last line; a longer run is never a shorter line, so
// writing it again over itself leaves no trace of the old count.
void Recorder::countFrame() {
    if (!error_.empty()) return;
    // The line is rewritten at the same offset each time: with committed_ at 200, the second frame
    // puts "frame 2\n" over "frame\n" at 200, and committed_ stays 200 until another line follows.
    ++pendingFrames_;
    if (writeAt(committed_, frameLine(pendingFrames_))) return;
    // The old count goes back over the bytes it held, which take no new room on the disk.
    --pendingFrames_;
    std::int64_t end = committed_;
    if (pendingFrames_ > 0) {
        const std::string before = frameLine(pendingFrames_);
        // Calls pwrite directly because error_ is already set and writeAt() would refuse. Going
        // from 9 to 10 frames, the 8 bytes of "frame 9\n" are restored and the file is cut at
        // committed_ + 8.
        if (::pwrite(fd_, before.data(), before.size(), static_cast<off_t>(committed_)) ==
            static_cast<ssize_t>(before.size()))
            end += static_cast<std::int64_t>(before.size());
    }
    endOnWholeLine(end);
}

// Writes nothing, since the run is already in the file; it only moves committed_ past it. The size
// comes from frameLine(), which must therefore give the same text that countFrame() wrote.
void Recorder::commitFrames() {
    if (pendingFrames_ == 0) return;
    committed_ += static_cast<std::int64_t>(frameLine(pendingFrames_).size());
    pendingFrames_ = 0;
    ++lines_;
}

void Recorder::emit(const std::string& line) {
    if (ended_) return;
    // Without this the new line would overwrite the run of frames. With committed_ at 200 and
    // three frames pending, "frame 3\n" moves it to 208 and the new line starts there.
    commitFrames();
    const std::string text = line + "\n";
    if (!error_.empty()) return;
    if (!writeAt(committed_, text)) {
        endOnWholeLine(committed_);
        return;
    }
    committed_ += static_cast<std::int64_t>(text.size());
    ++lines_;
}

void Recorder::input(const std::string& line) {
    const std::lock_guard lock(mutex_);
    if (!listening_ || inFrame_) return;
    emit(line);
}

// [SECTION] The session

void Recorder::start(Session& session, const SessionInfo& info) {
    const std::lock_guard lock(mutex_);
    // Kept for widgetInput(), whose callers have no session to pass; the session has to outlive
    // the listening.
    session_ = &session;
    // An earlier recording is replaced only now that the session starts.
    if (::ftruncate(fd_, 0) != 0) error_ = "emptying " + file_.string() + " failed: " + std::strerror(errno);
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
    // This has to be the first line, in this form, for notARecording() to accept the file next
    // time.
    emit(std::string(kHeader) + info.version + " recorded on " + date);
    emit("# front end: " + info.frontEnd + ", " + std::to_string(info.width) + " x " +
         std::to_string(info.height) + ", seed " + std::to_string(info.seed));
    emit("# replay: vornhelm run " + file_.filename().string());
    emit("seed " + std::to_string(info.seed));
    // Read before session.start(), while the game has not yet had a chance to change the save.
    const auto entries = session.store().entries();
    if (!entries.empty()) emit("# the save as the session found it");
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            emit("store int " + word(key) + " " + std::to_string(*i));
        } else {
            emit("store string " + word(key) + " " + record::quoted(std::get<std::string>(value)));
        }
    }
    emit("localtime " + record::quoted(engine::formatLocalDateTime(clock_.start())));
    emit(info.scene ? "start " + word(*info.scene) : std::string("start"));
    session.start(info.scene);
    // Starting values are taken after the start, so whatever the start itself set is not written
    // as a change. Listening begins last for the same reason: the `start` line already stands for
    // what happens during it.
    timeScale_ = session.engine().time().timeScale;
    autonomous_ = kit::Arena::autonomous();
    scene_ = session.engine().activeSceneName();
    listen(true);
}

void Recorder::beforeFrame(Session& session) {
    const std::lock_guard lock(mutex_);
    if (ended_) return;
    engine::Engine& engine = session.engine();
    if (const auto jump = clock_.localJump())
        emit("localtime " + record::quoted(engine::formatLocalDateTime(*jump)));
    // afterFrame() reads the scale again, so a difference here was made between frames. A change
    // the game made inside a frame is left out, as the replayed frame makes it again.
    if (engine.time().timeScale != timeScale_) {
        timeScale_ = engine.time().timeScale;
        emit("timescale " + floatText(timeScale_));
    }
    // Unlike the time scale, this is not read again after a frame, so a change made during a frame
    // is written too, ahead of the next one.
    if (kit::Arena::autonomous() != autonomous_) {
        autonomous_ = kit::Arena::autonomous();
        emit(std::string("set Arena.autonomous ") + (autonomous_ ? "true" : "false"));
    }
    const double seconds = clock_.nextFrame();
    // frameSeconds_ begins at the clock's standard frame time, so a session that keeps to it has
    // no `dt` line at all.
    if (seconds != frameSeconds_) {
        frameSeconds_ = seconds;
        emit("dt " + doubleText(seconds));
    }
    // The session's clock moves by the same value the script holds, which keeps the replay's time
    // in step.
    clock_.clock().advance(seconds);
    inFrame_ = true;
}

void Recorder::afterFrame(Session& session) {
    const std::lock_guard lock(mutex_);
    inFrame_ = false;
    if (ended_) return;
    // Comes before the count, so a deleted file stops the recording at once.
    noticeDeletion();
    // The frame is counted before the lines below are emitted; otherwise the answers it received
    // would stand ahead of it in the script.
    countFrame();
    // A new scene gets a comment, so a reader finds their way through a long session.
    if (session.running() && session.engine().activeSceneName() != scene_) {
        scene_ = session.engine().activeSceneName();
        emit("# the scene " + scene_);
    }
    for (const std::string& line : frameAnswers_) emit(line);
    frameAnswers_.clear();
    if (session.running()) timeScale_ = session.engine().time().timeScale;
}

namespace {

// The kit's player in the running scene, found as the runner finds it.
kit::PlayerCharacter* playerOf(engine::Engine& engine) {
    // An active player wins wherever it stands in the list; the first inactive one is only a
    // fallback, and null means the scene has none. Objects about to be destroyed are passed over.
    kit::PlayerCharacter* inactive = nullptr;
    for (engine::Behaviour* b : engine.behaviours()) {
        auto* p = dynamic_cast<kit::PlayerCharacter*>(b);
        if (!p || p->object().destroyPending()) continue;
        if (p->object().activeInHierarchy()) return p;
        if (!inactive) inactive = p;
    }
    return inactive;
}

}  // namespace

void Recorder::writeChecks(Session& session) {
    engine::Engine& engine = session.engine();
    if (engine.app().quitRequested()) emit("expect quit");
    emit("expect scene " + quotedPattern(engine.activeSceneName()));
    for (const auto& [key, value] : session.store().entries()) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            emit("expect store " + word(key) + " = " + std::to_string(*i));
        } else {
            emit("expect store " + word(key) + " = " + quotedPattern(std::get<std::string>(value)));
        }
    }
    if (const kit::PlayerCharacter* p = playerOf(engine)) {
        emit("expect kit hp = " + floatText(p->hp));
        // Either the unarmed flag or the lack of a drawn weapon gives "unarmed"; otherwise the
        // weapon's index is written.
        emit(std::string("expect kit weapon = ") +
             (p->unarmed || !p->drawnWeapon() ? std::string("unarmed") : std::to_string(p->currentWeapon)));
        std::int64_t live = 0;
        for (engine::Behaviour* b : engine.behaviours()) {
            auto* s = dynamic_cast<kit::EnemySoldier*>(b);
            if (s && s->object().activeInHierarchy() && !s->object().destroyPending() && !s->dead) ++live;
        }
        emit("expect kit soldiers = " + std::to_string(live));
    }
}

void Recorder::checkpoint(Session& session, const std::string& why) {
    const std::lock_guard lock(mutex_);
    if (ended_ || !session.running()) return;
    noticeDeletion();
    // The reason must be a single line, since text after a newline would be read as a script line
    // of its own.
    emit("# " + why);
    writeChecks(session);
}

void Recorder::end(Session& session) {
    const std::lock_guard lock(mutex_);
    if (ended_) return;
    listen(false);
    noticeDeletion();
    if (session.running()) {
        emit("# the end of the session");
        writeChecks(session);
    }
    // Needed when the session is no longer running: no check was emitted then, so the last run of
    // frames is still pending. After checks this does nothing.
    commitFrames();
    // Set only after the last lines, because emit() drops everything once it is true.
    ended_ = true;
    if (fd_ >= 0 && ::fsync(fd_) != 0 && error_.empty()) error_ = "writing " + file_.string() + " failed";
}

// [SECTION] Inputs

void Recorder::widgetInput(const engine::Component& widget, const std::string& verb,
                           const std::string& rest) {
    const std::lock_guard lock(mutex_);
    if (!listening_ || inFrame_ || !session_ || !session_->running()) return;
    const auto ref = referenceTo(session_->engine(), widget.object());
    if (!ref) {
        // Written as a comment, so the script stays playable and a reader can see which input the
        // replay lacks.
        emit("# " + verb + " on " + record::quoted(widget.object().name) + ", which no reference reaches");
        return;
    }
    // The callers put the leading space into rest, so a click, which has none, ends right after
    // the reference.
    emit(verb + " " + *ref + rest);
}

void Recorder::clicked(const engine::Button& button) { widgetInput(button, "click", ""); }

void Recorder::toggled(const engine::Toggle& toggle, bool on) {
    widgetInput(toggle, "toggle", on ? " true" : " false");
}

void Recorder::slid(const engine::Slider& slider, float value) {
    widgetInput(slider, "slide", " " + floatText(value));
}

void Recorder::typing(const engine::InputField& field, const std::string& text) {
    widgetInput(field, "typing", " " + record::quoted(text));
}

void Recorder::typed(const engine::InputField& field, const std::string& text) {
    widgetInput(field, "type", " " + record::quoted(text));
}

void Recorder::pointer(const engine::PointerEvents& events, int kind) {
    static constexpr const char* kKinds[] = {"down", "up", "enter", "exit"};
    // The clamp keeps the index inside the table: -1 reads as "down" and 7 as "exit".
    widgetInput(events, "pointer", std::string(" ") + kKinds[std::clamp(kind, 0, 3)]);
}

void Recorder::keyPressed(engine::Key key) {
    if (key == engine::Key::Back) input("key back");
}

// As the script command that does the same, so a replay takes the same action.
void Recorder::playerInput(const kit::PlayerCharacter&, const kit::MissionAction& action) {
    using Kind = kit::MissionAction::Kind;
    // With no default case, a compiler that warns about unhandled enumerators points out a kind
    // added later.
    switch (action.kind) {
        case Kind::Move:
            // Only x and z are written for a move; aiming below needs the height as well.
            input("kit move " + floatText(action.point.x) + " " + floatText(action.point.z));
            return;
        case Kind::AimAt:
            input("kit aimat " + floatText(action.point.x) + " " + floatText(action.point.y) + " " +
                  floatText(action.point.z));
            return;
        case Kind::Trigger:
            input(std::string("kit trigger ") + (action.on ? "true" : "false"));
            return;
        case Kind::Fire:
            input("kit pull");
            return;
        case Kind::Reload:
            input("kit reload");
            return;
        case Kind::Grenade:
            input("kit grenade");
            return;
        case Kind::Vehicle:
            input(action.on ? "kit vehicle enter" : "kit vehicle exit");
            return;
        case Kind::Weapon:
            input("kit draw " + std::to_string(action.index));
            return;
        case Kind::HealthKit:
        case Kind::Pause:
        case Kind::Run:
        case Kind::Aim:
            // Heard as the clicks and toggles on the scene's controls they work.
            return;
    }
}

// [SECTION] The networks' answers

void Recorder::outcome(const platform::NetworkOutcome& o) {
    std::string line;
    if (o.network == platform::NetworkOutcome::Network::Primary) {
        line = o.subject.empty() && o.event == "init" ? std::string("ad primary init")
                                                      : "ad primary " + word(o.subject) + " " + o.event;
    } else {
        line = "ad secondary " + word(o.subject) + " " + o.event;
    }
    for (const std::string& d : o.details) line += " " + word(d);
    const std::lock_guard lock(mutex_);
    // Tested under the lock, since a network thread may already be in this call when end() stops
    // the listening.
    if (!listening_ || ended_) return;
    if (inFrame_) {
        // Emitting now would put the answer before the current frame, which is counted only in
        // afterFrame(); that call writes these out in the order they came.
        frameAnswers_.push_back(line);
        return;
    }
    emit(line);
}

}  // namespace record
