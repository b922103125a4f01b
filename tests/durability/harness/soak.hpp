// The kill loop: starts durability_player on one save, kills it, checks the save, and starts
// it again on the same save, so progress piles up across kills like a player whose phone
// keeps dying.
//
// The player is a separate program started with posix_spawn (a fork followed at once by an
// exec), never game code run after a bare fork: the harness's own process stays free of the
// game's threads, and the sanitizers see the player as the ordinary program it is.
//
// Where a kill lands, by the plan drawn for it:
//   flush         the harness watches the shared FlushWatch page until a frame's flush takes
//                 the write lock, then kills a random part of the last flush's length later
//                 (the length comes with each acknowledgement);
//   frame         anywhere in the step after an acknowledgement, from its timestamps;
//   startup       during the start: opening the save (which recovers the WAL) and building
//                 the first scene;
//   input-commit  right after a commit a click made between frames (a daily claim's saves):
//                 the player kills itself there, at the harness's request.
// The FlushWatch then says where the kill really landed; a save one frame ahead of the
// acknowledgements shows a kill between a commit and its acknowledgement.
//
// A seed chooses every kill's aim and the player's choices. The instant of each kill depends
// on the machine, so a seed replays the plan and the choices, not the exact bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/durability/common/ledger.hpp"
#include "tests/durability/common/protocol.hpp"

namespace durability {

inline constexpr std::uint64_t kDefaultSeed = 20300101;
inline constexpr int kCiKills = 100;

struct KillPlan {
    enum class Aim {
        Flush,        // inside the predicted flush of a frame
        Frame,        // anywhere in a frame
        Startup,      // before the first acknowledgement
        InputCommit,  // the player dies right after its n-th commit between frames
        None,         // the player is expected to end by itself (a fault it commits)
    };
    Aim aim = Aim::Frame;
    int afterFrames = 0;  // acknowledgements of this life before the harness aims
    double jitter = 0;    // where in the window, 0..1
    std::uint32_t inputCommit = 0;
    std::uint64_t playerSeed = 1;
    std::vector<std::string> playerArgs;  // more arguments, such as a fault to commit
};

const char* aimName(KillPlan::Aim aim);

// Where the kill found the player.
struct Death {
    bool killed = false;   // by SIGKILL, ours or its own
    std::string exitedBy;  // otherwise how it ended, with what it said
    FlushWatch::Stage stage = FlushWatch::kStarting;
    bool inTransaction = false;
    bool inWalWrite = false;
    bool inCheckpoint = false;
    bool selfKilled = false;
};

struct LifeResult {
    Death death;
    std::optional<std::string> problem;
    bool ahead = false;
    std::int64_t acks = 0;
    std::int64_t lifeNs = 0;   // from the start to the death
    std::int64_t checkNs = 0;  // reading and checking the save
};

struct SoakTotals {
    int kills = 0;
    int aroundFlush = 0;  // inside a write transaction or checkpoint, or committed but not acknowledged
    int inFlush = 0;
    int inFrameFlush = 0;
    int inInputSave = 0;
    int inOpenOrQuit = 0;
    int inWalWrite = 0;
    int inCheckpoint = 0;
    int ahead = 0;
    int selfKilled = 0;
    std::int64_t framesAcked = 0;
    int failures = 0;
    std::map<std::string, int> byAim;
    // Summed over every save of the soak (a failure starts a new one).
    Books books;
    int saves = 1;
    double seconds = 0;
};

class Soak {
public:
    // Works in a fresh folder under `parent`; `player` is the durability_player program.
    Soak(std::filesystem::path player, const std::filesystem::path& parent, std::ostream& log);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // One life of the player on the save: started, killed as planned, the save checked.
    LifeResult life(const KillPlan& plan);

    // `kills` lives with plans drawn from `seed`; each failure is reported on the log with
    // the seed and the kill number, its save is set aside, and the loop goes on from a new save.
    SoakTotals run(int kills, std::uint64_t seed);

    [[nodiscard]] const std::filesystem::path& folder() const { return dir_; }
    [[nodiscard]] const std::filesystem::path& save() const { return save_; }
    // Keep the folder (the save and the player's last words) for a look after a failure.
    void keep() { keep_ = true; }
    // One line per kill on the log: its aim and where it landed.
    void setVerbose(bool on) { verbose_ = on; }

private:
    KillPlan draw(std::mt19937_64& rng) const;
    std::filesystem::path setAside(const std::string& name);
    void take(Ack ack);
    [[nodiscard]] std::string playerLog() const;

    std::filesystem::path player_;
    std::filesystem::path dir_;
    std::filesystem::path save_;
    std::filesystem::path watchFile_;
    std::ostream& log_;
    FlushWatch* watch_ = nullptr;
    bool keep_ = false;
    bool verbose_ = false;

    Books setAsideBooks_;
    int setAside_ = 0;
    Keys model_;
    std::int64_t lastAck_ = 0;
    std::int64_t acksThisLife_ = 0;
    std::optional<Ack> lastAckThisLife_;
    std::int64_t framesAcked_ = 0;
    // The last start's time to its first acknowledgement, for aiming at the next start.
    std::int64_t startupNs_ = 50'000'000;
};

std::string summaryLine(const SoakTotals& totals, std::uint64_t seed);

}  // namespace durability
