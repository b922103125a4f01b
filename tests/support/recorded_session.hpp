// What the tests of every front end share about a game played as `vornhelm play` plays it:
// the game, a folder of its own that goes with the test, a session set up as play sets it
// up (the seed, the networks answering by themselves), and a session recorded as
// `play --record FILE` records it, with its recording replayed by the runner on a fresh
// save, as `vornhelm run` replays it.
//
// The recording clock follows the test's virtual clock on a beat of kFrameSeconds, so a
// recorded session is the same on every run.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/clock.hpp"
#include "scenes/install.hpp"
#include "frontend/game.hpp"
#include "frontend/record/recorder.hpp"
#include "frontend/record/recording_clock.hpp"
#include "frontend/runner/runner.hpp"
#include "frontend/script/parser.hpp"
#include "frontend/session.hpp"

namespace testsupport {

inline frontend::Game vornhelm() {
    return frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install};
}

// A new folder under the system's temporary one, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the test");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The session as play makes it, on `clock` and the save `save`, not started yet.
inline void makePlaySession(std::optional<frontend::Session>& session, engine::Clock& clock,
                            const std::filesystem::path& save, std::uint64_t seed) {
    session.emplace(vornhelm(), clock, save);
    session->setSeed(seed);
    session->setAutomaticAds(platform::AutoAds::forPlay());
}

// One recorded session and its replays, in `folder`.
class RecordedSession {
public:
    static constexpr double kFrameSeconds = 1.0 / 30;

    RecordedSession(engine::VirtualClock& source, std::filesystem::path folder)
        : source_(source), folder_(std::move(folder)) {}

    // The session started through the recorder on a fresh save, as `play --record` starts
    // it in `frontEnd` of width x height.
    void start(std::optional<frontend::Session>& session, std::uint64_t seed, const std::string& frontEnd,
               int width, int height) {
        clock_.emplace(source_, kFrameSeconds);
        makePlaySession(session, clock_->clock(), folder_ / "save.sqlite3", seed);
        recorder_.emplace(file(), *clock_);
        recorder_->start(*session, {"vornhelm test", frontEnd, width, height, seed, std::nullopt});
    }
    [[nodiscard]] record::Recorder& recorder() { return *recorder_; }
    // The session ends as play ends it: the last checks, then the orderly quit. The play
    // loop must be gone.
    void end(frontend::Session& session) {
        recorder_->end(session);
        ASSERT_EQ(recorder_->error(), "");
        session.quit();
    }
    // Before the session goes.
    void reset() { recorder_.reset(); }

    [[nodiscard]] std::filesystem::path file() const { return folder_ / "session.scn"; }
    [[nodiscard]] std::string recording() const {
        std::ifstream in(file());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // `vornhelm run` of a recording (or of another text) on a fresh save: its exit status;
    // its errors in `errors`, its passed checks in passed().
    int replay(const std::string& text, std::string& errors) {
        auto parsed = script::parseScript(text, "session.scn");
        if (auto* e = std::get_if<script::ParseError>(&parsed)) {
            errors = e->toString();
            return 2;
        }
        std::ostringstream out, err;
        frontend::Runner runner(
            vornhelm(), {folder_ / ("replay" + std::to_string(replays_++) + ".sqlite3"), false}, out, err);
        const int status = runner.run(std::get<script::Script>(parsed));
        errors = err.str();
        passed_ = runner.passed();
        return status;
    }
    [[nodiscard]] std::int64_t passed() const { return passed_; }

    // The recording with its last check of the gems balance expecting `gems` instead: a
    // replay of it must fail at that line (`line`, counted from 1), saying so.
    [[nodiscard]] static std::string withOtherGems(const std::string& text, const std::string& gems,
                                                   int& line) {
        const std::string key = "\nexpect store gems = ";
        const std::size_t at = text.rfind(key);
        line = 0;
        if (at == std::string::npos) return text;
        const std::size_t lineEnd = text.find('\n', at + 1);
        line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n')) + 1;
        return text.substr(0, at) + key + gems + text.substr(lineEnd);
    }

private:
    engine::VirtualClock& source_;
    std::filesystem::path folder_;
    std::optional<record::RecordingClock> clock_;
    std::optional<record::Recorder> recorder_;
    int replays_ = 0;
    std::int64_t passed_ = 0;
};

}  // namespace testsupport
