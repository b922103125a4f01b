/*
 * Starts the player as a child process, times its death from a plan, and compares the save it
 * leaves with the frames it acknowledged over a pipe. run draws a plan for each kill and hands it
 * to life, which spawns, aims, reaps, drains the pipe and then checks, in that order. The
 * acknowledgements build up model_ and lastAck_, which outlive a life: a readable save resets them
 * to what it holds, and a failure in run clears them for a new save. A second channel, the mapped
 * FlushWatch page, tells where the player was when it died.
 */
#include "tests/durability/harness/soak.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill and sigaction are POSIX, declared here
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "tests/durability/harness/save_check.hpp"

// POSIX leaves this declaration to the program. It passes the harness's own environment on to the
// player.
extern char** environ;

namespace durability {

namespace fs = std::filesystem;

namespace {

// The pipe's end in the player: a number no other file of a fresh process has.
constexpr int kPlayerAckFd = 63;
// A life that goes this long without ending has hung.
constexpr std::int64_t kHangNs = 120'000'000'000;
// Closer than this to the moment, the harness stops sleeping and watches the clock.
constexpr std::int64_t kSpinNs = 2'000'000;

// The page is reused by every life and keeps what a killed player last stored in it. A write lock
// left set from the life before would be counted as this one's, so this has to run before the
// spawn.
void resetWatch(FlushWatch& w) {
    w.stage = FlushWatch::kStarting;
    w.writeLock = 0;
    w.walWrite = 0;
    w.checkpoint = 0;
    w.lockedAtNs = 0;
    w.unlockedAtNs = 0;
}

// The player's pipe, read as the bytes come.
class Pipe {
public:
    // Non-blocking, so the read loop in pump ends with EAGAIN once the pipe is empty instead of
    // waiting there past its timeout.
    explicit Pipe(int fd) : fd_(fd) { fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK); }
    ~Pipe() { close(fd_); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Waits at most `timeoutNs` for bytes, then hands everything there is to the reader.
    // True once the player's end is closed.
    bool pump(AckReader& reader, std::int64_t timeoutNs) {
        if (eof_) return true;
        pollfd p{fd_, POLLIN, 0};
        // Rounded up to whole milliseconds: 2'500'000 ns waits 3 ms. Rounding down would turn a
        // wait under 1 ms into 0, and a caller's loop into a busy one.
        const int ms = timeoutNs <= 0 ? 0 : static_cast<int>((timeoutNs + 999'999) / 1'000'000);
        // A timeout and a failed poll look the same to the caller, which tries again. A closed
        // writer does wake poll, and the read below then returns 0.
        if (poll(&p, 1, ms) <= 0) return false;
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                reader.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                continue;
            }
            if (n == 0) eof_ = true;
            // Only an interrupted read is tried again. An empty pipe (EAGAIN) falls through to the
            // return with eof_ still false.
            if (n < 0 && errno == EINTR) continue;
            return eof_;
        }
    }

private:
    int fd_;
    bool eof_ = false;
};

std::string statusText(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

// These names are also the keys of SoakTotals::byAim, so they show up in the summary line as well
// as in the log.
const char* aimName(KillPlan::Aim aim) {
    switch (aim) {
        case KillPlan::Aim::Flush:
            return "flush";
        case KillPlan::Aim::Frame:
            return "frame";
        case KillPlan::Aim::Startup:
            return "startup";
        case KillPlan::Aim::InputCommit:
            return "input-commit";
        case KillPlan::Aim::None:
            return "none";
    }
    return "?";
}

Soak::Soak(fs::path player, const fs::path& parent, std::ostream& log)
    : player_(std::move(player)), log_(log) {
    // mkdtemp fills in the XXXXXX in place, so the string has to be writable, and it holds the
    // real folder name afterwards.
    std::string pattern = (parent / "vornhelm-durability-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder under " + parent.string());
    dir_ = pattern;
    save_ = dir_ / "save.sqlite3";
    watchFile_ = dir_ / "flush-watch";
    watch_ = mapFlushWatch(watchFile_.string(), true);
    if (!watch_) throw std::runtime_error("cannot map " + watchFile_.string());
}

Soak::~Soak() {
    munmap(watch_, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!keep_) fs::remove_all(dir_, ignored);
}

// An acknowledgement carries changes, not the whole save: a key it does not name keeps its earlier
// value in model_. The values are moved out, so the copy kept in lastAckThisLife_ is good for its
// frame number and timestamps, not for its changes.
void Soak::take(Ack ack) {
    for (auto& [key, value] : ack.changes) model_.insert_or_assign(std::move(key), std::move(value));
    lastAck_ = ack.frame;
    ++acksThisLife_;
    ++framesAcked_;
    lastAckThisLife_ = std::move(ack);
}

std::string Soak::playerLog() const {
    std::ifstream in(dir_ / "player.log");
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // The tail is kept, since what the player said last is nearest to its end. A log that cannot
    // be opened gives an empty string.
    if (s.size() > 4000) s = "..." + s.substr(s.size() - 4000);
    return s;
}

LifeResult Soak::life(const KillPlan& plan) {
    resetWatch(*watch_);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0 || fds[1] == kPlayerAckFd) throw std::runtime_error("cannot make a pipe");

    std::vector<std::string> args = {player_.string(),
                                     "--save",
                                     save_.string(),
                                     "--ack-fd",
                                     std::to_string(kPlayerAckFd),
                                     "--watch",
                                     watchFile_.string(),
                                     "--seed",
                                     std::to_string(plan.playerSeed)};
    // Only this aim asks the player to kill itself through plan.inputCommit. Other self-inflicted
    // ends, such as the faults, come in through playerArgs.
    if (plan.aim == KillPlan::Aim::InputCommit)
        args.insert(args.end(), {"--die-after-input-commit", std::to_string(plan.inputCommit)});
    args.insert(args.end(), plan.playerArgs.begin(), plan.playerArgs.end());
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn. The closing nullptr is what marks the end of the list.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both ends of the pipe are close-on-exec, but the duplicate on kPlayerAckFd is not, so that
    // is the number under which the player inherits the write end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], kPlayerAckFd);
    const std::string logPath = (dir_ / "player.log").string();
    // Truncated at each start, so the log holds the standard error of the current life alone.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Taken before the spawn, so the startup time measured from it includes the process's own
    // creation.
    const std::int64_t spawnedNs = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The harness must drop its copy of the write end. While it stayed open the pipe would never
    // report its end, and the player's death would go unnoticed.
    close(fds[1]);
    // posix_spawn returns the error number itself, hence strerror on the result and not on errno.
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + player_.string() + ": " + std::strerror(spawned));
    }

