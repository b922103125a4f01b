// The script's pictures against the runner's tiny test game: `expect screen` and
// `expect noscreen` read the terminal's picture at the size `screen` sets, and `snapshot`
// writes it beside the script (.txt) or asks the window front end (.png), which a build
// without one refuses with a malformed line.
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
    int run(const std::string& text) {
        auto parsed = script::parseScript(text, (dir / "t.scn").string());
        if (auto* e = std::get_if<script::ParseError>(&parsed)) {
            err = e->toString();
            return 2;
        }
        std::ostringstream out, errors;
        frontend::Runner runner(runnertest::testGame(), {dir / "save.sqlite3", false}, out, errors);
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
    std::filesystem::path asked;
    int width = 0, height = 0;
    frontend::setWindowSnapshot(
        [&](frontend::Session& session, const std::filesystem::path& file, int w, int h) {
            EXPECT_TRUE(session.running());
            asked = file;
            width = w;
            height = h;
        });
    EXPECT_EQ(run("start\nframe\nsnapshot x.png\n"), 0) << err;
    EXPECT_EQ(asked, dir / "x.png");
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    EXPECT_EQ(run("start\nframe\nsnapshot x.bmp\n"), 2);
    EXPECT_THAT(err, HasSubstr("a snapshot is a .txt"));
    EXPECT_EQ(run("start\nframe\nsnapshot no/such/folder/x.txt\n"), 2);
    EXPECT_THAT(err, HasSubstr("cannot write the snapshot"));
}

}  // namespace
