// durability_player: the child the crash-durability harness starts, kills and starts again.
// It plays the real game on a save file until it is killed (see player.hpp); it exits on
// its own only when the game or the save did something the session does not expect, after
// telling the harness why on the acknowledgement pipe and on standard error.
//
//   durability_player --save PATH --ack-fd FD --watch PATH [--seed N]
//                     [--die-after-input-commit N] [--die-before-journal-delete N]
//                     [--fault split-purchase|early-ack]
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "scenes/install.hpp"

#include "tests/durability/player/flush_watch_vfs.hpp"
#include "tests/durability/player/player.hpp"

// A throw while the options are set up is a fault of this file; terminate reports it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    CLI::App app{"The crash-durability harness's player: plays the game on a save until killed."};
    std::string savePath, watchPath;
    int ackFd = -1;
    durability::CrashPoints crashPoints;
    durability::PlayerOptions options;
    app.add_option("--save", savePath, "The save file")->required();
    app.add_option("--ack-fd", ackFd, "The pipe the acknowledgements go to")->required();
    app.add_option("--watch", watchPath, "The shared page the flush marks go to")->required();
    app.add_option("--seed", options.seed, "Seeds the player's choices and the game's random numbers");
    app.add_option("--die-after-input-commit", crashPoints.afterInputCommit,
                   "SIGKILL itself right after the n-th commit made while it acts between frames");
    app.add_option("--die-before-journal-delete", crashPoints.beforeJournalDelete,
                   "SIGKILL itself just before the n-th rollback journal is deleted");
    const std::map<std::string, durability::Fault> faults{
        {"split-purchase", durability::Fault::SplitPurchase}, {"early-ack", durability::Fault::EarlyAck}};
    app.add_option("--fault", options.fault, "A fault to commit on purpose")
        ->transform(CLI::CheckedTransformer(faults, CLI::ignore_case));
    CLI11_PARSE(app, argc, argv);

    durability::FlushWatch* watch = durability::mapFlushWatch(watchPath, false);
    if (!watch) {
        std::cerr << "durability player: cannot map " << watchPath << "\n";
        return 2;
    }
    engine::VirtualClock clock;
    try {
        durability::installFlushWatch(*watch, crashPoints);
        frontend::Session session(frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}, clock,
                                  savePath);
        durability::Player player(session, clock, *watch, ackFd, options);
        player.play();
    } catch (const std::exception& e) {
        const std::string message = e.what();
        const std::string line = durability::encodeError(message);
        [[maybe_unused]] const ssize_t written = write(ackFd, line.data(), line.size());
        std::cerr << "durability player: " << message << std::endl;
        // Nothing more may reach the save than what the frames acknowledged: no destructor
        // runs, as after a crash.
        _exit(1);
    }
}