    Pipe pipe(fds[0]);
    AckReader reader;
    // Only the counters of this life start over. model_ and lastAck_ carry on from the save the
    // last life left.
    acksThisLife_ = 0;
    lastAckThisLife_.reset();
    std::optional<std::int64_t> firstAckNs;
    std::string protocolProblem;
    bool ended = false;
    const auto pump = [&](std::int64_t timeoutNs) {
        // One pump can bring several acknowledgements or part of one, so the loop below takes as
        // many as the reader can complete. Once true, ended stays true.
        ended = pipe.pump(reader, timeoutNs) || ended;
        while (auto ack = reader.next()) {
            // Frames must follow one another without a gap, across lives too. With lastAck_ at 41,
            // a 43 is reported as acknowledged after frame 41. The first such message is kept, and
            // take moves lastAck_ on regardless.
            if (ack->frame != lastAck_ + 1 && protocolProblem.empty())
                protocolProblem = "frame " + std::to_string(ack->frame) + " was acknowledged after frame " +
                                  std::to_string(lastAck_);
            if (!firstAckNs) firstAckNs = monotonicNs();
            take(std::move(*ack));
        }
    };
    // Until `ns` on the monotonic clock, reading what comes; the last stretch by the clock.
    const auto waitUntil = [&](std::int64_t ns) {
        while (!ended && ns - monotonicNs() > kSpinNs) pump(ns - monotonicNs() - kSpinNs);
        // pump may oversleep by up to a millisecond from its rounding, which the 2 ms of kSpinNs
        // leave room for. With 10 ms to go it polls for 8 and spins through the rest.
        while (monotonicNs() < ns) {
        }
    };
    const auto hung = [&] { return monotonicNs() - spawnedNs > kHangNs; };

    bool weKilled = false;
    const auto killNow = [&] {
        // If the pipe has already closed, no signal is sent and weKilled stays false, which is how
        // a self-inflicted death is told apart later. The child is not reaped until waitpid below,
        // so the pid cannot have passed to another process.
        if (!ended) weKilled = kill(pid, SIGKILL) == 0;
    };

