// Damaged saves made from real ones (storage_support.hpp's RealSaves), for the damage tests:
// each case is a set of files (database, -wal, -shm), what was done to them, and what the
// store may do with them: refuse them, or open them to a state the check accepts.
//
// The number of cases follows VORNHELM_DAMAGE_SAVES (the total across every kind, 600 when
// unset, as the CI runs it; 5000 or more for a long local run).
#pragma once

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/storage/storage_support.hpp"

namespace storagetest {

struct DamagedSave {
    std::string kind;  // the class of damage, for the tally
    std::string what;  // this case, for a failure message
    SaveFiles files;
    bool mustRefuse = false;
    // For a case that may open: "" when the state it opened to is acceptable, else why not.
    std::function<std::string(const Entries&)> acceptable;
    // What the files held before the damage: an open to exactly this counts as unchanged.
    Entries reference;
    // Keys whose values are of a foreign type: they must read as absent and be logged.
    std::vector<std::string> foreignKeys;
    // The files make a sound save (what is odd about them SQLite ignores): a refusal would
    // take a good save from the player.
    bool mustOpen = false;
};

// How many cases in all: VORNHELM_DAMAGE_SAVES, or 600.
int damageBudget();
// How many real saves to make them from: one in the CI form, more for a longer run.
int realSaveCount();

// Each takes about `count` cases' worth of damage from the saves; `work` is a scratch file
// for building variants with SQL.
std::vector<DamagedSave> notDatabases(const RealSaves& save, std::mt19937& rng, int count);
std::vector<DamagedSave> wrongTables(const RealSaves& save, const fs::path& work);
std::vector<DamagedSave> cutDatabases(const RealSaves& save, std::mt19937& rng, int count);
std::vector<DamagedSave> flippedDatabases(const RealSaves& save, std::mt19937& rng, int count);
// Bits of the 100-byte database header flipped in turn: two of each byte, every one of them
// in a long run (a budget of 2000 or more).
std::vector<DamagedSave> flippedHeaders(const RealSaves& save);
std::vector<DamagedSave> damagedWals(const RealSaves& save, std::mt19937& rng, int count);
std::vector<DamagedSave> missingWals(const RealSaves& save);
// `other` is another player's save: its -wal is a stray beside this one.
std::vector<DamagedSave> strayWals(const RealSaves& save, const RealSaves& other, std::mt19937& rng);
std::vector<DamagedSave> foreignValues(const RealSaves& save, const fs::path& work, std::mt19937& rng,
                                       int count);

// What happened to the cases of each kind.
struct Tally {
    int made = 0, refused = 0, openedUnchanged = 0, openedChanged = 0;
};
using Tallies = std::map<std::string, Tally>;
std::string report(const Tallies& tallies);

// Opens the case's files at `path` and checks everything the store promises about them
// (gtest failures name the case); counts the outcome.
void checkDamaged(const DamagedSave& damaged, const fs::path& path, Tallies& tallies);

}  // namespace storagetest
