// main(): the `vornhelm` command. `run` plays a scenario script headless on a virtual
// clock; `play` is the game in a window or a terminal; `sim` lets simulated players play
// the game for days and reports its economy.
//
// Built twice where the window front end is available (cli/CMakeLists.txt): vornhelm, with
// no SDL, and libexec/vornhelm beside it, with it. The first starts the second in its place
// (exec, the same arguments) for `play` without --terminal and for a script with a .png
// snapshot, so a headless run does not load SDL's libraries.
#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigaction is POSIX, declared here
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/save_store.hpp"
#include "scenes/install.hpp"
#include "frontend/game.hpp"
#include "frontend/play.hpp"
#include "frontend/runner/runner.hpp"
#include "frontend/script/literal.hpp"
#include "frontend/script/parser.hpp"
#include "frontend/terminal/terminal_play.hpp"

#include "sim/run.hpp"
#ifdef VORNHELM_WINDOW
#include "frontend/window/snapshot.hpp"
#include "frontend/window/window_play.hpp"
#endif

namespace {

constexpr const char* kVersion = "vornhelm " VORNHELM_VERSION;

frontend::Game vornhelm() { return frontend::Game{"Vornhelm", scenes::registerTypes, scenes::install}; }

#ifdef VORNHELM_WINDOW_PROGRAM
// Replaces this process with the window program beside this one (same arguments, same
// environment, same process id, so a signal or a tmux pane sees no difference). Returns
// only when it cannot be started, with `why` saying so.
void handOverToWindow(char** argv, std::string& why) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        why = "cannot tell where this program is (" + ec.message() +
              "), so " VORNHELM_WINDOW_PROGRAM " beside it cannot be started";
        return;
    }
    const std::filesystem::path program = self.parent_path() / VORNHELM_WINDOW_PROGRAM;
    execv(program.c_str(), argv);
    why = "the window front end " + program.string() + " cannot be started (" + std::strerror(errno) +
          "; building vornhelm builds it)";
}

bool takesWindowPictures(const script::Script& script) {
    return std::any_of(script.steps.begin(), script.steps.end(), [](const script::Step& step) {
        const auto* snapshot = std::get_if<script::Snapshot>(&step.command);
        return snapshot != nullptr && snapshot->file.ends_with(".png");
    });
}
#endif

// The window program gets a script read from a pipe as the text the first program read, in
// a file in memory whose descriptor this names.
constexpr const char* kScriptTextFd = "VORNHELM_SCRIPT_TEXT_FD";

