/*
 * Plays a slice of the simulated players in forked processes and gathers their rows into CSV
 * files, or joins the folders of several shards into one. runSim makes a temporary work folder and
 * forks the workers; each writes its players' blocks to a file of its own and sends single bytes
 * down one shared pipe as days and players finish. The parent counts those bytes until the pipe
 * closes, collects the exit statuses, and only then lets joinWorkers interleave the blocks by
 * player index. mergeSim instead concatenates finished files in shard order, which is also player
 * order.
 */
#include "sim/run.hpp"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "sim/catalog.hpp"
#include "sim/player.hpp"
#include "sim/profiles.hpp"
#include "sim/random.hpp"
#include "sim/report.hpp"

namespace sim {

namespace {

namespace fs = std::filesystem;

// Bounds the product in sliceOf: rest and k are at most this, so rest * k stays within 10^18,
// which a signed 64-bit integer holds.
constexpr std::int64_t kMaxShards = 1'000'000'000;

// A Ctrl-C or a kill of the run: the workers are stopped and the saves removed.
volatile std::sig_atomic_t gStopped = 0;
constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Storing the number is all a handler can do safely here. A signal number is never zero, so it
// doubles as the flag, and runSim raises the same signal again after cleaning up.
void noteStop(int signal) { gStopped = signal; }

// sa_flags stays zero, so SA_RESTART is off: a stop signal makes the parent's blocked read()
// return with EINTR instead of resuming, which is how runSim's loop gets to look at gStopped.
void onStopSignals(void (*handler)(int)) {
    for (const int signal : kStoppingSignals) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// A name given twice stays twice in the list and so gets twice the share of players, since playOne
// picks by index modulo the list's size.
std::vector<std::string> chosenProfiles(const SimOptions& options) {
    if (!options.profiles.empty()) return options.profiles;
    std::vector<std::string> all;
    for (const Profile& p : profiles()) all.emplace_back(p.name);
    return all;
}

std::string minutesText(double minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", minutes);
    return text;
}

// One player's block in a worker's file: a header line, its day rows, its item rows.
void playOne(const frontend::Game& game, const SimOptions& options, const std::vector<std::string>& names,
             std::int64_t index, const fs::path& saves, std::ostream& block, int progress) {
    // The index counts from the start of the whole run, not of the slice, so a player has the same
    // profile in any shard. With three names, player 7 gets names[1].
    const std::string& name =
        names[static_cast<std::size_t>(index % static_cast<std::int64_t>(names.size()))];
    // The pointer is not tested: checkOptions has already found each name the user gave, and the
    // default names come from the table itself.
    const Profile& profile = *findProfile(name);
    const fs::path save = saves / ("player" + std::to_string(index) + ".sqlite3");
    std::vector<DayRow> rows;
    std::vector<ItemReached> reached;
    {
        // The Player lives only inside this block, so it is destroyed before the files of its save
        // are removed below.
        Player player(game, profile, playerSeed(options.seed, index), save, options.minutes);
        for (std::int64_t d = 0; d < options.days; ++d) {
            rows.push_back(player.playDay());
            // One byte per write: the workers share the pipe, and writes this small are never
            // split or mixed. The result is dropped because the bytes feed only the progress bar,
            // not the results.
            const char tick = 'd';
            (void)!write(progress, &tick, 1);
        }
        reached = player.reached();
    }
    // SQLite may leave these companion files beside the database; an absent one is no error.
    // Removing them after each player keeps the work folder from growing with the number of
    // players.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        fs::remove(save.string() + suffix, ignored);
    }
    // The counts let joinWorkers split the block without looking into the rows: "P 12 30 4" means
    // that 30 day rows and then 4 item rows of player 12 follow.
    block << "P " << index << " " << rows.size() << " " << reached.size() << "\n";
    for (const DayRow& r : rows) {
        block << index << "," << name << "," << r.day << "," << r.gems << "," << r.cash << "," << r.levels
              << "," << r.guns << "," << r.wardrobe << "," << r.videos << "," << r.won << "," << r.lost << ","
              << minutesText(r.minutes) << "\n";
    }
    for (const ItemReached& r : reached) {
        block << index << "," << name << "," << catalog()[static_cast<std::size_t>(r.item)].key << ","
              << r.day << "\n";
    }
    const char done = 'p';
    (void)!write(progress, &done, 1);
}

// A worker process: every jobs-th player of the slice from its own first one.
[[noreturn]] void worker(const frontend::Game& game, const SimOptions& options,
                         const std::vector<std::string>& names, Slice slice, int w, int jobs,
                         const fs::path& work, int progress) {
    int status = 0;
    // An exception must not leave this function: the child would carry on in the caller's code as
    // if it were a second parent.
    try {
        std::ofstream file(work / ("worker" + std::to_string(w) + ".txt"), std::ios::binary);
        // With a slice of [10, 20) and 4 jobs, worker 1 plays 11, 15 and 19. joinWorkers finds
        // each player's file by the same stride, so the two must change together.
        for (std::int64_t p = slice.first + w; p < slice.last; p += jobs)
            playOne(game, options, names, p, work, file, progress);
        // Closing writes out what is still buffered, so a full disk shows in the stream's state
        // before it is tested.
        file.close();
        if (!file) throw std::runtime_error("cannot write the worker's file in " + work.string());
    } catch (const std::exception& e) {
        std::cerr << "vornhelm sim: a simulated player's game stopped: " << e.what() << "\n";
        status = 1;
    }
    // _exit skips the exit handlers and static destructors copied from the parent, and it flushes
    // no streams either, so that is done by hand first.
    std::cout.flush();
    std::cerr.flush();
    _exit(status);
}

// Rounds to whole seconds before splitting, so 59.6 gives "1m00s" and not "0m60s"; 3725 gives
// "1h02m".
std::string duration(double seconds) {
    const auto s = static_cast<std::int64_t>(std::llround(seconds));
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%" PRId64 "h%02" PRId64 "m", s / 3600, s / 60 % 60);
    } else {
        std::snprintf(text, sizeof text, "%" PRId64 "m%02" PRId64 "s", s / 60, s % 60);
    }
    return text;
}

// The bar on a terminal: players done, days simulated, time left at the pace so far.
class ProgressBar {
public:
    ProgressBar(bool shown, std::int64_t players, std::int64_t days, std::ostream& out)
        : shown_(shown),
          players_(players),
          days_(days),
          out_(out),
          start_(std::chrono::steady_clock::now()) {}