    switch (plan.aim) {
        case KillPlan::Aim::Startup:
            // With the initial startupNs_ of 50 ms and a jitter of 0.5, the kill comes 25 ms after
            // the spawn.
            waitUntil(spawnedNs + static_cast<std::int64_t>(plan.jitter * static_cast<double>(startupNs_)));
            killNow();
            break;
        case KillPlan::Aim::None:
            while (!ended && !hung()) pump(100'000'000);
            // Reached with the pipe closed in the expected case, where it does nothing. It kills
            // only a player that has hung.
            killNow();
            break;
        case KillPlan::Aim::Flush: {
            while (!ended && !hung() && acksThisLife_ < plan.afterFrames) pump(100'000'000);
            // The player marks the write lock in the shared page the moment its flush takes it,
            // which the harness sees within a fraction of a microsecond by watching the page
            // (the pipe would tell it tens of microseconds late, about a flush's length). The
            // kill then lands a random part of the last flush's length later.
            const std::int64_t length =
                lastAckThisLife_ ? std::max<std::int64_t>(
                                       lastAckThisLife_->flushEndNs - lastAckThisLife_->flushBeginNs, 1000)
                                 : 20'000;
            // Zero means the lock was not seen, because the player ended or hung first. Both flags
            // are tested below so that a save made between frames does not set off a kill meant
            // for a frame's flush.
            std::int64_t seenNs = 0;
            for (std::uint32_t spins = 0; !ended && !hung(); ++spins) {
                if (watch_->stage == FlushWatch::kInFrame && watch_->writeLock != 0) {
                    seenNs = monotonicNs();
                    break;
                }
                // Now and then, so the pipe never fills and a dead player is noticed.
                if (spins % 4096 == 0) pump(0);
            }
            // For a last flush of 50'000 ns and a jitter of 0.5 the kill comes 30'000 ns after the
            // lock was seen. The factor 1.2 stretches the window to 60'000 ns, so some kills fall
            // just after the commit, where a frame can be saved but not yet acknowledged.
            const std::int64_t at =
                seenNs + static_cast<std::int64_t>(plan.jitter * 1.2 * static_cast<double>(length));
            while (seenNs != 0 && monotonicNs() < at) {
            }
            killNow();
            break;
        }
        case KillPlan::Aim::Frame:
        // An InputCommit player normally dies by its own hand during these loops, which sets ended
        // and stops them. One that makes too few commits is killed here like a Frame plan.
        case KillPlan::Aim::InputCommit: {
            while (!ended && !hung() && acksThisLife_ < plan.afterFrames) pump(100'000'000);
            // A moment in the step after a fresh acknowledgement, as long as the step before;
            // one already past when the harness reads the acknowledgement waits for the next.
            for (int tries = 0; tries < 20 && !ended && !hung(); ++tries) {
                const std::int64_t seen = acksThisLife_;
                while (!ended && acksThisLife_ == seen && !hung()) pump(0);
                if (ended || acksThisLife_ == seen) break;
                const Ack& a = *lastAckThisLife_;
                // If the last step took 16 ms up to its acknowledgement and the jitter is 0.25,
                // the kill is due 4 ms after that acknowledgement was sent.
                const std::int64_t at =
                    a.sentNs +
                    static_cast<std::int64_t>(plan.jitter * static_cast<double>(a.sentNs - a.stepStartNs));
                // A moment already gone is not used, as killing late would crowd the kills just
                // behind the read. After 20 misses the kill lands wherever the player is.
                if (monotonicNs() < at) {
                    while (monotonicNs() < at) {
                    }
                    break;
                }
            }
            killNow();
            break;
        }
    }

    int status = 0;
    // The player has to be dead before the watch page and the save are read, or both could still
    // change. A signal to the harness only restarts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Whatever the player wrote before it died was acknowledged: read it all.
    for (const std::int64_t until = monotonicNs() + kHangNs; !ended && monotonicNs() < until;)
        pump(100'000'000);
    // A life killed before its first acknowledgement has no such time, and the earlier estimate
    // stands.
    if (firstAckNs) startupNs_ = *firstAckNs - spawnedNs;

    LifeResult result;
    result.acks = acksThisLife_;
    Death& d = result.death;
    d.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // A SIGKILL that killNow did not send. It counts as expected for InputCommit and None; under
    // another aim it is reported below as the player ending by itself.
    d.selfKilled = d.killed && !weKilled;
    d.stage = static_cast<FlushWatch::Stage>(watch_->stage.load());
    d.inTransaction = watch_->writeLock != 0;
    d.inWalWrite = watch_->walWrite != 0;
    d.inCheckpoint = watch_->checkpoint != 0;
    if (!d.killed ||
        (d.selfKilled && plan.aim != KillPlan::Aim::InputCommit && plan.aim != KillPlan::Aim::None)) {
        d.exitedBy = statusText(status);
        if (!reader.playerError().empty()) d.exitedBy += ": " + reader.playerError();
        const std::string said = playerLog();
        if (!said.empty()) d.exitedBy += "\n  the player's standard error:\n" + said;
    }

