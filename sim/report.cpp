/*
 * Turns the CSV files of a finished run into summary.csv, summary.md and, when gnuplot is on PATH,
 * pictures for each profile that has players. writeReport drives it: readRunInfo restores the
 * run's settings, readCohorts sorts the day and item rows into one cohort per profile, and
 * percentiles over a cohort's players fill the tables and plots. writeRunInfo writes the file that
 * readRunInfo parses, so the two must change together.
 */
#include "sim/report.hpp"

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include <climits>

#include "sim/catalog.hpp"
#include "sim/profiles.hpp"

namespace sim {

namespace {

namespace fs = std::filesystem;

// Must stay larger than a real day: sorting puts it last, so a percentile that lands on it says
// too few players got there. For days 3, 5 and never, the median is 5 and the 90% value is never.
constexpr int kNever = INT_MAX;
// Compared as a whole on reading, so after a column change the folders written before it are
// refused rather than misread.
constexpr const char* kRunHeader = "players,days,seed,profiles,minutes,shard";
// Paired by index with Cohort::levelDay. The loops over the marks count to 3, so a fourth mark
// needs the array and those loops changed too.
constexpr int kLevelMarks[] = {10, 25, 50};

std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    // getline yields nothing after a final comma. Without this, "a,b," would give two cells
    // instead of three and fail the callers' cell counts.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// One profile's players, each with its day rows and the day it first owned each item.
struct Cohort {
    std::string name;
    // Player numbers in the order they first appear in the day file. A player's position here is
    // its slot in the lists below.
    std::vector<std::int64_t> players;
    // By player (in the order of `players`), by day from 0.
    std::vector<std::vector<std::vector<double>>> days;
    // By catalog item, by player: the first day owned, or kNever.
    std::map<std::string, std::vector<int>> reached;
    // By level mark, by player: the first day with at least that many levels unlocked, or kNever.
    std::vector<int> levelDay[3];
};

// Nearest rank: the value at or below which the share q of the values lie.
template <class T>
T percentile(std::vector<T> values, double q) {
    // Sorts its own copy, so the caller's list stays in player order. The list must hold at least
    // one value, since rank 0 has no element.
    std::sort(values.begin(), values.end());
    const auto n = static_cast<double>(values.size());
    // Ranks count from 1: ten values give rank 1 for 0.1, rank 5 for 0.5 and rank 9 for 0.9. The
    // small subtraction keeps rounding noise just above a whole number from raising the rank by
    // one.
    auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(q * n - 1e-9)));
    rank = std::min(rank, values.size());
    return values[rank - 1];
}

std::string dayText(int day) { return day == kNever ? "never" : std::to_string(day); }

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// Columns of days.csv after player and profile, as read back.
enum Column { kDay, kGems, kCash, kLevels, kGuns, kWardrobe, kVideos, kWon, kLost, kMinutes, kColumns };

