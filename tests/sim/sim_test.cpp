// Simulated players on the real game: a week of daily rewards grants the calendar's week,
// a run's files are the same whatever the number of workers, shards merge into the whole
// run, and the report's percentiles are those of the rows.
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp and setenv are POSIX

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"
#include "scenes/install.hpp"

#include "sim/catalog.hpp"
#include "sim/player.hpp"
#include "sim/profiles.hpp"
#include "sim/report.hpp"
#include "sim/run.hpp"

namespace {

namespace fs = std::filesystem;

frontend::Game vornhelm() { return {"Vornhelm", scenes::registerTypes, scenes::install}; }

// Owns a fresh folder for the length of a test and deletes it with everything in it. Stores and
// players that have files inside should be gone before it is.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place with a unique ending, so it needs a writable buffer,
        // and the path may be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "vornhelm-sim-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened reads as
// empty text, so two missing files would compare equal; the run tests therefore first assert that
// every run returned 0.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before
// anything reads it. Earlier content is replaced.
void spill(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The item is an index into the catalog, from which its key is looked up. Days count from 1, so -1
// cannot be mistaken for one.
int dayOf(const std::vector<sim::ItemReached>& reached, const std::string& key) {
    for (const auto& r : reached) {
        if (sim::catalog()[static_cast<std::size_t>(r.item)].key == key) return r.day;
    }
    return -1;
}

TEST(SimPlayer, AWeekOfDailyRewardsGrantsTheCalendarsWeek) {
    TempDir dir;
    const fs::path save = dir.path() / "save.sqlite3";
    std::vector<sim::DayRow> rows;
    std::vector<sim::ItemReached> reached;
    {
        // The player lives only inside this block, so that it has let go of the save before the
        // store below opens the same file. What the checks need is copied out first.
        sim::Player player(vornhelm(), *sim::findProfile("daily"), 7, save);
        for (int d = 0; d < 7; ++d) rows.push_back(player.playDay());
        reached = player.reached();
    }
    const auto store = engine::SaveStore::open(save);
    EXPECT_EQ(store->getInt("cash"), 500);
    EXPECT_EQ(store->getInt("gems"), 0);
    // The grants write owned flags only: the gun taken along and the worn shirt stay.
    EXPECT_EQ(store->getInt("currentGun"), 0);
    EXPECT_EQ(store->getInt("currentShirt"), -1);
    struct Grant {
        const char* key;
        int day;
    };
    // Day 1 is absent because its reward is no item; the six items fall on days 2 to 7. Each is
    // checked both as a flag in the save and as a day in the player's own record, so the two must
    // agree.
    for (const Grant g :
         {Grant{"gun4", 2}, {"shirt1", 3}, {"cap4", 4}, {"bottom8", 5}, {"shirt9", 6}, {"gun7", 7}}) {
        EXPECT_EQ(store->getInt(g.key), 1) << g.key;
        EXPECT_EQ(dayOf(reached, g.key), g.day) << g.key;
    }
    // Nothing else came its way: the first-run gun and the six grants.
    EXPECT_EQ(reached.size(), 7U);
    EXPECT_EQ(dayOf(reached, "gun0"), 1);
    ASSERT_EQ(rows.size(), 7U);
    for (const auto& r : rows) {
        // The cash is already 500 in the first row and stays there, so the later days add items
        // only.
        EXPECT_EQ(r.cash, 500) << "day " << r.day;
        EXPECT_EQ(r.won + r.lost + r.videos, 0) << "day " << r.day;
    }
    // Rows count from 0, so rows[1] is day 2: gun0 and gun4 make 2. By day 7 gun7 makes 3, and
    // shirt1, cap4, bottom8 and shirt9 make a wardrobe of 4.
    EXPECT_EQ(rows[1].guns, 2);
    EXPECT_EQ(rows[6].guns, 3);
    EXPECT_EQ(rows[6].wardrobe, 4);
}

// One small run played four ways: by one worker, by four, and as two shards merged.
class SimRun : public testing::Test {
protected:
    // Runs once for the whole suite, and the tests only read the folders it leaves. A test that
    // changed one of them would affect those after it.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        std::ostringstream out, err;
        // Players, days, seed and minutes are the same for every run; only the workers and the
        // shard differ, so any difference between files must come from those. Shards count from 1,
        // and shard 1 of 1 is the whole run.
        const auto play = [&](const char* name, int jobs, std::int64_t shard, std::int64_t shards) {
            sim::SimOptions o;
            o.players = 20;
            o.days = 10;
            o.seed = 5;
            o.minutes = 1;
            o.jobs = jobs;
            o.shard = shard;
            o.shards = shards;
            o.out = dir_->path() / name;
            return sim::runSim(vornhelm(), o, out, err);
        };
        status_ = {play("one", 1, 1, 1), play("four", 4, 1, 1), play("shard1", 2, 1, 2),
                   play("shard2", 3, 2, 2)};
        // The shards are given in reverse, so the merge has to order them by their own numbers and
        // not by the arguments. It must come after the runs above, whose folders it reads.
        status_.push_back(sim::mergeSim({dir_->path() / "shard2", dir_->path() / "shard1"},
                                        dir_->path() / "merged", out, err));
        log_ = err.str();
    }
    static void TearDownTestSuite() { delete dir_; }

    static fs::path at(const char* run) { return dir_->path() / run; }

    // Static because googletest creates a new fixture object for each test. The folder is held by
    // pointer so that it is made in the suite's setup and removed in its teardown, not at program
    // start and exit.
    static inline TempDir* dir_ = nullptr;
    static inline std::vector<int> status_;
    static inline std::string log_;
};

constexpr const char* kRunFiles[] = {"run.csv", "days.csv", "items.csv", "summary.csv", "summary.md"};

TEST_F(SimRun, PlaysEveryPlayerEveryDay) {
    // Four runs and one merge, each returning 0. On a failure the collected error text is printed,
    // and the test stops before reading files that may not exist.
    ASSERT_EQ(status_, (std::vector<int>{0, 0, 0, 0, 0})) << log_;
    std::istringstream days(slurp(at("one") / "days.csv"));
    std::string line;
    // Drops the header, so that only data rows are counted.
    std::getline(days, line);
    int rows = 0, won = 0, videos = 0;
    while (std::getline(days, line)) {
        ++rows;
        std::vector<std::string> cells;
        std::istringstream in(line);
        // getline gives no cell for an empty last field, so the count of 12 also requires the last
        // column to be filled. The check comes before the cells are used by index.
        for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 12U) << line;
        won += std::stoi(cells[9]);
        videos += std::stoi(cells[8]);
    }
    // 20 players times 10 days, one row for each player and day.
    EXPECT_EQ(rows, 200);
    // The players did play: missions were won and videos watched.
    EXPECT_GT(won, 0);
    EXPECT_GT(videos, 0);
}

