// The window's sound heard through SDL's disk audio driver (what the device was sent, as
// samples in a file), and what `vornhelm play` does when no window can be had: no display,
// no renderer, no font. Each ends in one clear line, never a crash.
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/save_store.hpp"
#include "kit/presentation.hpp"

#include "tests/window/window_fixture.hpp"

namespace windowtest {
namespace {

// [SECTION] Sound through the disk driver

class DiskSound : public WindowGame {
protected:
    std::filesystem::path file;
    window::Sound sound;

    void SetUp() override {
        WindowGame::SetUp();
        file = dir / "audio.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override {
        sound.close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        WindowGame::TearDown();
    }
    void start() {
        launch(3, true);
        ASSERT_TRUE(win.host->audioStarted()) << "the disk audio driver did not start";
        std::string why;
        ASSERT_TRUE(sound.open(why)) << why;
        display->setSound(&sound);
    }
    // Frames with real time between them, as the disk driver writes in real time.
    void realFrames(int n) {
        for (int i = 0; i < n; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Frames in real time until `done` holds: the driver's thread runs when the machine
    // lets it. The minute is only a bound against a hang; says whether it held.
    bool realFramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            realFrames(1);
        }
        return true;
    }
    // The device has taken this many more of its buffers (512 stereo float samples)
    // since `from` bytes were written, so whatever was mixed before then has left it.
    [[nodiscard]] bool buffersSince(std::uintmax_t from, int buffers) const {
        return written() >= from + static_cast<std::uintmax_t>(buffers) * 512 * 2 * sizeof(float);
    }
    // The loudest stereo sample written from byte `from` on.
    [[nodiscard]] float loudestSince(std::uintmax_t from) const {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<float> samples(4096);
        float loudest = 0;
        while (in) {
            in.read(reinterpret_cast<char*>(samples.data()),
                    static_cast<std::streamsize>(samples.size() * sizeof(float)));
            const auto n = static_cast<std::size_t>(in.gcount()) / sizeof(float);
            for (std::size_t i = 0; i < n; ++i) loudest = std::max(loudest, std::abs(samples[i]));
        }
        return loudest;
    }
    [[nodiscard]] std::uintmax_t written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        return ec ? 0 : size;
    }
};

TEST_F(DiskSound, AButtonPressIsHeard) {
    start();
    sound.setMusicGain(0);  // the music off: what is heard is the click alone
    ASSERT_TRUE(waitAndClick("Accept", 20));
    ASSERT_TRUE(waitAndClick("Save", 20));
    ASSERT_TRUE(waitFor("Play", 20));
    realFrames(30);
    const std::uintmax_t before = written();
    EXPECT_LT(loudestSince(before), 1e-6f) << "nothing sounds before a press";
    ASSERT_TRUE(click("Settings"));
    realFramesUntil([&] { return loudestSince(before) > 0.01f; });
    sound.close();  // everything mixed is in the file
    EXPECT_GT(written(), before);
    EXPECT_GT(loudestSince(before), 0.01f) << "the button's click reached the device";
}

TEST_F(DiskSound, AMutedGameIsSilent) {
    start();
    ASSERT_TRUE(waitAndClick("Accept", 20));
    ASSERT_TRUE(waitAndClick("Save", 20));
    ASSERT_TRUE(waitAndClick("Settings", 20));
    realFrames(10);
    ASSERT_TRUE(click("Sound")) << "the settings' sound toggle";
    realFrames(10);
    ASSERT_EQ(engine().audio().volume, 0.0f) << "the game muted itself";
    const std::uintmax_t atMute = written();
    ASSERT_TRUE(realFramesUntil([&] { return buffersSince(atMute, 4); }))
        << "the device stopped taking sound";
    const std::uintmax_t muted = written();
    // Presses that would click, and a screen change.
    ASSERT_TRUE(click("Back"));
    realFrames(10);
    ASSERT_TRUE(waitAndClick("Settings", 10));
    // Even an effect started now is mixed at the game's volume.
    sound.play(window::Sfx::Explosion);
    realFrames(30);
    // The effect has been mixed: the device took buffers after it was started.
    const std::uintmax_t atEffect = written();
    EXPECT_TRUE(realFramesUntil([&] { return buffersSince(atEffect, 4); }))
        << "the device stopped taking sound";
    sound.close();
    EXPECT_GT(written(), muted) << "the device went on playing";
    EXPECT_LT(loudestSince(muted), 1e-6f) << "a muted game makes no sound";
}

// A purchase, a reward, a hit are heard from what the game and the kit say happened, once
// a frame each kind; a balance changed behind the game's back (a save edited, a test's
// setting) is no purchase.
TEST_F(WindowGame, WhatHappenedIsHeardFromTheGamesWordNotFromTheBalance) {
    launch();
    newPlayer();
    window::Sound sound;  // no device: what is started is still counted
    display->setSound(&sound);
    frames(3);
    struct Case {
        const char* what;
        std::function<void()> act;
        int heard;
    } cases[] = {
        {"gems set in the save",
         [&] { engine().store()->setInt("gems", engine().store()->getInt("gems") + 500); }, 0},
        {"cash taken from the save", [&] { engine().store()->setInt("cash", 0); }, 0},
        {"two purchases in a frame",
         [&] {
             kit::raiseFact(engine(), kit::FactKind::PurchaseMade, 100, "gems");
             kit::raiseFact(engine(), kit::FactKind::PurchaseMade, 50, "cash");
         },
         1},
        {"a reward", [&] { kit::raiseFact(engine(), kit::FactKind::RewardCredited, 1000, "cash"); }, 1},
        {"a hit taken and two enemies hurt",
         [&] {
             kit::raiseFact(engine(), kit::FactKind::HitTaken, 20);
             kit::raiseFact(engine(), kit::FactKind::EnemyHit, 30);
             kit::raiseFact(engine(), kit::FactKind::EnemyHit, 30);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames(3);
        const std::int64_t before = sound.started();
        c.act();
        frames(3);
        EXPECT_EQ(sound.started() - before, c.heard);
    }
    display->setSound(nullptr);
}

// The menus' music reaches the device with nothing pressed; the muted game above is
// silent with it too.
TEST_F(DiskSound, TheMenusMusicIsHeard) {
    start();
    ASSERT_TRUE(waitFor("Accept", 20));
    realFrames(20);
    EXPECT_EQ(sound.tune(), window::Tune::Menu);
    const std::uintmax_t before = written();
    realFrames(60);
    sound.close();
    EXPECT_GT(loudestSince(before), 0.01f) << "the music reached the device";
}

// [SECTION] No window: one line, and the terminal or a clean stop

struct BinaryRun {
    int status = -1;
    std::string err;
};

// `vornhelm ARGS` with stdin and stdout not a terminal, ENV set before it; its stderr.
// `onX`: on an X server of its own (a private Xvfb), as a player's desktop would be.
BinaryRun runBinary(const std::string& env, const std::string& args, const std::filesystem::path& home,
                    bool onX = false) {
    const std::string display = onX ? "xvfb-run -a -s '-screen 0 1280x800x24' env" : "env -u DISPLAY";
    // On X the program's SDL and X11 libraries keep a little memory for the life of the
    // process, which an asan build's leak report at exit would add to the one line.
    const std::string quietLeaks = onX ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    const std::string cmd = "cd " + home.string() + " && timeout 60 " + display +
                            " -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u "
                            "SDL_RENDER_DRIVER -u SDL_AUDIODRIVER -u VORNHELM_FONT_DIR HOME=" +
                            home.string() + " XDG_CONFIG_HOME=" + home.string() +
                            " XDG_STATE_HOME=" + home.string() + " XDG_DATA_HOME=" + home.string() + " " +
                            quietLeaks + env + " " VORNHELM_BINARY " " + args + " --save " +
                            (home / "save.sqlite3").string() + " </dev/null 2>&1 >/dev/null";
    BinaryRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) r.err += buf;
    r.status = pclose(pipe);
    return r;
}

class NoWindow : public ::testing::Test {
protected:
    std::filesystem::path home;
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-nowindow-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(home); }
};

TEST_F(NoWindow, EachReasonIsOneClearLineAndNoCrash) {
    const std::filesystem::path empty = home / "no-fonts";
    std::filesystem::create_directories(empty);
    struct Case {
        const char* what;
        std::string env, args;
        const char* says;
        bool onX = false;
    };
    const Case cases[] = {
        {"no display", "", "play --window", "no display"},
        {"a video driver that does not exist", "SDL_VIDEODRIVER=nosuchdriver", "play --window",
         "no display could be opened"},
        // SDL's drivers that draw in memory: a window nobody would see.
        {"the offscreen driver", "SDL_VIDEODRIVER=offscreen", "play --window",
         "SDL's offscreen video driver cannot show a window"},
        {"the dummy driver", "SDL_VIDEODRIVER=dummy", "play --window",
         "SDL's dummy video driver cannot show a window"},
        {"a renderer that does not exist", "SDL_RENDER_DRIVER=nosuchrenderer", "play --window",
         "SDL_RENDER_DRIVER asks for 'nosuchrenderer', which this SDL does not have; it has ", true},
        {"no font", "SDL_RENDER_DRIVER=software VORNHELM_FONT_DIR=" + empty.string(), "play --window",
         "fonts-dejavu-core", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BinaryRun r = runBinary(c.env, c.args, home, c.onX);
        ASSERT_TRUE(WIFEXITED(r.status)) << "ended by a signal: " << r.err;
        EXPECT_NE(WEXITSTATUS(r.status), 0) << r.err;
        EXPECT_NE(r.err.find("cannot play in a window"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
}

TEST_F(NoWindow, WithoutAWindowPlayGoesToTheTerminal) {
    // No display (or only one that draws in memory) and no terminal either: the terminal
    // game's own error is the one line (the window's reason is said only where the
    // terminal game can start).
    for (const char* env : {"", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
        SCOPED_TRACE(env);
        const BinaryRun r = runBinary(env, "play", home);
        ASSERT_TRUE(WIFEXITED(r.status)) << "ended by a signal: " << r.err;
        EXPECT_NE(WEXITSTATUS(r.status), 0);
        EXPECT_EQ(r.err.find("window"), std::string::npos) << "the terminal was chosen: " << r.err;
        EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
}

TEST_F(NoWindow, AFailingRendererPlaysInTheTerminal) {
    // The window would open (offscreen), but its renderer cannot be had: the terminal is
    // chosen, and with no terminal here its own error is the one line.
    const BinaryRun r = runBinary("SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=nosuchrenderer", "play", home);
    ASSERT_TRUE(WIFEXITED(r.status)) << "ended by a signal: " << r.err;
    EXPECT_NE(WEXITSTATUS(r.status), 0);
    EXPECT_EQ(r.err.find("window"), std::string::npos) << "the terminal was chosen: " << r.err;
    EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
}

TEST(OpenWindow, AFailingRendererIsAReasonNotACrash) {
    useOffscreen();
    const char* old = std::getenv("SDL_RENDER_DRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_RENDER_DRIVER", "nosuchrenderer", 1);
    std::string why;
    window::OpenWindow w = window::openWindow({.inMemory = true}, why);
    const bool opened = w.host != nullptr;
    w.fonts.reset();
    w.host.reset();
    setenv("SDL_RENDER_DRIVER", saved.c_str(), 1);
    if (!old) unsetenv("SDL_RENDER_DRIVER");
    EXPECT_FALSE(opened) << "no window is handed out without a renderer";
    EXPECT_NE(why.find("no renderer could draw in the window"), std::string::npos) << why;
    EXPECT_NE(why.find("software"), std::string::npos) << "the renderers there are: " << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    // And a window opens again once the name is one SDL has.
    window::OpenWindow again = window::openWindow({.inMemory = true}, why);
    EXPECT_TRUE(again.host) << why;
}

TEST(OpenWindow, NoFontIsAReasonNotACrash) {
    useOffscreen();
    const char* old = std::getenv("VORNHELM_FONT_DIR");
    const std::string saved = old ? old : "";
    setenv("VORNHELM_FONT_DIR", "/nonexistent-font-folder", 1);
    std::string why;
    window::OpenWindow w = window::openWindow({.inMemory = true}, why);
    if (old) {
        setenv("VORNHELM_FONT_DIR", saved.c_str(), 1);
    } else {
        unsetenv("VORNHELM_FONT_DIR");
    }
    EXPECT_FALSE(w.host) << "no window is handed out without its font";
    EXPECT_NE(why.find("/nonexistent-font-folder"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

}  // namespace
}  // namespace windowtest
