// The vornhelm program with the window front end: `snapshot FILE.png` in a script run by
// `vornhelm run` (the window's picture of the frame, drawn in memory with no display,
// opened here as a PNG a reviewer would open, and the error when it cannot be written),
// `play --record FILE` refusing a recording it cannot keep before a window opens or
// the save is touched, and a game whose X server goes away quitting in order.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/window/private_x.hpp"

namespace windowtest {
namespace {

using ::testing::HasSubstr;

class Snapshots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-snapshot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // `vornhelm run SCRIPT` with no display at all: its exit status and what it said.
    int run(const std::filesystem::path& script, std::string& said) {
        return program("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER",
                       "run '" + script.string() + "'", said);
    }
    int program(const std::string& env, const std::string& args, std::string& said) {
        const std::string command =
            env + " '" + std::string(VORNHELM_BINARY) + "' " + args + " 2>&1 </dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out) return -1;
        char buffer[4096];
        said.clear();
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) said.append(buffer, n);
        const int status = pclose(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    std::filesystem::path dir_;
};

TEST_F(Snapshots, AScriptWritesTheWindowsPictureOfAStudioCardWithNoDisplay) {
    const std::filesystem::path script = dir_ / "snapshot_studio_card.scn";
    std::filesystem::copy_file(std::filesystem::path(VORNHELM_WINDOW_SOURCE) / "snapshot_studio_card.scn",
                               script);
    std::string said;
    ASSERT_EQ(run(script, said), 0) << said;

    const std::filesystem::path png = dir_ / "studio_card.png";
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 1280);
    EXPECT_EQ(picture->h, 720);
    // Not blank: the studio's cards, captions and backdrop make many colours, spread over
    // the whole picture (every band of 90 rows has more than one).
    std::set<Uint32> colours;
    int bandsWithDetail = 0;
    for (int band = 0; band < 8; ++band) {
        std::set<Uint32> inBand;
        for (int y = band * 90; y < (band + 1) * 90; y += 3) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch);
            for (int x = 0; x < picture->w; x += 3) inBand.insert(row[x]);
        }
        bandsWithDetail += inBand.size() > 1;
        colours.insert(inBand.begin(), inBand.end());
    }
    SDL_FreeSurface(picture);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_EQ(bandsWithDetail, 8);
    std::filesystem::create_directories(VORNHELM_WINDOW_OUTPUT);
    std::filesystem::copy_file(png, std::filesystem::path(VORNHELM_WINDOW_OUTPUT) / "script_studio_card.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// What cannot be written stops the script with the reason, as every script error does.
TEST_F(Snapshots, ASnapshotThatCannotBeWrittenSaysWhy) {
    const std::filesystem::path script = dir_ / "nowhere.scn";
    write(script,
          "# A picture into a folder that is not there\nstart\nframe\nsnapshot no/such/folder/x.png\n");
    std::string said;
    EXPECT_EQ(run(script, said), 2) << said;
    EXPECT_THAT(said, HasSubstr("nowhere.scn:4: cannot write the snapshot"));
    EXPECT_THAT(said, HasSubstr("no/such/folder/x.png"));
}

// A recording that cannot be kept stops play with the reason before any front end is
// chosen: no window opens (and flashes away), the terminal is not taken, the save is not
// made. With a display (offscreen here), forced into a window, or with none at all.
TEST_F(Snapshots, PlayRefusesARecordingItCannotKeepBeforeAWindowOpens) {
    const std::string display = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy";
    const std::string none = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    const std::filesystem::path save = dir_ / "save.sqlite3";
    struct Case {
        std::string env, flags, record, expected;
    } cases[] = {
        {display, "--window", (dir_ / "no/such/folder/bug.scn").string(), "cannot write the recording"},
        {display, "--window", (dir_ / "." / "save.sqlite3").string(), "would overwrite the save"},
        {display, "", dir_.string(), "it is a folder"},
        {none, "", (dir_ / "no/such/folder/bug.scn").string(), "cannot write the recording"},
        {none, "--terminal", (dir_ / "." / "save.sqlite3").string(), "would overwrite the save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + " " + c.flags + " " + c.record);
        std::string said;
        EXPECT_EQ(
            program(c.env, "play " + c.flags + " --save '" + save.string() + "' --record '" + c.record + "'",
                    said),
            2)
            << said;
        EXPECT_THAT(said, HasSubstr(c.expected));
        EXPECT_THAT(said, ::testing::Not(HasSubstr("playing in"))) << "a front end was started";
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
        EXPECT_FALSE(std::filesystem::exists(save)) << "the save was touched";
    }
}

// A recording that could be kept but was never started (no window could be opened) leaves
// no empty file behind.
TEST_F(Snapshots, ARecordingNeverStartedLeavesNoFile) {
    const std::filesystem::path record = dir_ / "bug.scn";
    std::string said;
    EXPECT_EQ(program("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                      "play --window --save '" + (dir_ / "save.sqlite3").string() + "' --record '" +
                          record.string() + "'",
                      said),
              2)
        << said;
    EXPECT_THAT(said, HasSubstr("cannot play in a window"));
    EXPECT_FALSE(std::filesystem::exists(record)) << said;
}

// The X server killed under a game in a window (a crash, a remote session closed): the
// game quits as if its window were closed, the save written and closed (no write-ahead
// log left beside it) and the log ended, and says why on the terminal that started it.
TEST_F(Snapshots, AGameWhoseDisplayGoesAwayQuitsInOrder) {
    PrivateX x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb is not installed";
    const std::filesystem::path save = dir_ / "save.sqlite3", log = dir_ / "state/vornhelm/vornhelm.log";
    const std::filesystem::path said = dir_ / "said.txt";
    const pid_t game = fork();
    if (game == 0) {
        const std::string home = dir_.string();
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("WAYLAND_DISPLAY");
        std::freopen(said.c_str(), "w", stderr);
        execl(VORNHELM_BINARY, VORNHELM_BINARY, "play", "--window", "--save", save.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(game, 0);
    auto logText = [&log] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The game is in its window and its save open; a minute at most, against hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline &&
           (logText().find("PLAY: start in a window") == std::string::npos ||
            !std::filesystem::exists(save.string() + "-wal")))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_THAT(logText(), HasSubstr("PLAY: start in a window"));

    x.stop();
    int status = 0;
    pid_t ended = 0;
    while (std::chrono::steady_clock::now() < deadline + std::chrono::minutes(1) &&
           (ended = waitpid(game, &status, WNOHANG)) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        FAIL() << "the game went on without its display";
    }
    std::ifstream saidIn(said);
    const std::string words((std::istreambuf_iterator<char>(saidIn)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << words;
    EXPECT_EQ(WEXITSTATUS(status), 0) << words;
    EXPECT_THAT(words, HasSubstr("the display went away"));
    const std::string text = logText();
    EXPECT_THAT(text, HasSubstr("PLAY: the display went away"));
    EXPECT_TRUE(text.ends_with("PLAY: end\n")) << text;
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_FALSE(std::filesystem::exists(save.string() + "-wal")) << "the save was not closed";
}

}  // namespace
}  // namespace windowtest
