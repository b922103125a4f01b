#include "frontend/record/recorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/widgets.hpp"
#include "kit/arena.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/player_character.hpp"
#include "frontend/record/reference_name.hpp"

namespace record {

// [SECTION] Numbers

namespace {

template <class T>
std::string fixedText(T value) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string floatText(float value) {
    if (!std::isfinite(value)) return "0";
    // The script reads a number as a double and narrows it; the shortest float text
    // nearly always survives that, and where it would not, the double's text does.
    std::string text = fixedText(value);
    if (static_cast<float>(std::strtod(text.c_str(), nullptr)) == value) return text;
    return fixedText(static_cast<double>(value));
}

std::string doubleText(double value) { return std::isfinite(value) ? fixedText(value) : "0"; }

// [SECTION] The file

Recorder::Recorder(const std::filesystem::path& file, RecordingClock& clock) : file_(file), clock_(clock) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw RecordError("cannot write the recording " + file.string() + ": " + std::strerror(errno) +
                          " (pick a file in a folder you can write to)");
    }
}

Recorder::~Recorder() {
    listen(false);
    if (fd_ >= 0) ::close(fd_);
}

void Recorder::listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    engine::setInputObserver(on ? this : nullptr);
    kit::setPlayerInputObserver(on ? this : nullptr);
    platform::setOutcomeObserver(on ? this : nullptr);
}

void Recorder::writeAt(std::int64_t offset, const std::string& text) {
    if (!error_.empty()) return;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = "writing " + file_.string() + " failed: " + std::strerror(n < 0 ? errno : ENOSPC);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

namespace {

std::string frameLine(std::int64_t frames) {
    return frames == 1 ? std::string("frame\n") : "frame " + std::to_string(frames) + "\n";
}

}  // namespace

// The run of frames is the file's last line; a longer run is never a shorter line, so
// writing it again over itself leaves no trace of the old count.
void Recorder::countFrame() {
    ++pendingFrames_;
    writeAt(committed_, frameLine(pendingFrames_));
}

void Recorder::commitFrames() {
    if (pendingFrames_ == 0) return;
    committed_ += static_cast<std::int64_t>(frameLine(pendingFrames_).size());
    pendingFrames_ = 0;
    ++lines_;
}

void Recorder::emit(const std::string& line) {
    if (ended_) return;
    commitFrames();
    const std::string text = line + "\n";
    writeAt(committed_, text);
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
    session_ = &session;
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
    emit("# A session of " + info.version + " recorded on " + date);
    emit("# front end: " + info.frontEnd + ", " + std::to_string(info.width) + " x " +
         std::to_string(info.height) + ", seed " + std::to_string(info.seed));
    emit("# replay: vornhelm run " + file_.filename().string());
    emit("seed " + std::to_string(info.seed));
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
    if (engine.time().timeScale != timeScale_) {
        timeScale_ = engine.time().timeScale;
        emit("timescale " + floatText(timeScale_));
    }
    if (kit::Arena::autonomous() != autonomous_) {
        autonomous_ = kit::Arena::autonomous();
        emit(std::string("set Arena.autonomous ") + (autonomous_ ? "true" : "false"));
    }
    const double seconds = clock_.nextFrame();
    if (seconds != frameSeconds_) {
        frameSeconds_ = seconds;
        emit("dt " + doubleText(seconds));
    }
    clock_.clock().advance(seconds);
    inFrame_ = true;
}

void Recorder::afterFrame(Session& session) {
    const std::lock_guard lock(mutex_);
    inFrame_ = false;
    if (ended_) return;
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
    emit("# " + why);
    writeChecks(session);
}

void Recorder::end(Session& session) {
    const std::lock_guard lock(mutex_);
    if (ended_) return;
    listen(false);
    if (session.running()) {
        emit("# the end of the session");
        writeChecks(session);
    }
    commitFrames();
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
        emit("# " + verb + " on " + record::quoted(widget.object().name) + ", which no reference reaches");
        return;
    }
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
    widgetInput(events, "pointer", std::string(" ") + kKinds[std::clamp(kind, 0, 3)]);
}

void Recorder::keyPressed(engine::Key key) {
    if (key == engine::Key::Back) input("key back");
}

// As the script command that does the same, so a replay takes the same action.
void Recorder::playerInput(const kit::PlayerCharacter&, const kit::MissionAction& action) {
    using Kind = kit::MissionAction::Kind;
    switch (action.kind) {
        case Kind::Move:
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
    if (!listening_ || ended_) return;
    if (inFrame_) {
        frameAnswers_.push_back(line);
        return;
    }
    emit(line);
}

}  // namespace record