// Fills one cohort per profile, in the run's order, even for a profile without players. The day
// rows must come first, because they give each player the cohort and slot by which the item rows
// are then placed. Returns false on a wrong header or cell count and on an unknown profile, player
// or item; the cohorts may be partly filled by then.
bool readCohorts(const fs::path& dir, const RunInfo& info, std::vector<Cohort>& cohorts) {
    std::map<std::string, std::size_t> byName;
    for (const std::string& name : info.profiles) {
        byName[name] = cohorts.size();
        cohorts.push_back({name, {}, {}, {}, {}});
    }
    std::map<std::int64_t, std::pair<std::size_t, std::size_t>> where;  // player -> cohort, slot
    std::ifstream days(dir / kDaysFile, std::ios::binary);
    std::string line;
    // Cells are read by position, so the header must match exactly. A file that cannot be opened
    // fails here as well.
    if (!std::getline(days, line) || line != kDaysHeader) return false;
    while (std::getline(days, line)) {
        const auto cells = splitCsv(line);
        // Player and profile come before the kColumns numbers. The name check also keeps the
        // byName lookups below from adding a new entry that would point to cohort 0.
        if (cells.size() != 2 + kColumns || !byName.contains(cells[1])) return false;
        const std::int64_t player = std::stoll(cells[0]);
        Cohort& c = cohorts[byName[cells[1]]];
        // A player's first row opens its slot, numbered by the cohort's size before the push, so
        // the first player gets 0. Rows of different players may be interleaved.
        if (!where.contains(player)) {
            where[player] = {byName[cells[1]], c.players.size()};
            c.players.push_back(player);
            c.days.emplace_back();
        }
        std::vector<double> row;
        row.reserve(kColumns);
        for (int i = 0; i < kColumns; ++i)
            row.push_back(std::strtod(cells[2 + static_cast<std::size_t>(i)].c_str(), nullptr));
        // Rows keep the file's order, and columnOnDay takes index d for day d + 1, so a player's
        // rows must run from day 1 without gaps.
        c.days[where[player].second].push_back(row);
    }
    // Waits until the day rows are read, since each list needs one entry per player of the cohort.
    for (Cohort& c : cohorts) {
        for (const Item& item : catalog()) c.reached[item.key].assign(c.players.size(), kNever);
        for (int m = 0; m < 3; ++m) {
            c.levelDay[m].assign(c.players.size(), kNever);
            for (std::size_t p = 0; p < c.players.size(); ++p) {
                for (const auto& row : c.days[p]) {
                    // The first row at or above the mark decides. Levels 8, 12 and 27 on days 1 to
                    // 3 give day 2 for mark 10, day 3 for mark 25 and kNever for mark 50.
                    if (row[kLevels] >= kLevelMarks[m]) {
                        c.levelDay[m][p] = static_cast<int>(row[kDay]);
                        break;
                    }
                }
            }
        }
    }
    std::ifstream items(dir / kItemsFile, std::ios::binary);
    if (!std::getline(items, line) || line != kItemsHeader) return false;
    while (std::getline(items, line)) {
        const auto cells = splitCsv(line);
        if (cells.size() != 4) return false;
        const auto at = where.find(std::stoll(cells[0]));
        if (at == where.end()) return false;
        // The cohort comes from the day rows, not from this row's second cell. A key outside the
        // catalog makes operator[] add an empty list, which the next line refuses; a catalog
        // item's list has at least this player's entry.
        auto& days = cohorts[at->second.first].reached[cells[2]];
        if (days.empty()) return false;
        days[at->second.second] = std::stoi(cells[3]);
    }
    return true;
}

struct Spread {
    std::size_t reached = 0;
    int p10 = kNever, median = kNever, p90 = kNever;
};

// Players who never got there stay in the percentiles: if 4 of 10 did, p10 is a real day while the
// median and p90 are kNever. An empty list returns early, as percentile needs a value.
Spread spreadOf(const std::vector<int>& days) {
    Spread s;
    if (days.empty()) return s;
    s.reached =
        static_cast<std::size_t>(std::count_if(days.begin(), days.end(), [](int d) { return d != kNever; }));
    s.p10 = percentile(days, 0.1);
    s.median = percentile(days, 0.5);
    s.p90 = percentile(days, 0.9);
    return s;
}

// The day counts from 0. Players with fewer rows are left out, so the result can be shorter than
// the cohort, or empty.
std::vector<double> columnOnDay(const Cohort& c, std::size_t day, Column column) {
    std::vector<double> v;
    for (const auto& rows : c.days) {
        if (day < rows.size()) v.push_back(rows[day][column]);
    }
    return v;
}

