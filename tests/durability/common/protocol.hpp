// What the crash-durability harness and its child player share: the keys the player adds to
// the save, the acknowledgement the player sends after each flushed frame, and the block of
// shared memory in which the player marks, moment by moment, whether the save is being
// written.
//
// The player (tests/durability/player/) runs the real game and, after every frame, writes
// one acknowledgement on a pipe: the keys that frame changed and when its flush began and
// ended. The harness (tests/durability/harness/) rebuilds from them the state the save must
// hold, kills the player, and compares. An acknowledgement cut short by the kill is not
// one: only a complete "a" line acknowledges the changes before it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/save_store.hpp"

namespace durability {

// Every key of a save, as the harness models it.
using Keys = std::map<std::string, engine::SaveValue>;

// [SECTION] The player's own keys
// Written in the same frames as the game's writes they account for, so the one transaction
// that holds one holds the other.
inline constexpr const char* kFrameKey = "durability.frame";            // the frame being played
inline constexpr const char* kRunsKey = "durability.runs";              // starts of the game
inline constexpr const char* kGemsEarnedKey = "durability.gemsEarned";  // gems the videos paid
inline constexpr const char* kClaimsKey = "durability.claims";          // daily rewards claimed
inline constexpr const char* kClaimDateKey = "durability.claimDate";    // "YYYY-MM-DD" of the last

// [SECTION] Acknowledgements
struct Ack {
    std::int64_t frame = 0;
    // CLOCK_MONOTONIC nanoseconds, the same clock in both processes: the player's step began
    // (right after the previous acknowledgement), its last commit took and released the
    // write lock, and this acknowledgement was sent.
    std::int64_t stepStartNs = 0;
    std::int64_t flushBeginNs = 0;
    std::int64_t flushEndNs = 0;
    std::int64_t sentNs = 0;
    std::vector<std::pair<std::string, engine::SaveValue>> changes;
};

std::string encodeAck(const Ack& ack);

// Reads the player's pipe: whole acknowledgements, or the error the player reported.
class AckReader {
public:
    void feed(std::string_view bytes);
    // The next complete acknowledgement, if one has arrived.
    std::optional<Ack> next();
    // A line the player sent when it gave up ("e" line), empty if none.
    [[nodiscard]] const std::string& playerError() const { return playerError_; }
    // A line that is not of the protocol: the reader stops there.
    [[nodiscard]] const std::string& protocolError() const { return protocolError_; }

private:
    void parseLine(std::string_view line);

    std::string buffer_;
    Ack building_;
    std::deque<Ack> ready_;
    std::string playerError_;
    std::string protocolError_;
};

std::string encodeError(std::string_view message);

// [SECTION] Shared memory
// One page in a file both processes map. The player writes; the harness watches it to time
// a kill into a flush, and reads it once the player is dead to learn where the kill landed.
struct FlushWatch {
    enum Stage : std::uint32_t {
        kStarting = 0,       // opening the save (crash recovery included), building the first scene
        kBetweenFrames = 1,  // the player clicking and the ad network answering
        kInFrame = 2,        // Engine::frame(), whose last step is the store's flush
        kRestarting = 3,     // an orderly quit and the reopening of the save
    };
    std::atomic<std::uint32_t> stage;
    std::atomic<std::uint32_t> writeLock;    // a write transaction holds the WAL write lock
    std::atomic<std::uint32_t> walWrite;     // inside a write() to the -wal file
    std::atomic<std::uint32_t> checkpoint;   // the checkpoint lock is held
    std::atomic<std::int64_t> lockedAtNs;    // the last write transaction began
    std::atomic<std::int64_t> unlockedAtNs;  // and ended
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the watch is shared between processes, which only lock-free atomics allow");

// Maps the watch in `path` (created and sized by the harness). Null on failure.
FlushWatch* mapFlushWatch(const std::string& path, bool create);

std::int64_t monotonicNs();

}  // namespace durability
