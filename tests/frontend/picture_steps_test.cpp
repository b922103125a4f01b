// The script's pictures against the runner's tiny test game: `expect screen` and
// `expect noscreen` read the terminal's picture at the size `screen` sets, and `snapshot`
// writes it beside the script (.txt) or asks the window front end (.png), which a build
// without one refuses with a malformed line; a picture goes nowhere outside its folder.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/runner/picture.hpp"
#include "frontend/runner/runner.hpp"
#include "frontend/script/parser.hpp"

#include "test_game.hpp"

namespace {

using ::testing::HasSubstr;

class PictureStepsTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("vornhelm-pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        frontend::setWindowSnapshot({});
        std::filesystem::remove_all(dir);
    }

    // Runs the script as the file dir/t.scn; returns the exit status.
    int run(const std::string& text) { return runIn(dir, text); }
    // The same as the file FOLDER/t.scn, its pictures in `pictures` when named.
    int runIn(const std::filesystem::path& folder, const std::string& text,
              const std::filesystem::path& pictures = {}) {
        auto parsed = script::parseScript(text, (folder / "t.scn").string());
        if (auto* e = std::get_if<script::ParseError>(&parsed)) {
            err = e->toString();
            return 2;
        }
        std::ostringstream out, errors;
        frontend::RunOptions options;
        options.savePath = dir / "save.sqlite3";
        options.picturesFolder = pictures;
        frontend::Runner runner(runnertest::testGame(), options, out, errors);
        const int status = runner.run(std::get<script::Script>(parsed));
        err = errors.str();
        last = out.str();
        return status;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string err, last;
};

TEST_F(PictureStepsTest, ScreenChecksReadThePictureAtItsSize) {
    EXPECT_EQ(run("start\nframe\nexpect screen \"Count 0\"\nexpect screen \"C?unt*0\"\nexpect noscreen "
                  "\"Count 1\"\n"
                  "call Probe.Increment\nframe\nexpect screen \"Count 1\"\n"),
              0)
        << err;
    EXPECT_THAT(last, HasSubstr("4 passed, 0 failed"));

    // A failed check says in one line what it looked for and at which size.
    EXPECT_EQ(run("start\nframe\nscreen 100 30\nexpect screen \"Count 7\"\nexpect noscreen \"Count 0\"\n"),
              1);
    EXPECT_THAT(err, HasSubstr("t.scn:4: expected the 100 x 30 screen to show \"Count 7\", got a screen "
                               "without it (snapshot FILE.txt saves the picture)\n"));
    EXPECT_THAT(err, HasSubstr("t.scn:5: expected the 100 x 30 screen not to show \"Count 0\", got row "));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

    EXPECT_EQ(run("expect screen \"x\"\n"), 2);
    EXPECT_THAT(err, HasSubstr("add 'start' before this line"));
}

TEST_F(PictureStepsTest, SnapshotsGoBesideTheScript) {
    ASSERT_EQ(run("start\nframe\nscreen 90 26\nsnapshot here.txt\n"), 0) << err;
    const std::string text = read(dir / "here.txt");
    EXPECT_THAT(text, HasSubstr("Count 0"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26);
    EXPECT_EQ(text.substr(0, text.find('\n')).size() >= 90, true);

    // No window front end in this build: a .png stops the run at its line, saying why.
    EXPECT_EQ(run("start\nframe\nsnapshot x.png\nexpect scene Nowhere\n"), 2);
    EXPECT_THAT(err, HasSubstr("t.scn:3: this build has no window front end"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));

    // With one, it draws the picture at 1280 x 720 into the file beside the script.
    int width = 0, height = 0;
    frontend::setWindowSnapshot([&](frontend::Session& session, int w, int h) {
        EXPECT_TRUE(session.running());
        width = w;
        height = h;
        return std::string("PNG bytes");
    });
    EXPECT_EQ(run("start\nframe\nsnapshot x.png\n"), 0) << err;
    EXPECT_EQ(read(dir / "x.png"), "PNG bytes");
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    EXPECT_EQ(run("start\nframe\nsnapshot x.bmp\n"), 2);
    EXPECT_THAT(err, HasSubstr("a snapshot is a .txt"));
    EXPECT_EQ(run("start\nframe\nsnapshot no/such/folder/x.txt\n"), 2);
    EXPECT_THAT(err, HasSubstr("cannot write the snapshot"));
}

// A script someone sends writes its pictures inside its folder and nowhere else: each FILE
// below stops the run at its line, and nothing outside the folder (nor the file in the way)
// changes.
TEST_F(PictureStepsTest, SnapshotsStayInsideTheirFolder) {
    namespace fs = std::filesystem;
    const fs::path outside = dir / "outside";
    const fs::path folder = dir / "scripts";
    fs::create_directories(outside);
    fs::create_directories(folder / "sub");
    std::ofstream(outside / "kept.txt") << "kept";
    fs::create_directory_symlink(outside, folder / "link");
    fs::create_symlink(outside / "kept.txt", folder / "tolink.txt");
    ASSERT_EQ(mkfifo((folder / "pipe.txt").c_str(), 0644), 0);
    std::ofstream(folder / "save.txt", std::ios::binary) << std::string("SQLite format 3\0", 16) << "pages";
    std::ofstream(folder / "held.txt") << "held";
    const int held = ::open((folder / "held.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a running game holds its save

    const struct {
        std::string file, reason;
    } refused[] = {
        {(outside / "abs.txt").string(), "name it by a relative path"},
        {"../outside/x.txt", "'..' leads out of the script's folder"},
        {"sub/../../outside/x.txt", "'..' leads out"},
        {"link/x.txt", "is a link, and no link is followed"},
        {"sub/../link/kept.txt", "is a link"},
        {"tolink.txt", "it is a link"},
        {"pipe.txt", "it is not a regular file"},
        {"save.txt", "it is a save (an SQLite database)"},
        {"held.txt", "a running game holds it"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(runIn(folder, "start\nframe\nsnapshot \"" + c.file + "\"\n"), 2);
        EXPECT_THAT(err, HasSubstr(":3: cannot write the snapshot "));
        EXPECT_THAT(err, HasSubstr(c.reason));
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
        EXPECT_EQ(read(outside / "kept.txt"), "kept");
    }
    ::close(held);
    EXPECT_EQ(read(folder / "held.txt"), "held");
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.txt"));

    // Inside it, any relative path that stays inside works.
    ASSERT_EQ(
        runIn(folder, "start\nframe\nsnapshot sub/../in.txt\nsnapshot sub/deeper.txt\nsnapshot held.txt\n"),
        0)
        << err;
    EXPECT_THAT(read(folder / "in.txt"), HasSubstr("Count 0"));
    EXPECT_THAT(read(folder / "sub" / "deeper.txt"), HasSubstr("Count 0"));
    EXPECT_THAT(read(folder / "held.txt"), HasSubstr("Count 0"))
        << "an earlier file no game holds is replaced";

    // With a pictures folder given, the pictures go there instead.
    ASSERT_EQ(runIn(folder, "start\nframe\nsnapshot given.txt\n", outside), 0) << err;
    EXPECT_TRUE(fs::exists(outside / "given.txt"));
    EXPECT_FALSE(fs::exists(folder / "given.txt"));
}

}  // namespace