    const std::int64_t checkNs = monotonicNs();
    result.lifeNs = checkNs - spawnedNs;
    const SaveReading reading = readSave(save_, dir_ / "check");
    const Verdict verdict = checkSave(reading, model_, lastAck_);
    result.ahead = verdict.ahead;
    // The causes are tried from the outside in: an unplanned exit or a broken pipe can itself make
    // the save differ from the model, so it is named before the verdict on the save.
    if (!d.exitedBy.empty()) {
        result.problem = "the player ended by itself (" + d.exitedBy + ")";
    } else if (!reader.protocolError().empty()) {
        result.problem = "the player's pipe: " + reader.protocolError();
    } else if (!protocolProblem.empty()) {
        result.problem = protocolProblem;
    } else if (hung()) {
        result.problem = "the player went on for two minutes without being killed";
    } else {
        result.problem = verdict.problem;
    }
    result.checkNs = monotonicNs() - checkNs;
    // The next life starts from what the save holds, right or wrong.
    if (reading.problem.empty()) {
        // Needed when the save is one frame ahead. With 40 acknowledged and 41 in the save,
        // lastAck_ becomes 41, so 42 is the next frame expected and the writes of 41 are in the
        // model.
        model_ = reading.keys;
        lastAck_ = verdict.savedFrame;
    }
    return result;
}

// A failed save is no ground to check later kills on: it goes aside with the player's log,
// and the next life starts a new save, as after a reinstall.
fs::path Soak::setAside(const std::string& name) {
    fs::path to = dir_ / name;
    fs::create_directories(to);
    // The side files move with the save. A -wal or -journal left behind would lie beside the next
    // save under the name SQLite looks for.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = save_.string() + suffix;
        if (fs::exists(from)) fs::rename(from, to / (save_.filename().string() + suffix));
    }
    std::error_code ignored;
    fs::rename(dir_ / "player.log", to / "player.log", ignored);
    // The books are read before the model is cleared, or this save's purchases would be missing
    // from the totals. With lastAck_ at 0, the new save's first frame must be 1.
    setAsideBooks_ += readBooks(model_);
    ++setAside_;
    model_.clear();
    lastAck_ = 0;
    return to;
}

// The order of the draws is part of what a seed means: one added or moved in the middle changes
// the fields after it in every plan.
KillPlan Soak::draw(std::mt19937_64& rng) const {
    std::uniform_real_distribution<double> unit(0, 1);
    KillPlan plan;
    const double aim = unit(rng);
    // One draw picks the aim: 0.62 is a Frame. The shares are 45% Flush, 25% Frame, 10% Startup
    // and 20% InputCommit.
    plan.aim = aim < 0.45   ? KillPlan::Aim::Flush
               : aim < 0.70 ? KillPlan::Aim::Frame
               : aim < 0.80 ? KillPlan::Aim::Startup
                            : KillPlan::Aim::InputCommit;
    // A fifth of the kills in the splash screen (about 25 frames), the rest in the menu,
    // up to some 7 s of play.
    plan.afterFrames =
        unit(rng) < 0.2 ? 1 + static_cast<int>(unit(rng) * 25) : 25 + static_cast<int>(unit(rng) * 200);
    plan.jitter = unit(rng);
    // The first or the second commit between frames.
    plan.inputCommit = 1 + static_cast<std::uint32_t>(rng() % 2);
    plan.playerSeed = rng();
    return plan;
}