TEST_F(SimRun, TheNumberOfWorkersChangesNoFile) {
    ASSERT_EQ(status_, (std::vector<int>{0, 0, 0, 0, 0})) << log_;
    // run.csv is among the files compared, so neither the number of workers nor the order in which
    // they finish may show in any output.
    for (const char* file : kRunFiles) EXPECT_EQ(slurp(at("four") / file), slurp(at("one") / file)) << file;
}

TEST_F(SimRun, MergedShardsAreTheWholeRun) {
    ASSERT_EQ(status_, (std::vector<int>{0, 0, 0, 0, 0})) << log_;
    for (const char* file : kRunFiles) EXPECT_EQ(slurp(at("merged") / file), slurp(at("one") / file)) << file;
    // A shard holds only its own slice of the players.
    EXPECT_NE(slurp(at("shard1") / "days.csv"), slurp(at("one") / "days.csv"));
    // A shard leaves out the summary, because percentiles need the rows of all players; it is
    // there once the shards are merged.
    EXPECT_FALSE(fs::exists(at("shard1") / "summary.md"));
}

TEST_F(SimRun, MergeRefusesAnIncompleteOrMixedSetOfShards) {
    ASSERT_EQ(status_, (std::vector<int>{0, 0, 0, 0, 0})) << log_;
    struct Case {
        std::vector<fs::path> dirs;
        const char* said;
    };
    // In turn: a shard left out, the same one given twice, a folder from the unsharded run, which
    // has the same players but is shard 1/1, and the parent folder, which holds no run of its own.
    const std::vector<Case> cases{
        {{at("shard1")}, "shard 2/2 is missing"},
        {{at("shard1"), at("shard1")}, "are both shard 1/2"},
        {{at("shard1"), at("one")}, "is a shard of another run"},
        {{at("shard1"), dir_->path()}, "cannot read"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(sim::mergeSim(c.dirs, dir_->path() / "refused", out, err), 2) << c.said;
        const std::string said = err.str();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // One line break means one message: the merge stops at the first problem and does not list
        // several.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // A refused merge must leave no rows behind, so the set of shards has to be checked before
    // days.csv is written.
    EXPECT_FALSE(fs::exists(dir_->path() / "refused" / "days.csv"));
}

// Ten players of one profile over three days, with known rows: the report's nearest-rank
// percentiles, "never" for those who did not get there, and a plain line when there is no
// gnuplot to draw the pictures.
TEST(SimReport, PercentilesOfTheRowsAndNoPicturesWithoutGnuplot) {
    TempDir dir;
    spill(dir.path() / "run.csv", "players,days,seed,profiles,minutes,shard\n10,3,1,missions,0,1/1\n");
    std::string days = std::string(sim::kDaysHeader) + "\n", items = std::string(sim::kItemsHeader) + "\n";
    // Indexed by player: three buy on day 1, three on day 2, two on day 3 and two not at all.
    const int sniperDay[10] = {1, 1, 1, 2, 2, 2, 3, 3, 0, 0};  // 0: not bought
    for (int p = 0; p < 10; ++p) {
        for (int d = 1; d <= 3; ++d) {
            // On the last day the cash runs from 1000 for player 0 down to 100 for player 9, so
            // the rows are not in sorted order and the report has to sort them.
            const int cash = d == 3 ? 100 * (10 - p) : 0;
            const int levels = p < 5 ? 9 + d : 1;  // half reach level 10 on day 1, 11 on day 2
            days += std::to_string(p) + ",missions," + std::to_string(d) + ",0," + std::to_string(cash) +
                    "," + std::to_string(levels) + ",1,0,0,1,0,20.0\n";
        }
        items += std::to_string(p) + ",missions,gun0,1\n";
        // Someone who never bought the gun has no row at all; the report must infer "never" from
        // the missing row.
        if (sniperDay[p] > 0)
            items += std::to_string(p) + ",missions,gun1," + std::to_string(sniperDay[p]) + "\n";
    }
    spill(dir.path() / "days.csv", days);
    spill(dir.path() / "items.csv", items);

    // The value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned. PATH is put back before the assertion below, so a failed report does not
    // leave later tests without it.
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "", 1);
    std::ostringstream out, err;
    const bool written = sim::writeReport(dir.path(), out, err);
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(written) << err.str();

    const std::string summary = slurp(dir.path() / "summary.csv");
    // After the count of those who got there come the 10th, 50th and 90th percentiles over all ten
    // players, at ranks 1, 5 and 9. For gun 1 the sorted days are 1,1,1,2,2,2,3,3,never,never,
    // giving 1, 2 and never with 8 buyers. The cash sorts to 100 up to 1000, giving 100, 500 and
    // 900.
    for (const char* line : {
             "missions,10,gun 1 Sniper,8,1,2,never\n",
             "missions,10,gun 0 MiniGun,10,1,1,1\n",
             "missions,10,level 10,5,1,1,never\n",
             "missions,10,level 50,0,never,never,never\n",
             "missions,10,cash piled up on day 3,10,100,500,900\n",
         }) {
        EXPECT_NE(summary.find(line), std::string::npos) << line << "in\n" << summary;
    }
    const std::string said = err.str();
    // A missing gnuplot does not fail the report: writeReport still returned true, with a single
    // line on the error stream and a note in summary.md in place of the pictures.
    EXPECT_NE(said.find("gnuplot was not found"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(slurp(dir.path() / "summary.md").find("pictures were not drawn"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "gems_levels_missions.png"));
}

}  // namespace