    // Draws at most once in 200 ms unless forced; the forced call after the loop makes the bar end
    // on the final counts.
    void update(std::int64_t playersDone, std::int64_t daysDone, bool force) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - drawn_ < std::chrono::milliseconds(200)) return;
        drawn_ = now;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        const double share = days_ > 0 ? static_cast<double>(daysDone) / static_cast<double>(days_) : 1;
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(share * kWidth);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(kWidth, '.');
        // The time left scales the elapsed time by the days still to do: 20 seconds at a share of
        // 0.25 leaves 20 * 0.75 / 0.25 = 60, shown as "1m00s left". Before the first day is done
        // the share is zero and cannot be divided by.
        const std::string left = daysDone > 0 ? duration(elapsed * (1 - share) / share) + " left" : "";
        // The carriage return redraws over the same line, and the trailing spaces cover the end of
        // a slightly longer previous text.
        out_ << "\r[" << bar << "] " << playersDone << "/" << players_ << " players, " << daysDone << "/"
             << days_ << " days, " << left << "   " << std::flush;
    }
    void finish() {
        if (shown_) out_ << "\n";
    }

private:
    bool shown_;
    std::int64_t players_;
    std::int64_t days_;
    std::ostream& out_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_{};
};

// Copies the workers' blocks into days.csv and items.csv in player order.
bool joinWorkers(const fs::path& work, int jobs, Slice slice, const fs::path& outDir, std::string& why) {
    std::vector<std::ifstream> files;
    files.reserve(static_cast<std::size_t>(jobs));
    for (int w = 0; w < jobs; ++w)
        files.emplace_back(work / ("worker" + std::to_string(w) + ".txt"), std::ios::binary);
    std::ofstream days(outDir / kDaysFile, std::ios::binary);
    std::ofstream items(outDir / kItemsFile, std::ios::binary);
    days << kDaysHeader << "\n";
    items << kItemsHeader << "\n";
    std::string line;
    for (std::int64_t p = slice.first; p < slice.last; ++p) {
        // No sorting or seeking is needed: each worker wrote its players in rising order, so the
        // next unread block of this file is player p's. With a slice from 10 and 4 jobs, player 15
        // comes from file 1, right after player 11.
        std::ifstream& in = files[static_cast<std::size_t>((p - slice.first) % jobs)];
        std::string tag;
        std::int64_t index = 0, dayRows = 0, itemRows = 0;
        // Also catches a file that could not be opened or ended early, since the extraction then
        // fails.
        if (!(in >> tag >> index >> dayRows >> itemRows) || tag != "P" || index != p) {
            why = "a worker's results for player " + std::to_string(p) + " are missing";
            return false;
        }
        // The extraction stops before the header's newline; without this call the first day row
        // would be read as an empty line.
        std::getline(in, line);
        for (std::int64_t i = 0; i < dayRows && std::getline(in, line); ++i) days << line << "\n";
        for (std::int64_t i = 0; i < itemRows && std::getline(in, line); ++i) items << line << "\n";
    }
    days.close();
    items.close();
    if (!days || !items) {
        why = "cannot write into " + outDir.string();
        return false;
    }
    return true;
}