// Whether gnuplot can be started from PATH.
bool haveGnuplot() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code ec;
        // An empty entry in PATH means the current directory.
        const fs::path program = fs::path(dir.empty() ? "." : dir) / "gnuplot";
        // Directories can carry the execute bit too, hence the test for a regular file. Passing ec
        // makes an entry that cannot be examined count as absent instead of throwing.
        if (fs::is_regular_file(program, ec) && access(program.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Names both the file gnuplot draws and the link in summary.md, which keeps the two in step.
std::string pictureName(const std::string& what, const std::string& profile) {
    return what + "_" + profile + ".png";
}

// The gems and the levels of one profile over the days: the median and the 10-90% band.
std::string gemsLevelsPlot(const Cohort& c, std::int64_t days, const fs::path& file) {
    std::ostringstream g;
    g << "set terminal pngcairo size 900,700 font 'sans,10'\nset output '" << file.string() << "'\n";
    // The data travels inside the script as a named block, so no extra file is needed and both
    // plots can read it. Its columns are the day, then 10%, median and 90% of the gems (2 to 4)
    // and of the levels (5 to 7).
    g << "$d << EOD\n";
    double most = 0;
    for (std::size_t d = 0; d < static_cast<std::size_t>(days); ++d) {
        const auto gems = columnOnDay(c, d, kGems);
        const auto levels = columnOnDay(c, d, kLevels);
        if (gems.empty()) continue;
        most = std::max(most, percentile(gems, 0.9));
        g << d + 1 << " " << percentile(gems, 0.1) << " " << percentile(gems, 0.5) << " "
          << percentile(gems, 0.9) << " " << percentile(levels, 0.1) << " " << percentile(levels, 0.5) << " "
          << percentile(levels, 0.9) << "\n";
    }
    g << "EOD\n";
    g << "set multiplot layout 2,1 title '" << c.name << ": " << c.players.size() << " players'\n";
    // A one-day run would otherwise ask for the empty range 1 to 1.
    g << "set grid\nset key top left\nset xlabel 'day'\nset xrange [1:" << std::max<std::int64_t>(days, 2)
      << "]\n";
    // A profile that never earns a gem still gets an axis.
    g << "set yrange [0:" << (most > 0 ? "*" : "1") << "]\n";
    // The band between columns 2 and 4 is drawn first, so that the median line lies on top of it.
    g << "set ylabel 'gems'\nplot $d using 1:2:4 with filledcurves fc rgb '#a0c4e8' title '10-90%', "
         "'' using 1:3 with lines lw 2 lc rgb '#1f5f9f' title 'median'\n";
    // The y range is set again because the one for gems would carry over to this plot.
    g << "set ylabel 'levels unlocked'\nset yrange [0:50]\nplot $d using 1:5:7 with filledcurves fc rgb "
         "'#b8e0b0' "
         "title '10-90%', '' using 1:6 with lines lw 2 lc rgb '#2f7f2f' title 'median'\n";
    g << "unset multiplot\n";
    return g.str();
}

// The day each item is first owned: the median as a point, the 10-90% spread as a bar;
// items no player of the profile owned by the last day are left out, and a spread that
// reaches past the last day is drawn to the edge marked "later".
std::string itemsPlot(const Cohort& c, std::int64_t days, const fs::path& file, bool& any) {
    std::ostringstream rows;
    int y = 0;
    // Far enough past the last day that its label does not run into the day's.
    const int later = static_cast<int>(days + std::max<std::int64_t>(1, days / 10));
    // A run of 30 days puts "later" at 33, one of 5 days at 6. The raw kNever would lie far off
    // the axis.
    const auto clip = [&](int d) { return d == kNever ? later : d; };
    for (const Item& item : catalog()) {
        const Spread s = spreadOf(c.reached.at(item.key));
        if (s.reached == 0) continue;
        // y advances for drawn items only, which leaves no blank rows. The plot command takes the
        // median as x, column 1 as y, columns 3 and 5 as the ends of the bar and column 2 as the
        // tick text.
        rows << y++ << " \"" << item.label << " (" << item.price << " gems)\" " << clip(s.p10) << " "
             << clip(s.median) << " " << clip(s.p90) << "\n";
    }
    // Tells the caller whether there is anything to draw; with no rows the script should not be
    // run.
    any = y > 0;
    std::ostringstream g;
    // Each item adds 18 pixels, with a floor of 250: 10 items make 300, while 5 would make 210 and
    // get 250.
    g << "set terminal pngcairo size 900," << std::max(250, 120 + 18 * y) << " font 'sans,9'\nset output '"
      << file.string() << "'\n";
    g << "$d << EOD\n" << rows.str() << "EOD\n";
    g << "set title '" << c.name << ": the day each item is first owned (median, 10-90%)'\n";
    g << "set grid xtics\nset xlabel 'day'\nset xrange [0:" << later + 1 << "]\n";
    g << "set xtics add ('later' " << later << ")\nset yrange [-1:" << y << "]\nset ytics nomirror\n";
    g << "plot $d using 4:1:3:5:ytic(2) with xerrorbars pt 7 ps 0.8 lc rgb '#9f3f1f' notitle\n";
    return g.str();
}

// Feeds the script to gnuplot's standard input. pclose waits for the program to end, so the
// picture is finished on return, and only exit status 0 counts as success.
bool plot(const std::string& script) {
    FILE* gnuplot = popen("gnuplot", "w");
    if (!gnuplot) return false;
    std::fwrite(script.data(), 1, script.size(), gnuplot);
    return pclose(gnuplot) == 0;
}

}  // namespace

// Writes the header and one line of values, such as "100,30,7,missions daily,0,1/4" for shard 1 of
// 4.
void writeRunInfo(const fs::path& dir, const RunInfo& info) {
    std::ofstream f(dir / kRunFile, std::ios::binary);
    std::string profiles;
    // Joined with spaces, because a comma would split the cell on reading. A profile name can
    // therefore contain neither.
    for (const auto& p : info.profiles) profiles += (profiles.empty() ? "" : " ") + p;
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%g", info.minutes);
    f << kRunHeader << "\n"
      << info.players << "," << info.days << "," << info.seed << "," << profiles << "," << minutes << ","
      << info.shard << "/" << info.shards << "\n";
}

// On failure `why` holds the message, and info may already be partly overwritten.
bool readRunInfo(const fs::path& dir, RunInfo& info, std::string& why) {
    std::ifstream f(dir / kRunFile, std::ios::binary);
    std::string header, line;
    if (!f || !std::getline(f, header) || !std::getline(f, line)) {
        why = "cannot read " + (dir / kRunFile).string() + ": name folders that 'vornhelm sim' wrote";
        return false;
    }
    const auto cells = splitCsv(line);
    // The count is tested first so that cells[5] exists; npos then stands for a wrong count as
    // well as for a missing slash.
    const auto slash = cells.size() == 6 ? cells[5].find('/') : std::string::npos;
    if (header != kRunHeader || slash == std::string::npos) {
        why = (dir / kRunFile).string() + " is not the run file 'vornhelm sim' writes";
        return false;
    }
    // The number conversions throw on text that does not start with a number and on values out of
    // range; both end as a refusal.
    try {
        info.players = std::stoll(cells[0]);
        info.days = std::stoll(cells[1]);
        info.seed = std::stoull(cells[2]);
        info.profiles = splitWords(cells[3]);
        info.minutes = std::stod(cells[4]);
        info.shard = std::stoll(cells[5].substr(0, slash));
        info.shards = std::stoll(cells[5].substr(slash + 1));
    } catch (const std::exception&) {
        why = (dir / kRunFile).string() + " is not the run file 'vornhelm sim' writes";
        return false;
    }
    // Shards count from 1, so 4/4 is the last valid one of four.
    if (info.shards < 1 || info.shard < 1 || info.shard > info.shards || info.profiles.empty()) {
        why = (dir / kRunFile).string() + " is not the run file 'vornhelm sim' writes";
        return false;
    }
    return true;
}

// Returns false when the input is refused, before an output file is opened, or when the stream of
// summary.csv has failed by the end. Pictures that are missing or failed are only reported on err
// and leave the result unchanged.
bool writeReport(const fs::path& dir, std::ostream& out, std::ostream& err) {
    RunInfo info;
    std::string why;
    std::vector<Cohort> cohorts;
    if (!readRunInfo(dir, info, why) || !readCohorts(dir, info, cohorts)) {
        // An empty `why` means the run file was accepted and readCohorts refused the data.
        err << "vornhelm sim: "
            << (why.empty() ? "the CSV files in " + dir.string() + " are not the ones 'vornhelm sim' writes"
                            : why)
            << "\n";
        return false;
    }
    const std::string lastDay = std::to_string(info.days);
    const bool pictures = haveGnuplot();

    std::ofstream csv(dir / "summary.csv", std::ios::binary);
    csv << "profile,players,measure,reached,p10,median,p90\n";
    std::ostringstream md;
    md << "# Simulated economy\n\n"
       << info.players << " players, " << info.days << " days, seed " << info.seed
       << ". Each day a player starts the game, plays its habit's session through the game's screens "
          "(missions "
          "played by the kit's bot) and quits; the calendar then moves on a day.";
    if (info.minutes > 0)
        md << " Every player plays " << info.minutes << " minutes a day, whatever its profile says.";
    md << "\n\n";
    md << "| profile | players | habit | minutes a day | daily reward | videos watched | wardrobe videos a "
          "day | bot "
          "skill | buys first |\n|---|---|---|---|---|---|---|---|---|\n";
    // This table lists profiles without players too; the sections below skip them.
    for (const Cohort& c : cohorts) {
        const Profile& p = *findProfile(c.name);
        md << "| " << c.name << " | " << c.players.size() << " | " << p.habit << " | " << p.minutesPerDay
           << " | " << (p.claimsDaily ? "yes" : "no") << " | " << static_cast<int>(p.videoShare * 100)
           << "% | " << p.wardrobeVideos << " | " << p.botSkill << " | " << spendName(p.buysFirst) << " |\n";
    }
    if (!pictures) md << "\n(The pictures were not drawn: gnuplot was not found.)\n";

    bool picturesFailed = false;
    for (const Cohort& c : cohorts) {
        // Without players there are no values to take percentiles of.
        if (c.players.empty()) continue;
        const std::size_t n = c.players.size();
        md << "\n## " << c.name << "\n\n";
        if (pictures) {
            bool anyItem = false;
            // Built before the test of anyItem, which this call sets.
            const std::string items = itemsPlot(c, info.days, dir / pictureName("items", c.name), anyItem);
            // plot stands on the left of || so that an earlier failure does not skip the drawing
            // of this picture.
            picturesFailed = !plot(gemsLevelsPlot(c, info.days, dir / pictureName("gems_levels", c.name))) ||
                             picturesFailed;
            md << "![gems and levels of " << c.name << "](" << pictureName("gems_levels", c.name) << ")\n\n";
            if (anyItem) {
                picturesFailed = !plot(items) || picturesFailed;
                md << "![the day each item is first owned, " << c.name << "](" << pictureName("items", c.name)
                   << ")\n\n";
            }
        }
        // Day rows are indexed from 0, so day 30 is index 29.
        const auto last = static_cast<std::size_t>(info.days - 1);
        double won = 0, lost = 0, videos = 0, minutes = 0;
        for (const auto& rows : c.days) {
            for (const auto& row : rows) {
                won += row[kWon];
                lost += row[kLost];
                videos += row[kVideos];
                minutes += row[kMinutes];
            }
        }
        // The averages are per player and day: 100 players over 30 days divide by 3000.
        const double playerDays = static_cast<double>(n) * static_cast<double>(info.days);
        char line[256];
        std::snprintf(
            line, sizeof line,
            "Missions won %.0f, lost %.0f (%.1f%% won); %.1f videos and %.1f minutes a day on average.\n\n",
            won, lost, won + lost > 0 ? 100 * won / (won + lost) : 0.0, videos / playerDays,
            minutes / playerDays);
        md << line;
        md << "| on day " << lastDay << " | 10% | median | 90% |\n|---|---|---|---|\n";
        for (const auto& [label, column] :
             {std::pair{"cash piled up", kCash}, std::pair{"gems", kGems},
              std::pair{"levels unlocked", kLevels}, std::pair{"guns owned", kGuns},
              std::pair{"wardrobe items owned", kWardrobe}}) {
            const auto values = columnOnDay(c, last, column);
            const std::string p10 = number(percentile(values, 0.1)), med = number(percentile(values, 0.5)),
                              p90 = number(percentile(values, 0.9));
            md << "| " << label << " | " << p10 << " | " << med << " | " << p90 << " |\n";
            // For a value on the last day, the "reached" column holds the number of players with a
            // row for that day.
            csv << c.name << "," << n << "," << label << " on day " << lastDay << "," << values.size() << ","
                << p10 << "," << med << "," << p90 << "\n";
        }
        md << "\n| first day reached | price | players | 10% | median | 90% |\n|---|---|---|---|---|---|\n";
        // Writes one milestone to both outputs, which keeps them in agreement; the price goes to
        // the Markdown table only.
        const auto row = [&](const std::string& label, const std::string& price,
                             const std::vector<int>& days) {
            const Spread s = spreadOf(days);
            md << "| " << label << " | " << price << " | " << s.reached << "/" << n << " | " << dayText(s.p10)
               << " | " << dayText(s.median) << " | " << dayText(s.p90) << " |\n";
            csv << c.name << "," << n << "," << label << "," << s.reached << "," << dayText(s.p10) << ","
                << dayText(s.median) << "," << dayText(s.p90) << "\n";
        };
        for (int m = 0; m < 3; ++m) row("level " + std::to_string(kLevelMarks[m]), "", c.levelDay[m]);
        for (const Item& item : catalog())
            row(item.label, std::to_string(item.price), c.reached.at(item.key));

        // The buffer can be reused, since md already holds a copy of the earlier text.
        std::snprintf(
            line, sizeof line,
            "%s: %zu players, on day %s median gems %s, cash %s, levels %s; %.1f%% of missions won\n",
            c.name.c_str(), n, lastDay.c_str(), number(percentile(columnOnDay(c, last, kGems), 0.5)).c_str(),
            number(percentile(columnOnDay(c, last, kCash), 0.5)).c_str(),
            number(percentile(columnOnDay(c, last, kLevels), 0.5)).c_str(),
            won + lost > 0 ? 100 * won / (won + lost) : 0.0);
        out << line;
    }
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is announced.
    std::ofstream(dir / "summary.md", std::ios::binary) << md.str();
    out << "the report: " << (dir / "summary.md").string() << "\n";
    if (!pictures) {
        err << "vornhelm sim: gnuplot was not found, so the pictures were not drawn (the CSV files and "
               "summary.md "
               "were); install gnuplot-nox and run again\n";
    } else if (picturesFailed) {
        err << "vornhelm sim: gnuplot failed on some pictures (its messages are above); the CSV files and "
               "summary.md were written\n";
    }
    return csv.good();
}

}  // namespace sim
