// The report of a simulated run, worked out from its CSV files alone (so a merge of
// shards reports exactly what the whole run would): summary.csv and summary.md with, for
// each profile, the 10th, 50th and 90th percentile of the day each gun, each wardrobe
// item and levels 10, 25 and 50 are reached and of the cash and gems piled up; and
// gnuplot's pictures of gems and levels over the days and of the day each item is bought.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// What run.csv records of a run or shard.
struct RunInfo {
    std::int64_t players = 0;
    std::int64_t days = 0;
    std::uint64_t seed = 0;
    std::vector<std::string> profiles;
    double minutes = 0;  // minutes a day for every player; 0: each profile's own
    std::int64_t shard = 1;
    std::int64_t shards = 1;
};

inline constexpr const char* kRunFile = "run.csv";
inline constexpr const char* kDaysFile = "days.csv";
inline constexpr const char* kItemsFile = "items.csv";
inline constexpr const char* kDaysHeader =
    "player,profile,day,gems,cash,levels,guns,wardrobe,videos,won,lost,minutes";
inline constexpr const char* kItemsHeader = "player,profile,item,day";

void writeRunInfo(const std::filesystem::path& dir, const RunInfo& info);
// False with `why` set when the file is missing or not one this tool wrote.
bool readRunInfo(const std::filesystem::path& dir, RunInfo& info, std::string& why);

// Writes summary.csv, summary.md and the pictures into dir from its run.csv, days.csv and
// items.csv; the final summary (a few lines) goes to out, and one line to err when
// gnuplot is missing and the pictures were left out. False when the files cannot be read.
bool writeReport(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace sim