// The output folder exists (made if need be) and takes files; else what to do, in a line.
std::string prepareOut(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty()) return "--out needs a folder to write the results into";
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        return dir.string() + " is a file, not a folder: give --out a folder (it is made if absent)";
    fs::create_directories(dir, ec);
    if (ec)
        return "cannot make the folder " + dir.string() + ": " + ec.message() +
               "; give --out a folder you can write";
    // An existing folder passes create_directories even when it is read-only, so only a real write
    // tells. Finding out here costs nothing; finding out in joinWorkers would cost the whole run.
    const fs::path probe = dir / ".vornhelm-sim-probe";
    {
        std::ofstream f(probe, std::ios::binary);
        if (!f || !(f << "x") || !(f.flush())) {
            return "cannot write into " + dir.string() + "; give --out a folder you can write";
        }
    }
    fs::remove(probe, ec);
    return "";
}

}  // namespace

// Each slice ends where the next begins, and the last bound is exactly players. Ten players in 3
// shards give the bounds 0, 3, 6 and 10, so the slices are [0, 3), [3, 6) and [6, 10).
Slice sliceOf(std::int64_t players, std::int64_t shard, std::int64_t shards) {
    // players * k / shards without overflow: checkOptions keeps shards <= players and
    // below kMaxShards, so the remainder's product fits.
    const std::int64_t whole = players / shards, rest = players % shards;
    const auto bound = [&](std::int64_t k) { return whole * k + rest * k / shards; };
    return {bound(shard - 1), bound(shard)};
}

bool parseShard(const std::string& text, std::int64_t& shard, std::int64_t& shards) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return false;
    const auto number = [](const std::string& s, std::int64_t& v) {
        // Digits only, so signs, spaces and a second slash are refused, and at most 18 of them, so
        // stoll cannot overflow and throw.
        if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        v = std::stoll(s);
        return true;
    };
    return number(text.substr(0, slash), shard) && number(text.substr(slash + 1), shards) && shard >= 1 &&
           shard <= shards;
}

int availableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page has one thread and no processes to share out
#else
    // Counts the processors in this process's affinity mask rather than those of the machine, so a
    // limit set with taskset is respected.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
#endif
}

std::string checkOptions(const SimOptions& options) {
    if (options.players <= 0) return "--players must be 1 or more";
    if (options.days <= 0) return "--days must be 1 or more";
    if (options.jobs <= 0) return "--jobs must be 1 or more";
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(options.minutes >= 0 && options.minutes <= 24 * 60))
        return "--minutes must be from 0 (each profile's own) to 1440";
    // Together with the next check this guarantees sliceOf a divisor of at least 1 and every shard
    // at least one player.
    if (options.shard < 1 || options.shard > options.shards)
        return "--shard must be K/M with 1 <= K <= M, such as 2/8";
    if (options.shards > options.players || options.shards > kMaxShards)
        return "--shard K/M cannot cut the players into more slices than there are players";
    for (const std::string& name : options.profiles) {
        if (!findProfile(name)) return "no profile named '" + name + "'; the profiles are " + profileNames();
    }
    return "";
}

