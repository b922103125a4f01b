/*
 * Runs short scripts through the parser and the runner against the small test game, then compares
 * the exit status, the standard output and the error text. Status 0 means that the checks held, 1
 * that at least one failed while the run went on, and 2 that a line could not be parsed or carried
 * out. Messages carry the script name and line, so the position of a command inside a script
 * matters to the expectations. The scripts rely on the object names, limits and starting values
 * that testGame() sets up.
 */
#include "frontend/runner/runner.hpp"

#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/save_store.hpp"
#include "frontend/script/parser.hpp"

#include "test_game.hpp"

namespace runnertest {
namespace {

using ::testing::HasSubstr;

// What one run left behind. Both paths through run() overwrite the -1, so it never stands for a
// real result.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Gives each test its own directory and save file, named after the running test so that tests do
// not share a save.
class RunnerTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("vornhelm-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it has to stay declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path save = dir / "save.sqlite3";

    void SetUp() override {
        // A run that was cut short may have left the directory behind, and an old save would
        // change what the store checks see.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Parses and runs a script with a new Runner. Calls within one test pass the same save path,
    // so a later call can meet a save file that an earlier one made.
    Outcome run(const std::string& text, bool json = false) {
        Outcome o;
        auto parsed = script::parseScript(text, "t.scn");
        // A parse error is given status 2 here, the same as a line the runner refuses, so tests
        // need not know which of the two stages rejected it.
        if (auto* e = std::get_if<script::ParseError>(&parsed)) {
            o.status = 2;
            o.err = e->toString();
            return o;
        }
        std::ostringstream out, err;
        frontend::Runner runner(testGame(), {save, json}, out, err);
        o.status = runner.run(std::get<script::Script>(parsed));
        o.out = out.str();
        o.err = err.str();
        return o;
    }
};

// Every check of the test game, once holding and once not: the passing script must
// pass every check, the failing one fail every check with a message of its own.
TEST_F(RunnerTest, EachCheckHoldsOrFailsWithAMessage) {
    // A pair of checks on the same state, and a fragment of the message that the failing one must
    // produce.
    struct Case {
        const char* holds;
        const char* fails;
        const char* message;
    };
    // The number after ~ is a tolerance. Speed is 1.5, so 1.6 ~ 0.2 holds with a difference of
    // 0.1, while 2 ~ 0.4 fails with 0.5. Probe.panel/1 is the Play button, since positions count
    // from zero and Title comes first. The cases depend on the starting state from buildFirst, so
    // a change there has to be matched here.
    const Case cases[] = {
        {"expect scene First", "expect scene Second", "expected scene Second, got scene First"},
        {"expect scene F*", "expect scene S?cond", "got scene First"},
        {"expect value Probe.count = 0", "expect value Probe.count = 1",
         "expected value Probe.count = 1, got 0"},
        {"expect value Probe.speed = 1.5", "expect value Probe.speed = 1.6", "got 1.5"},
        {"expect value Probe.speed = 1.6 ~ 0.2", "expect value Probe.speed = 2 ~ 0.4", "got 1.5"},
        {"expect value Probe.flag = false", "expect value Probe.flag = on", "got false"},
        {"expect value Probe.label = \"st*\"", "expect value Probe.label = \"x*\"", "got \"start\""},
        {"expect value Probe.visits = 1", "expect value Probe.visits = 2", "got 1"},
        {"expect active Probe.panel", "expect inactive Probe.panel", "got active"},
        {"expect inactive Probe.panel/Hidden", "expect active Probe.panel/Hidden", "got inactive"},
        {"expect shown Probe.items[2]", "expect hidden Probe.items[0]", "got shown"},
        {"expect text Probe.title = \"Count 0\"", "expect text Probe.title = \"Count 1\"", "got \"Count 0\""},
        {"expect text @Canvas/Panel/Name = \"\"", "expect text @Canvas/Panel/Name = \"?\"", "got \"\""},
        {"expect interactable Probe.panel/Play", "expect interactable Probe.panel/Locked", "got disabled"},
        {"expect disabled Probe.panel/Locked", "expect disabled Probe.panel/1", "got interactable"},
        {"expect fill Probe.panel/Bar = 0.5", "expect fill Probe.panel/Bar = 0.4 ~ 0.05", "got 0.5"},
        {"expect sprite Probe.panel/Bar = \"bar_*\"", "expect sprite Probe.panel/Bar = \"empty\"",
         "got \"bar_full\""},
        {"expect colour Probe.panel/Bar = 1 0.5 0 1", "expect colour Probe.panel/Bar = 1 1 1 1",
         "got 1 0.5 0 1"},
        {"expect colour Probe.title = 1 1 1 1", "expect colour Probe.title = 0 0 0 1", "got 1 1 1 1"},
        {"expect enabled @Canvas", "expect enabled Probe.panel/Anim", "got not enabled"},
        {"expect notenabled Probe.panel/Anim", "expect notenabled @Canvas", "got enabled"},
        {"expect store once absent", "expect store once = 1", "expected store once = 1, got nothing"},
        {"expect clicks 0", "expect clicks 1", "expected 1 clicks, got 0"},
        {"expect log \"*\" = 0", "expect log \"*\" = 1", "got 0"},
        {"expect opened \"*\" = 0", "expect opened \"*\" = 2", "got 0"},
        {"expect volume 1", "expect volume 0", "got 1"},
        {"expect timescale 1", "expect timescale 0.00001", "got 1"},
        {"expect quality 0", "expect quality 2", "got 0"},
        {"expect errors 0", "expect errors 1", "expected 1 errors, got 0"},
    };
    for (const Case& c : cases) {
        // Probe.visits is a static in this same process, yet the case that expects 1 holds on run
        // after run, because starting the game sets it back before the scene is built.
        const Outcome good = run(std::string("start\n") + c.holds + "\n");
        EXPECT_EQ(good.status, 0) << c.holds << "\n" << good.err;
        EXPECT_EQ(good.out, "1 passed, 0 failed\n") << c.holds;
        const Outcome bad = run(std::string("start\n") + c.fails + "\n");
        EXPECT_EQ(bad.status, 1) << c.fails << "\n" << bad.err;
        EXPECT_EQ(bad.out, "0 passed, 1 failed\n") << c.fails;
        EXPECT_THAT(bad.err, HasSubstr("t.scn:2: expected ")) << c.fails;
        EXPECT_THAT(bad.err, HasSubstr(c.message)) << c.fails;
    }
}

// Count goes 1, 6, 7, 10 by way of Play, AddFive, one pointer press and Add 3. The frame is there
// because the title is copied from the count in onUpdate. The typed text is cut to the limit of 5
// characters and the slider stops at its maximum of 10. Checking clicks uses them up, which is why
// 2 is followed by 0. Commands after the quit still run.
TEST_F(RunnerTest, PlayerInputReachesTheBoundOperations) {
    const Outcome o = run(R"(start
click Probe.panel/Play
click @Canvas/Panel/AddFive
expect value Probe.count = 6
frame
expect text Probe.title = "Count 6"
type Probe.panel/Name "abcdefgh"
expect value Probe.label = "abcde"
expect text Probe.panel/Name = "abcde"
toggle Probe.panel/Sound on
expect value Probe.flag = true
slide Probe.panel/Speed 12
expect value Probe.speed = 10
pointer Probe.panel/Pad down
pointer Probe.panel/Pad up
expect value Probe.count = 7
call Probe.Add 3
call Probe.SetSpeed 2
call Probe.SetLabel "x y"
expect value Probe.count = 10
expect value Probe.speed = 2
expect value Probe.label = "x y"
call Probe.Click
call Probe.Click
expect clicks 2
expect clicks 0
call Probe.Link
expect opened "https://example.test/*" = 1
call Probe.Log
expect log "PROBE: *" = 1
call Probe.Slow
expect timescale 0.25
call Probe.Leave
expect quit
set Probe.count 41
call Probe.Increment
expect value Probe.count = 42
)");
    EXPECT_EQ(o.status, 0) << o.err;
    // A click counts as a check because it can fail on a button that is not clickable; type,
    // toggle, slide and pointer add nothing to the total here.
    EXPECT_EQ(o.out, "19 passed, 0 failed\n");  // 17 expects and 2 clicks
}

// Both buttons are bound to Increment, so a count of 0 shows that neither click got through. That
// last check also shows that the run goes on after a failure.
TEST_F(RunnerTest, ClickingAHiddenOrLockedButtonIsAFailedCheckAndDoesNothing) {
    const Outcome o = run(R"(start
click Probe.panel/Hidden
click Probe.panel/Locked
expect value Probe.count = 0
)");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "1 passed, 2 failed\n");
    EXPECT_THAT(o.err, HasSubstr("t.scn:2: expected Probe.panel/Hidden to be clickable"));
    EXPECT_THAT(o.err, HasSubstr("got hidden"));
    EXPECT_THAT(o.err, HasSubstr("t.scn:3: expected Probe.panel/Locked to be clickable"));
}

// The exception thrown by Probe.Fail becomes one log line with the operation's name in front, and
// raises the error count that the script then expects. The status stays 0 because an error alone
// is not a failed check.
TEST_F(RunnerTest, AnErrorInAnOperationIsCountedAndTheRunGoesOn) {
    const Outcome o =
        run("start\ncall Probe.Fail\nexpect errors 1\nexpect log \"ERROR: Probe.Fail: probe failed*\" = 1\n");
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(RunnerTest, TimeAndScenes) {
    const Outcome o = run(R"(start
dt 0.5
frame 4
call Probe.Next
expect scene First
frame
expect scene Second
expect shown @Services
until scene First within 2
expect scene Second
localtime "2031-02-03 04:05:06"
wait 1.2
)");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "4 passed, 1 failed\n");
    EXPECT_THAT(o.err, HasSubstr("t.scn:9: expected scene First within 2 s, got scene Second"));
}

// Waiting 1.5 seconds from noon shows 12:00:01, with the fraction left out. After the clock is set
// to 04:05:06, a wait of 2 gives 04:05:08, and the restart between the wait and the dump does not
// put it back to 2030.
TEST_F(RunnerTest, TheLocalClockStartsIn2030AndMovesWithRealTimeAcrossRestarts) {
    const Outcome o = run(R"(start
dump
wait 1.5
dump
localtime "2031-02-03 04:05:06"
wait 2
restart
dump
)");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_THAT(o.out, HasSubstr("local time 2030-01-01 12:00:00\n"));
    EXPECT_THAT(o.out, HasSubstr("local time 2030-01-01 12:00:01\n"));
    EXPECT_THAT(o.out, HasSubstr("local time 2031-02-03 04:05:08\n"));
}

// No frame command is needed between the call and the until, which runs frames itself. An until
// that succeeds counts as a passed check, hence 2.
TEST_F(RunnerTest, UntilSceneStopsAsSoonAsTheSceneIsActive) {
    const Outcome o = run(R"(start
call Probe.Next
until scene Second within 1
expect scene Second
)");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "2 passed, 0 failed\n");
}

// The first save of 3 is followed by a frame and survives. The second, of 7, has no frame after
// it, so the crash drops it and the store still reads 3. The later save of 9 has no frame either,
// but restart keeps it. Count is back to 0 since it lives in the Probe, which is built anew. A
// crash needs a start after it, while restart brings the game up by itself.
TEST_F(RunnerTest, CrashLosesTheFrameInProgressAndRestartKeepsEverything) {
    const Outcome o = run(R"(start
call Probe.Add 3
call Probe.SaveCount
frame
call Probe.Add 4
call Probe.SaveCount
crash
start
expect store count = 3
expect value Probe.visits = 1
call Probe.Add 9
call Probe.SaveCount
restart
expect store count = 9
expect value Probe.count = 0
)");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "4 passed, 0 failed\n");
}

// The raw string hands the backslashes to the script parser untouched, so the escaped quotes are
// the script's own. The last check asks for 40 once gems has become 41, and is meant to fail.
TEST_F(RunnerTest, StoreCommandsWriteTheSaveBeforeAndAfterStart) {
    const Outcome o = run(R"(store int gems 40
store string name "Ann \"A\""
start
expect store gems = 40
expect store name = "Ann \"A\""
store int gems 41
expect store gems = 41
expect store name = "Ann*"
expect store gems = "40"
)");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "4 passed, 1 failed\n");
    EXPECT_THAT(o.err, HasSubstr("t.scn:9: expected store gems = \"40\", got 41"));
    // The save is left behind for --save.
    auto store = engine::SaveStore::open(save);
    // The Runner was destroyed when run() returned, so this reads what reached the file: the
    // second write, not the 40 stored before the start.
    EXPECT_EQ(store->getInt("gems"), 41);
}

// Dev is outside the build order, so it has to be named. The restart goes back to the scene the
// script started with, not to the first one in the build.
TEST_F(RunnerTest, StartingADeveloperSceneByName) {
    const Outcome o =
        run("start Dev\nexpect scene Dev\nexpect value Probe.count = 0\nrestart\nexpect scene Dev\n");
    EXPECT_EQ(o.status, 0) << o.err;
}

// Lines that cannot run stop the run at once with exit status 2 and no closing line.
TEST_F(RunnerTest, MalformedLinesStopTheRun) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Items has three entries, so index 3 is the first one outside. Probe.missing is a registered
    // field that the scene never fills, which tells an empty reference apart from an unknown name.
    const Case cases[] = {
        {"frame\n", "t.scn:1: the application is not running: add 'start' before this line"},
        {"start\nstart\n", "t.scn:2: the application is already running"},
        {"start\nexpect value Nobody.count = 1\n", "t.scn:2: no class named Nobody"},
        {"start\nexpect value Probe.nothing = 1\n", "t.scn:2: Probe has no field named nothing"},
        {"start\nexpect value Probe.count = \"x\"\n", "t.scn:2: Probe.count is an integer"},
        {"start\nexpect active Probe.items[3]\n",
         "t.scn:2: Probe.items[3] is outside the array, which has 3 entries"},
        {"start\nexpect active Probe.missing\n", "t.scn:2: Probe.missing holds no object"},
        {"start\nexpect active Probe.panel/99\n", "t.scn:2: Panel has no child 99"},
        {"start\nexpect active Probe.panel/Nope\n", "t.scn:2: Panel has no child named Nope"},
        {"start\nexpect active @Nowhere\n", "t.scn:2: no root object named Nowhere"},
        {"start\nexpect active Probe.count\n", "t.scn:2: Probe.count is a plain value, not an object"},
        {"start\ncall Probe.Nothing\n", "t.scn:2: Probe has no public operation named Nothing"},
        {"start\ncall Probe.Add \"three\"\n", "t.scn:2: Probe.Add takes an integer, not a string"},
        {"start\ncall Probe.Add 3000000000\n", "t.scn:2: 3000000000 does not fit a 32-bit integer"},
        {"start\nclick Probe.title\n", "has no button"},
        {"start\nexpect fill Probe.title = 1\n", "has no image"},
        {"start\nkit die\n", "t.scn:2: the scene \"First\" has no shooter kit"},
        {"start\nframe 20000000\n", "at most 10000000 at a time"},
        {"start Nowhere\n", "t.scn:1: there is no scene named \"Nowhere\""},
        {"expect scene First\n", "t.scn:1: the application is not running"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.script);
        EXPECT_EQ(o.status, 2) << c.script;
        EXPECT_THAT(o.err, HasSubstr(c.message)) << c.script;
        // Even where start had already succeeded, nothing may reach the output, not even the count
        // of checks.
        EXPECT_EQ(o.out, "") << c.script;
    }
}

// Visits can be read as 0 before any Probe exists. Start makes it 1, the script sets it to 5, and
// after the restart it is 1 rather than 6, so statics are reset before the scene is built again.
TEST_F(RunnerTest, StaticFieldsNeedNoLiveInstance) {
    const Outcome o =
        run("expect value Probe.visits = 0\nstart\nexpect value Probe.visits = 1\nset Probe.visits 5\n"
            "restart\nexpect value Probe.visits = 1\n");
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(RunnerTest, DumpShowsTheObservableState) {
    // Two dumps in a row show which parts repeat: state is printed again, log lines are not.
    Outcome o = run("store int gems 3\nstart\ncall Probe.Log\ndump\ndump\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_THAT(o.out, HasSubstr("scene First (build index 0)"));
    EXPECT_THAT(o.out, HasSubstr("store gems = 3"));
    EXPECT_THAT(o.out, HasSubstr("object @Canvas/Panel/Title text=\"Count 0\""));
    EXPECT_THAT(o.out, HasSubstr("log PROBE: hello"));
    // Log lines appear once, in the dump after they were written.
    EXPECT_EQ(o.out.find("log PROBE"), o.out.rfind("log PROBE"));
    // Hidden is inactive in the scene, and the dump leaves it out.
    EXPECT_THAT(o.out, ::testing::Not(HasSubstr("object @Canvas/Panel/Hidden")));

    o = run("start\ndump\n", true);
    EXPECT_EQ(o.status, 0) << o.err;
    // Only the text up to the first newline is parsed, so a JSON dump has to fit on one line and
    // come before other output.
    const auto firstLine = o.out.substr(0, o.out.find('\n'));
    const auto json = nlohmann::json::parse(firstLine);
    EXPECT_EQ(json["scene"], "First");
    EXPECT_TRUE(json["toasts"].is_array());
    EXPECT_TRUE(json["sdk"].is_array());
    EXPECT_TRUE(json["objects"].is_array());
}

}  // namespace
}  // namespace runnertest