SoakTotals Soak::run(int kills, std::uint64_t seed) {
    SoakTotals t;
    const std::int64_t startNs = monotonicNs();
    for (int k = 1; k <= kills; ++k) {
        // Each kill's plan from the seed and its number alone, so a replay of kill k needs
        // only the seed.
        std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(k));
        const KillPlan plan = draw(rng);
        const LifeResult r = life(plan);
        ++t.kills;
        ++t.byAim[aimName(plan.aim)];
        const Death& d = r.death;
        // One flag is enough, since a checkpoint or a WAL write can be under way without the write
        // lock being marked. The stage then sorts the kill into exactly one of the three counters
        // below.
        const bool inFlush = d.inTransaction || d.inCheckpoint || d.inWalWrite;
        if (inFlush) {
            ++t.inFlush;
            if (d.stage == FlushWatch::kInFrame) {
                ++t.inFrameFlush;
            } else if (d.stage == FlushWatch::kBetweenFrames) {
                ++t.inInputSave;
            } else {
                ++t.inOpenOrQuit;
            }
        }
        if (d.inWalWrite) ++t.inWalWrite;
        if (d.inCheckpoint) ++t.inCheckpoint;
        if (r.ahead) ++t.ahead;
        if (d.selfKilled) ++t.selfKilled;
        // A kill that is both inside a flush and ahead counts once here, so this can be less than
        // inFlush and ahead added together.
        if (inFlush || r.ahead) ++t.aroundFlush;
        if (verbose_) {
            // In the order of FlushWatch::Stage, whose value is the index. The min keeps a larger
            // value inside the array.
            static constexpr const char* kStages[] = {"starting", "between frames", "in a frame",
                                                      "restarting"};
            log_ << "kill " << k << ": aim " << aimName(plan.aim) << " after " << r.acks << " frames; "
                 << (d.selfKilled ? "killed itself " : "") << kStages[std::min<std::uint32_t>(d.stage, 3)]
                 << (d.inTransaction ? ", in a write transaction" : "")
                 << (d.inWalWrite ? ", writing the WAL" : "") << (d.inCheckpoint ? ", checkpointing" : "")
                 << (r.ahead ? ", committed not acknowledged" : "") << " (life " << r.lifeNs / 1'000'000
                 << " ms, check " << r.checkNs / 1'000'000 << " ms)\n";
        }
        if (r.problem) {
            ++t.failures;
            // Before the save is set aside, because its new place is still under dir_, which the
            // destructor removes unless keep was called.
            keep();
            const fs::path kept = setAside("failed-kill-" + std::to_string(k));
            // The replay line asks for k kills, not one: the plan of kill k needs only the seed,
            // but the save it meets was built up by the lives before it.
            log_ << "durability: FAILED at kill " << k << " of " << kills << " (seed " << seed << ", aim "
                 << aimName(plan.aim) << ", after " << r.acks << " frames of its life): " << *r.problem
                 << "\n"
                 << "  replay: VORNHELM_SOAK_SEED=" << seed << " VORNHELM_SOAK_KILLS=" << k << "\n"
                 << "  the save and the player's log are kept in " << kept.string()
                 << "; the soak goes on from a new save" << std::endl;
        }
    }
    t.framesAcked = framesAcked_;
    t.books = setAsideBooks_;
    // model_ now holds the save still in use, and setAsideBooks_ the failed ones. Two failures
    // make three saves.
    t.books += readBooks(model_);
    t.saves = setAside_ + 1;
    t.seconds = static_cast<double>(monotonicNs() - startNs) / 1e9;
    return t;
}

std::string summaryLine(const SoakTotals& t, std::uint64_t seed) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", t.seconds);
    std::string aims;
    // byAim is a std::map, so the aims come out in alphabetical order, as in "flush=45 frame=25
    // input-commit=20 startup=10". An aim that was not drawn is left out.
    for (const auto& [aim, n] : t.byAim) aims += (aims.empty() ? "" : " ") + aim + "=" + std::to_string(n);
    return "durability: " + std::to_string(t.kills) + " kills (seed " + std::to_string(seed) + "; " + aims +
           "), " + std::to_string(t.aroundFlush) + " around a flush (" + std::to_string(t.inFlush) +
           " inside one: " + std::to_string(t.inFrameFlush) + " frame flush, " +
           std::to_string(t.inInputSave) + " input save, " + std::to_string(t.inOpenOrQuit) +
           " open or quit; " + std::to_string(t.inWalWrite) + " mid-WAL-write, " +
           std::to_string(t.inCheckpoint) + " in a checkpoint; " + std::to_string(t.ahead) +
           " committed but not acknowledged, " + std::to_string(t.selfKilled) +
           " of them at an input commit), " + std::to_string(t.framesAcked) + " frames acknowledged, " +
           std::to_string(t.failures) + " failures; over " + std::to_string(t.saves) +
           (t.saves == 1 ? " save: " : " saves: ") + std::to_string(t.books.earned) + " gems earned, " +
           std::to_string(t.books.itemsOwned) + " items and " + std::to_string(t.books.packs) +
           " packs bought, " + std::to_string(t.books.claims) + " daily claims; " + seconds + " s";
}

}  // namespace durability
