// `vornhelm sim`: many simulated players (sim/player.hpp), each with a habit from the
// profile table, play the real game for a number of days; their days and the first day
// each item was owned go to CSV files, and the report (sim/report.hpp) sums them up.
//
// Players are played by worker processes (the game's screens publish themselves in
// static fields, one game to a process), each taking every J-th player of the slice, so
// the files are the same whatever J is: a player's seed comes from the run's seed and
// its index, its habit from its index, and rows are written in player order. A shard
// K/M plays the K-th of M slices of the players and writes only the CSV files;
// `vornhelm sim merge` joins the shards' folders into the whole run's files, byte for
// byte what one run of all the players writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "frontend/game.hpp"

namespace sim {

struct SimOptions {
    std::int64_t players = 100;
    std::int64_t days = 30;
    std::uint64_t seed = 1;
    int jobs = 1;
    std::vector<std::string> profiles;  // empty: every profile of the table
    double minutes = 0;                 // minutes of play a day for every player; 0: each profile's own
    std::filesystem::path out;
    std::int64_t shard = 1;   // K of --shard K/M, from 1
    std::int64_t shards = 1;  // M
    bool progressBar = false;
};

// The players [first, last) of shard K of M.
struct Slice {
    std::int64_t first = 0;
    std::int64_t last = 0;
};
Slice sliceOf(std::int64_t players, std::int64_t shard, std::int64_t shards);

// What is wrong with the options, as one line saying what to do; empty when nothing is.
std::string checkOptions(const SimOptions& options);
// Parses "K/M"; false when it is not two whole numbers with 1 <= K <= M.
bool parseShard(const std::string& text, std::int64_t& shard, std::int64_t& shards);
// The cores this process may run on.
int availableCores();

// Exit statuses: 0 done, 1 a player's game failed, 2 the options or the output folder
// cannot be used (one line on err saying what to do).
int runSim(const frontend::Game& game, const SimOptions& options, std::ostream& out, std::ostream& err);
int mergeSim(const std::vector<std::filesystem::path>& shards, const std::filesystem::path& outDir,
             std::ostream& out, std::ostream& err);

}  // namespace sim