int runSim(const frontend::Game& game, const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (const std::string why = checkOptions(options); !why.empty()) {
        err << "vornhelm sim: " << why << "\n";
        return 2;
    }
    if (const std::string why = prepareOut(options.out); !why.empty()) {
        err << "vornhelm sim: " << why << "\n";
        return 2;
    }
    const std::vector<std::string> names = chosenProfiles(options);
    const Slice slice = sliceOf(options.players, options.shard, options.shards);
    const std::int64_t count = slice.last - slice.first;
    // More workers than players would leave some with nothing to play.
    const int jobs = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(options.jobs, count)));

    // mkdtemp replaces the X's in place, so afterwards pattern holds the path of a new folder that
    // no other run shares.
    std::string pattern = (fs::temp_directory_path() / "vornhelm-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        err << "vornhelm sim: cannot make a folder in " << fs::temp_directory_path().string()
            << " for the players' saves: " << std::strerror(errno) << "\n";
        return 2;
    }
    const fs::path work = pattern;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        err << "vornhelm sim: cannot start the workers: " << std::strerror(errno) << "\n";
        return 2;
    }
    // Text still buffered at the fork would be copied into each child and printed again when the
    // child flushes.
    std::cout.flush();
    std::cerr.flush();
    gStopped = 0;
    // Set before the first fork, so that a stop arriving while workers are being started is noted
    // rather than ending the parent with the work folder left behind.
    onStopSignals(noteStop);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The child inherits noteStop, which would only set a flag; with the default action
            // back, the parent's SIGTERM ends it.
            onStopSignals(SIG_DFL);
            close(pipeEnds[0]);
            worker(game, options, names, slice, w, jobs, work, pipeEnds[1]);
        }
        if (pid < 0) {
            err << "vornhelm sim: cannot start a worker: " << std::strerror(errno) << "\n";
            // The workers already started play on to their end; the count of workers checked after
            // the loop then marks the run as failed.
            break;
        }
        workers.push_back(pid);
    }
    // read() reports the end of the pipe only once every write end is closed. If the parent kept
    // its own, the loop below would never finish.
    close(pipeEnds[1]);

    ProgressBar bar(options.progressBar, count, count * options.days, out);
    std::int64_t playersDone = 0, daysDone = 0;
    char ticks[256];
    for (;;) {
        const ssize_t n = read(pipeEnds[0], ticks, sizeof ticks);
        // Tested before EINTR, because a stop signal also shows up as an interrupted read and
        // would otherwise just be retried.
        if (gStopped) break;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) (ticks[i] == 'd' ? daysDone : playersDone) += 1;
        bar.update(playersDone, daysDone, false);
    }
    close(pipeEnds[0]);
    if (gStopped) {
        for (const pid_t pid : workers) kill(pid, SIGTERM);
        // The workers are waited for before the folder is removed, so that none is still creating
        // files in it.
        for (const pid_t pid : workers) waitpid(pid, nullptr, 0);
        std::error_code ignored;
        fs::remove_all(work, ignored);
        bar.finish();
        onStopSignals(SIG_DFL);
        // With the default action restored, the process dies of the signal itself, so the calling
        // shell sees an interrupted command and not an ordinary exit status.
        raise(gStopped);
        return 1;
    }
    onStopSignals(SIG_DFL);
    bar.update(playersDone, daysDone, true);
    bar.finish();
    bool failed = static_cast<int>(workers.size()) != jobs;
    for (const pid_t pid : workers) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A worker ended by a signal has no exit status, so it is counted as failed before the
        // status is looked at.
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    std::string why;
    // After a failure no CSV file is opened, so results already in the output folder stay as they
    // were. The work folder is removed in either case.
    const bool joined = !failed && joinWorkers(work, jobs, slice, options.out, why);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    if (!joined) {
        err << "vornhelm sim: "
            << (failed ? "a worker failed (its message is above); nothing was written" : why) << "\n";
        return 1;
    }
    // names is the resolved list, so run.csv records the profiles really played even when the
    // options named none, and mergeSim can compare the lists directly.
    writeRunInfo(options.out, {options.players, options.days, options.seed, names, options.minutes,
                               options.shard, options.shards});
    // A shard stops here because percentiles of part of the players cannot be combined into those
    // of the whole.
    if (options.shards > 1) {
        out << "shard " << options.shard << "/" << options.shards << ": players " << slice.first << " to "
            << slice.last - 1 << " in " << options.out.string()
            << "; 'vornhelm sim merge --out DIR' with every shard's folder writes the report\n";
        return 0;
    }
    return writeReport(options.out, out, err) ? 0 : 1;
}

