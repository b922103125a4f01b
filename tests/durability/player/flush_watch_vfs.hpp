// A thin SQLite file system for the durability player: it forwards every call to the
// default one and marks in the shared FlushWatch what the save's connection is doing, so the
// harness can tell, once the player is dead, whether the kill landed inside a write.
//
// The marks come from the WAL's own locks: a write transaction holds the write lock (lock 0
// of the -shm file) from its BEGIN to the end of its COMMIT, and a checkpoint holds the
// checkpoint lock (lock 1). A transaction that wrote to the -wal file before releasing the
// write lock has committed. Registered as the default before the save is opened, it sees
// SaveStore's connections without SaveStore knowing.
//
// It can also end the player at an exact point: right after the n-th transaction committed
// while the player acts between frames (a click whose handler saves at once), which is
// where a crash splits an operation that writes the save twice; or while a new save is
// being created, before its rollback journal is gone.
//
// And it notes which rows the connections wrote (an update hook on every connection
// SQLite opens), so the player can tell a frame that wrote nothing but its own number
// without copying out the whole store.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/durability/common/protocol.hpp"

namespace durability {

// Where the player ends itself with SIGKILL; 0 is never.
struct CrashPoints {
    // Right after the n-th commit made while the player acts between frames.
    std::uint32_t afterInputCommit = 0;
    // Just before the n-th rollback journal is deleted: the end of a commit made without
    // the WAL, which only the switch to the WAL of a new save makes.
    std::uint32_t beforeJournalDelete = 0;
};

void installFlushWatch(FlushWatch& watch, CrashPoints crashPoints);

// The rowids written (inserted or updated, committed or not) since the last call, each once.
std::vector<std::int64_t> takeRowsWritten();

}  // namespace durability