// The script's text: from the descriptor the first program passed, once, or from the file.
bool scriptText(const std::string& file, std::string& text, std::string& why) {
    if (const char* passed = std::getenv(kScriptTextFd)) {
        const int fd = std::atoi(passed);
        unsetenv(kScriptTextFd);
        char buffer[65536];
        ssize_t n;
        while ((n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        if (n == 0) return true;
        why = std::strerror(errno);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

#ifdef VORNHELM_WINDOW_PROGRAM
// Puts the text where the window program, started in this one's place, reads it (scriptText).
bool passScriptText(const std::string& text, std::string& why) {
    const int fd = ::memfd_create("vornhelm-script", 0);  // not close-on-exec: it goes along
    std::size_t done = 0;
    while (fd >= 0 && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || done < text.size()) {
        why =
            std::string("the script cannot be handed to the window front end (") + std::strerror(errno) + ")";
        if (fd >= 0) ::close(fd);
        return false;
    }
    setenv(kScriptTextFd, std::to_string(fd).c_str(), 1);
    return true;
}
#endif

// What a signal must remove of the throwaway save: the paths are made before the handler is
// installed, and unlink/rmdir are safe in a handler.
char gThrowawayFiles[5][4096];
int gThrowawayCount = 0;

void removeThrowawayAndDie(int signal) {
    for (int i = 0; i < gThrowawayCount; ++i) {
        if (i + 1 < gThrowawayCount) {
            unlink(gThrowawayFiles[i]);
        } else {
            rmdir(gThrowawayFiles[i]);
        }
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

// A fresh save for a run without --save, removed when the run ends, however it ends: a tester's
// Ctrl-C leaves nothing in the temporary folder either.
class ThrowawaySave {
public:
    ThrowawaySave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the save");
        dir_ = pattern;
        const std::string save = path().string();
        const std::string files[] = {save, save + "-wal", save + "-shm", save + "-journal", dir_.string()};
        gThrowawayCount = 0;
        for (const std::string& file : files) {
            if (file.size() >= sizeof gThrowawayFiles[0]) return;
        }
        for (const std::string& file : files) {
            std::memcpy(gThrowawayFiles[gThrowawayCount], file.c_str(), file.size() + 1);
            ++gThrowawayCount;
        }
        for (const int signal : kEndingSignals) {
            struct sigaction action {
            }, before{};
            action.sa_handler = removeThrowawayAndDie;
            sigemptyset(&action.sa_mask);
            sigaction(signal, &action, &before);
            // A signal the caller ignores (nohup, a background job) stays ignored.
            if (before.sa_handler == SIG_IGN) {
                sigaction(signal, &before, nullptr);
            } else {
                handled_.push_back(signal);
            }
        }
    }
    ~ThrowawaySave() {
        for (const int signal : handled_) std::signal(signal, SIG_DFL);
        gThrowawayCount = 0;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ThrowawaySave(const ThrowawaySave&) = delete;
    ThrowawaySave& operator=(const ThrowawaySave&) = delete;
    [[nodiscard]] std::filesystem::path path() const { return dir_ / "save.sqlite3"; }

private:
    std::filesystem::path dir_;
    std::vector<int> handled_;
};

int runScript(const std::string& file, const std::string& savePath, bool json, const std::string& pictures,
              [[maybe_unused]] char** argv) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "vornhelm: cannot read " << file << ": it is a folder, not a script\n";
        return 2;
    }
    if (!pictures.empty() && !std::filesystem::is_directory(pictures, ec)) {
        std::cerr << "vornhelm: --pictures " << pictures
                  << " is not a folder; name one the snapshots may go in\n";
        return 2;
    }
    // A script read from a pipe or named by a descriptor (/dev/stdin, /dev/fd/N) may be read
    // once only: handed over to the window program, it goes along as its text (see
    // scriptText), and its pictures go in the current folder, as it has no folder of its own.
    struct stat info {};
    const std::string named = std::filesystem::absolute(file, ec).lexically_normal().string();
    const bool fromFile = ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                          !named.starts_with("/dev/") && !named.starts_with("/proc/") &&
                          !std::getenv(kScriptTextFd);
    std::string text, readWhy;
    if (!scriptText(file, text, readWhy)) {
        std::cerr << "vornhelm: cannot read " << file << ": " << readWhy << "\n";
        return 2;
    }
    auto parsed = script::parseScript(text, file);
    if (auto* error = std::get_if<script::ParseError>(&parsed)) {
        std::cerr << error->toString() << "\n";
        return 2;
    }
#ifdef VORNHELM_WINDOW_PROGRAM
    if (takesWindowPictures(std::get<script::Script>(parsed))) {
        std::string why;
        if (fromFile || passScriptText(text, why)) handOverToWindow(argv, why);
        std::cerr << "vornhelm: " << why << "; the script's .png snapshots will fail\n";
    }
#endif
    std::optional<ThrowawaySave> throwaway;
    std::filesystem::path save = savePath;
    if (save.empty()) {
        throwaway.emplace();
        save = throwaway->path();
    }
#ifdef VORNHELM_WINDOW
    window::installSnapshot();  // `snapshot FILE.png`: the window's picture, drawn in memory
#endif
    frontend::RunOptions options{save, json, throwaway.has_value(), pictures};
    if (pictures.empty() && !fromFile) options.picturesFolder = ".";
    frontend::Runner runner(vornhelm(), options, std::cout, std::cerr);
    return runner.run(std::get<script::Script>(parsed));
}

// `vornhelm play`: in a window when one can be opened (or --window says so), else in
// this terminal, with one line saying which and why.
int playGame(const frontend::PlayOptions& options, bool forceWindow, bool forceTerminal,
             [[maybe_unused]] char** argv) {
#ifdef VORNHELM_WINDOW_PROGRAM
    // Handed over before anything is made: the window program makes the recording itself.
    std::string handOverWhy;
    if (!forceTerminal) handOverToWindow(argv, handOverWhy);
#endif
    // A recording that cannot be kept is refused here, before a window opens.
    frontend::PlayRecording recording(options, frontend::savePathOf(options));
    if (forceTerminal) return terminal::playInTerminal(vornhelm(), options, recording);
#ifdef VORNHELM_WINDOW
    std::string why;
    window::OpenWindow win = window::openWindow({}, why);
    if (win.host) {
        std::cerr << "vornhelm: playing in a window (--terminal plays here instead)\n";
        return window::playInWindow(vornhelm(), options, std::move(win), recording);
    }
    if (forceWindow) {
        std::cerr << "vornhelm: cannot play in a window: " << why << "\n";
        return 2;
    }
    // Said only where the terminal game can start: otherwise its own error is the one line.
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        std::cerr << "vornhelm: playing in the terminal: " << why << "\n";
#elif defined(VORNHELM_WINDOW_PROGRAM)
    const std::string& why = handOverWhy;
    if (forceWindow) {
        std::cerr << "vornhelm: cannot play in a window: " << why << "\n";
        return 2;
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        std::cerr << "vornhelm: playing in the terminal: " << why << "\n";
#else
    if (forceWindow) {
        std::cerr
            << "vornhelm: cannot play in a window: this build has no window front end (SDL2 was not found)\n";
        return 2;
    }
#endif
    return terminal::playInTerminal(vornhelm(), options, recording);
}

// `vornhelm sim`: the options CLI11 cannot check are checked here, each with its own line.
int simulate(sim::SimOptions options, const std::string& shard, const std::string& out) {
    if (out.empty()) {
        std::cerr << "vornhelm sim: --out needs a folder to write the results into\n";
        return 2;
    }
    options.out = out;
    if (!shard.empty() && !sim::parseShard(shard, options.shard, options.shards)) {
        std::cerr << "vornhelm sim: --shard " << shard << " is not K/M with 1 <= K <= M, such as 2/8\n";
        return 2;
    }
    options.progressBar = isatty(STDOUT_FILENO) != 0;
    return sim::runSim(vornhelm(), options, std::cout, std::cerr);
}

}  // namespace

// Outside the try blocks below are only the option table and the messages about bad
// options: a throw there is a fault of this file (or no memory left), and terminate says so.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    CLI::App app{"Vornhelm: a commando shooter, played in a terminal or replayed from scenario scripts."};
    app.set_version_flag("--version", kVersion);
    app.require_subcommand(1);
    app.footer("Run 'vornhelm COMMAND --help' for the options of a command.");

    std::string file, savePath;
    bool json = false;
    auto* run =
        app.add_subcommand("run", "Play a scenario script headless on a virtual clock and report its checks");
    run->add_option("FILE", file, "The scenario script (see docs/scenario.md)")->required();
    auto* runSave = run->add_option(
        "--save", savePath,
        "Use this save file, creating it if absent, and keep it (default: a fresh save thrown away)");
    run->add_flag("--json", json, "Make 'dump' print one JSON object per line");
    std::string pictures;
    run->add_option("--pictures", pictures,
                    "Write the script's snapshots under this folder (default: the script's own folder, or "
                    "the current one for a script read from a pipe)")
        ->type_name("DIR");
    run->footer(
        "Exit status: 0 every check held, 1 a check failed or the save could not be written at the end, 2 "
        "the script is malformed or the save cannot be used.");

    std::string playSave, scene, seed;
    bool noColor = false;
    bool forceWindow = false, forceTerminal = false;
    auto* play = app.add_subcommand(
        "play", "Play the game: in a window when a display can be opened, else in this terminal");
    auto* playSaveOption =
        play->add_option("--save", playSave, "Use this save file instead of the player's own");
    auto* seedOption =
        play->add_option("--seed", seed,
                         "Seed the game's random numbers, 0 to 18446744073709551615 as a script's 'seed' "
                         "(default: a fresh seed)");
    play->add_flag("--no-color", noColor, "Draw without colours (NO_COLOR is honoured too)");
    play->add_option("--scene", scene, "Open this scene first (AdTest: the developer ad screen)");
    auto* windowFlag =
        play->add_flag("--window", forceWindow, "Play in a window, or stop if none can be opened");
    play->add_flag("--terminal", forceTerminal, "Play in this terminal even when a window could be opened")
        ->excludes(windowFlag);
    std::string recordFile;
    auto* recordOption =
        play->add_option("--record", recordFile,
                         "Write the session into FILE as a scenario script that 'vornhelm run FILE' replays; "
                         "F12 marks a bug report in it")
            ->type_name("FILE");
    play->footer(
        "Exit status: 0 after a quit, 1 when changes could not be written to the save at the quit or the "
        "recording stopped early, 2 when the game cannot start (the save is damaged or in use, no terminal "
        "or window, a recording refused).");

    sim::SimOptions simOptions;
    simOptions.jobs = sim::availableCores();
    std::string shardText, simOut;
    auto* simCommand = app.add_subcommand("sim",
                                          "Let simulated players play the game headless for days and report "
                                          "its economy in tables and pictures");
    simCommand->add_option("--players", simOptions.players, "How many players (default 100)");
    simCommand->add_option("--days", simOptions.days, "How many days each plays (default 30)");
    simCommand->add_option("--seed", simOptions.seed,
                           "The run's seed: the same seed gives the same files (default 1)");
    simCommand->add_option("--jobs", simOptions.jobs,
                           "Worker processes (default: the cores this may run on)");
    simCommand
        ->add_option("--profile", simOptions.profiles,
                     "The players' habits, taken in turn (default: every profile); see the README")
        ->expected(1, -1);
    simCommand->add_option("--minutes", simOptions.minutes,
                           "Minutes of play a day for every player instead of each profile's own");
    simCommand->add_option("--shard", shardText, "Play only the K-th of M slices of the players, as K/M");
    auto* simOutOption = simCommand->add_option("--out", simOut, "The folder the results go into");
    std::vector<std::string> mergeDirs;
    std::string mergeOut;
    auto* merge = simCommand->add_subcommand(
        "merge", "Join the folders of every shard of a run into the whole run's files");
    merge->add_option("DIR", mergeDirs, "The shards' folders")->required();
    merge->add_option("--out", mergeOut, "The folder the whole run goes into")->required();
    simCommand->footer(
        "Exit status: 0 done, 1 a simulated game failed, 2 bad options or an output folder that cannot be "
        "used.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // With no command named, CLI11 reports the missing command before the word it did not
        // know, which is the one the player got wrong.
        const auto unknown = app.remaining();
        if (app.get_subcommands().empty() && !unknown.empty()) {
            const std::string& word = unknown.front();
            std::cerr << "vornhelm: unknown " << (word.rfind('-', 0) == 0 ? "option " : "command ") << word
                      << "; the commands are 'play', 'run' and 'sim' (see 'vornhelm --help')\n";
            return 2;
        }
        std::cerr << "vornhelm: " << e.what() << " (see 'vornhelm --help')\n";
        return 2;
    }
    // An empty name would quietly mean the default (or, for run, a throwaway) save.
    for (const auto& [save, named] : {std::pair{runSave, &savePath}, std::pair{playSaveOption, &playSave}}) {
        if (save->count() > 0 && named->empty()) {
            std::cerr << "vornhelm: --save needs a file name (leave the option out for the "
                      << (save == runSave ? "throwaway" : "usual") << " save)\n";
            return 2;
        }
    }

    if (recordOption->count() > 0 && recordFile.empty()) {
        std::cerr << "vornhelm: --record needs a file name to write the session into\n";
        return 2;
    }

    // The numbers a script's `seed` takes, so a recording replays whatever seed it names.
    const std::optional<std::uint64_t> playSeed = script::toSeed(seed);
    if (seedOption->count() > 0 && !playSeed) {
        std::cerr << "vornhelm: --seed takes " << script::kSeedRange << ", not " << seed << "\n";
        return 2;
    }

    try {
        if (*run) return runScript(file, savePath, json, pictures, argv);
        if (*merge)
            return sim::mergeSim({mergeDirs.begin(), mergeDirs.end()}, mergeOut, std::cout, std::cerr);
        if (*simCommand) return simulate(simOptions, shardText, simOutOption->count() > 0 ? simOut : "");
        frontend::PlayOptions options;
        options.savePath = playSave;
        if (seedOption->count() > 0) options.seed = playSeed;
        options.noColor = noColor;
        if (!scene.empty()) options.scene = scene;
        if (!recordFile.empty()) options.recordFile = recordFile;
        options.version = kVersion;
        return playGame(options, forceWindow, forceTerminal, argv);
    } catch (const engine::SaveError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vornhelm: " << e.what() << "\n";
        return 2;
    }
}
