// The scenario runner: plays a parsed script against the game, headless, on a virtual
// clock, and counts its checks. Exit statuses: 0 every check held, 1 a check failed
// (the run goes on to the end), 2 the script is malformed or a reference names
// nothing (the run stops at that line).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "frontend/game.hpp"
#include "frontend/runner/picture.hpp"
#include "frontend/script/script.hpp"
#include "frontend/session.hpp"

namespace frontend {

struct RunOptions {
    std::filesystem::path savePath;
    bool json = false;  // dump as one JSON object per line
    // The save is the caller's scratch file, deleted after the run: written without syncs
    // (engine::SaveDurability::Scratch).
    bool scratchSave = false;
    // Where `snapshot FILE` writes; empty: the script's folder.
    std::filesystem::path picturesFolder{};
};

// What the handlers of one kind of step may use of the runner.
class StepContext {
public:
    virtual ~StepContext() = default;
    [[nodiscard]] virtual Session& session() = 0;
    // The running engine; a ScriptError when the application is not running.
    [[nodiscard]] virtual engine::Engine& engine() = 0;
    virtual void check(bool held, const std::string& expected, const std::string& got) = 0;
    virtual void frames(std::int64_t count) = 0;
    // The terminal picture that `expect screen` and `.txt` snapshots read.
    [[nodiscard]] virtual TerminalPicture& picture() = 0;
    // The folder `snapshot FILE` writes in (see picture_file.hpp).
    [[nodiscard]] virtual std::filesystem::path picturesFolder() const = 0;
};

class Runner final : private StepContext {
public:
    Runner(Game game, RunOptions options, std::ostream& out, std::ostream& err);
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Plays the whole script; returns the exit status.
    int run(const script::Script& script);

    [[nodiscard]] std::int64_t passed() const { return passed_; }
    [[nodiscard]] std::int64_t failed() const { return failed_; }

private:
    struct Visitor;
    friend struct Visitor;

    Session& session() override { return session_; }
    engine::Engine& engine() override;
    void check(bool held, const std::string& expected, const std::string& got) override;
    void frames(std::int64_t count) override;
    TerminalPicture& picture() override { return picture_; }
    [[nodiscard]] std::filesystem::path picturesFolder() const override;
    void dump();

    RunOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    engine::VirtualClock clock_;
    Session session_;
    double frameSeconds_ = 1.0 / 60;
    TerminalPicture picture_;

    std::string file_;
    int line_ = 0;
    std::int64_t passed_ = 0;
    std::int64_t failed_ = 0;
    std::int64_t clicksChecked_ = 0;
    std::size_t logDumped_ = 0;
    std::size_t toastsDumped_ = 0;
    std::size_t callsDumped_ = 0;
};

}  // namespace frontend
