// Helpers for the storage tests: the files of one save (database, -wal, -shm) as bytes, and
// the real game played through a frontend::Session on a virtual clock, with the steps a
// player takes (the privacy notice, the daily reward, the shop, a mission) and a record of
// every state the save was committed in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.hpp"
#include "engine/engine.hpp"
#include "engine/save_store.hpp"
#include "frontend/game.hpp"
#include "frontend/session.hpp"

#include "tests/engine/save_store_support.hpp"

namespace storagetest {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, engine::SaveValue>>;

// [SECTION] Files

// A save's three files, each absent (nullopt) or its bytes.
struct SaveFiles {
    std::optional<std::string> db, wal, shm;

    bool operator==(const SaveFiles&) const = default;
};

fs::path walOf(const fs::path& save);
fs::path shmOf(const fs::path& save);
SaveFiles readFiles(const fs::path& save);
// Puts exactly these files in place: present ones written, absent ones removed.
void writeFiles(const fs::path& save, const SaveFiles& files);
// What differs between two sets of files, for a failure message ("" when equal).
std::string describeChange(const SaveFiles& before, const SaveFiles& after);

// The save's content read through a plain connection, sorted by key; what a player's
// sqlite3 shell would see.
Entries entriesOnDisk(const fs::path& save);
std::string describe(const Entries& entries);
// The keys whose values differ, at most a few, for a failure message ("" when equal).
std::string difference(const Entries& got, const Entries& want);

// [SECTION] The game

frontend::Game vornhelmGame();

// One player's game on one save. Frames go one 60th of a second at a time unless told.
class PlayedGame {
public:
    explicit PlayedGame(fs::path save);
    ~PlayedGame();
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    frontend::Session& session() { return session_; }
    engine::Engine& engine() { return session_.engine(); }
    engine::SaveStore& store() { return session_.store(); }
    engine::VirtualClock& clock() { return clock_; }

    // Runs frames; after each, when the store's content changed and nothing is pending
    // (so the frame's flush wrote it), the state joins committed().
    void frames(int n, double dt = 1.0 / 60);
    bool runUntilScene(const std::string& scene, double seconds, double dt = 1.0 / 60);
    // Called after every frame, the helpers' below included.
    void setAfterFrame(std::function<void()> check) { afterFrame_ = std::move(check); }

    // A start on the first scene through to the main menu's first frame, accepting the
    // privacy notice if it asks and leaving the profile panel of a first run.
    void toMenu();
    // The day's reward claimed on the calendar panel (an explicit save, as the game does).
    void claimDailyReward();
    // Shop purchases with gems: a grenade pack, a health pack and the small cash pack.
    void buyInShop();
    // The first campaign level loaded, its cut scene skipped, a few seconds played.
    void startMission(double seconds);

    // Every state the save was committed in since this object began, oldest first; the
    // first is the state the save opened with.
    [[nodiscard]] const std::vector<Entries>& committed() const { return committed_; }

private:
    void record();

    engine::VirtualClock clock_;
    frontend::Session session_;
    std::vector<Entries> committed_;
    std::function<void()> afterFrame_;
};

// [SECTION] Real saves

// Saves made by playing, for the damage tests: a first run (consent, profile, the daily
// reward, shop purchases) ended in order, then a second run (more purchases, a mission
// started) copied between frames as a crash would leave it, and finally crashed through
// the Session. `seed` varies the second run.
struct RealSaves {
    SaveFiles quit;  // after the first run's orderly quit: no -wal
    Entries quitState;
    // The second run's crash images, each with the state it holds; the last is what
    // Session::crash left.
    struct Crash {
        SaveFiles files;
        Entries state;
        size_t commit;  // index in committed of that state
    };
    std::vector<Crash> crashes;
    std::vector<Entries> committed;  // the second run's committed states, quitState first
    // The crash save reopened, played on and quit in order: a later, checkpointed save.
    SaveFiles later;
    Entries laterState;
};

RealSaves makeRealSaves(const fs::path& scratch, unsigned seed);

// [SECTION] Threads

// Until `done` holds, looking each millisecond, for another thread that may not have run
// yet on a loaded machine. The minute is only a bound against a hang; says whether it held.
bool waitUntil(const std::function<bool()>& done);

}  // namespace storagetest