// Needs at least one folder, since the first one sets what the others must match. The folders may
// come in any order.
int mergeSim(const std::vector<fs::path>& shards, const fs::path& outDir, std::ostream& out,
             std::ostream& err) {
    std::vector<RunInfo> infos(shards.size());
    for (std::size_t i = 0; i < shards.size(); ++i) {
        std::string why;
        if (!readRunInfo(shards[i], infos[i], why)) {
            err << "vornhelm sim merge: " << why << "\n";
            return 2;
        }
    }
    const RunInfo& first = infos.front();
    // Entry k points to the folder of shard k + 1, inside the caller's list. A filled slot reveals
    // a shard given twice, and a null one left at the end a missing shard.
    std::vector<const fs::path*> byShard(static_cast<std::size_t>(first.shards), nullptr);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const RunInfo& info = infos[i];
        if (info.players != first.players || info.days != first.days || info.seed != first.seed ||
            info.profiles != first.profiles || info.minutes != first.minutes || info.shards != first.shards) {
            err << "vornhelm sim merge: " << shards[i].string() << " is a shard of another run than "
                << shards.front().string()
                << " (players, days, seed, profiles, minutes or shard count differ)\n";
            return 2;
        }
        auto& slot = byShard[static_cast<std::size_t>(info.shard - 1)];
        if (slot) {
            err << "vornhelm sim merge: " << slot->string() << " and " << shards[i].string()
                << " are both shard " << info.shard << "/" << info.shards << "\n";
            return 2;
        }
        slot = &shards[i];
    }
    for (std::size_t k = 0; k < byShard.size(); ++k) {
        if (!byShard[k]) {
            err << "vornhelm sim merge: shard " << k + 1 << "/" << first.shards
                << " is missing; name every shard's folder\n";
            return 2;
        }
    }
    if (const std::string why = prepareOut(outDir); !why.empty()) {
        err << "vornhelm sim merge: " << why << "\n";
        return 2;
    }
    for (const char* file : {kDaysFile, kItemsFile}) {
        // The file is gathered in memory and the output opened only after every shard's copy has
        // been read, so outDir may itself be one of the shard folders.
        std::ostringstream joined;
        for (std::size_t k = 0; k < byShard.size(); ++k) {
            std::ifstream in(*byShard[k] / file, std::ios::binary);
            std::string line;
            if (!std::getline(in, line)) {
                err << "vornhelm sim merge: cannot read " << (*byShard[k] / file).string() << "\n";
                return 2;
            }
            // Each shard's file begins with the same header; only the first is kept, and the rows
            // of the others follow directly.
            if (k == 0) joined << line << "\n";
            while (std::getline(in, line)) joined << line << "\n";
        }
        std::ofstream f(outDir / file, std::ios::binary);
        f << joined.str();
        if (!f) {
            err << "vornhelm sim merge: cannot write " << (outDir / file).string() << "\n";
            return 2;
        }
    }
    // The merged folder is recorded as shard 1 of 1, just as an undivided run would record itself.
    RunInfo whole = first;
    whole.shard = 1;
    whole.shards = 1;
    writeRunInfo(outDir, whole);
    return writeReport(outDir, out, err) ? 0 : 1;
}

}  // namespace sim
