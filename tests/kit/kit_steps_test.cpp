// The runner's `kit` commands and `expect kit` checks, played on the kit test game.
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/runner/runner.hpp"
#include "frontend/script/parser.hpp"

#include "kit_test_game.hpp"

namespace kittest {
namespace {

using ::testing::HasSubstr;

// Status is 0 when the script passes, 1 when a check fails and 2 when the script is malformed; -1
// means no status was set.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Plays script text on the kit test game and hands back the status and both output streams. A new
// Runner for each run keeps one script's scene out of the next.
class KitStepsTest : public ::testing::Test {
protected:
    // The test's name in the path keeps apart the save files of tests running at the same time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("vornhelm-kit-steps-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        // Clears what a run that ended before TearDown may have left, so no old save is picked up.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Outcome run(const std::string& text) {
        Outcome o;
        auto parsed = script::parseScript(text, "k.scn");
        // A parse failure ends here with status 2, before a Runner exists.
        if (auto* e = std::get_if<script::ParseError>(&parsed)) {
            o.status = 2;
            o.err = e->toString();
            return o;
        }
        std::ostringstream out, err;
        frontend::Runner runner(kitGame(), {dir / "save.sqlite3", false}, out, err);
        o.status = runner.run(std::get<script::Script>(parsed));
        o.out = out.str();
        o.err = err.str();
        return o;
    }
};

// The hooks write the Tally values, so those checks show that a command took the hooked path
// instead of changing the kit directly. Swap 3 is odd, so the hook counts it and leaves weapon 0;
// swap 2 goes through.
TEST_F(KitStepsTest, CommandsReachTheKitAndItsHooksAndChecksReadIt) {
    const Outcome o = run(R"(start
frame
expect kit soldiers = 2
expect kit hp = 500
expect kit weapon = 0
kit aim nothing
frame
expect kit crosshair = peaceful
kit aim enemy
frame
expect kit crosshair = enemy
kit aim wall
frame
expect kit crosshair = peaceful
kit flag driving on
frame
expect kit crosshair = hidden
kit flag driving off
kit flag scoped on
frame
expect kit crosshair = hidden
kit flag scoped off
kit kill
expect kit soldiers = 1
expect value Tally.kills = 1
kit headshot 3
expect value Tally.headHits = 3
kit hp 120.5
expect kit hp = 120.5
kit swap 3
expect kit weapon = 0
expect value Tally.swapsAsked = 1
kit swap 2
expect kit weapon = 2
kit chooser
expect shown @PlayerCanvas/WeaponChooser
expect text @PlayerCanvas/WeaponChooser/Button1/Info = "35"
kit grenade
expect kit throwing
wait 0.7
kit flag unarmed on
expect kit weapon = unarmed
kit die
expect value PlayerCharacter.alive = false
expect value Tally.playerDeaths = 1
expect kit hp = 0
expect kit crosshair = hidden
expect errors 0
)");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_THAT(o.out, HasSubstr(" 0 failed"));
}

TEST_F(KitStepsTest, ChecksFailWithWhatTheKitHolds) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"expect kit soldiers = 3", "expected kit soldiers = 3, got 2"},
        {"expect kit hp = 499", "expected kit hp = 499, got 500"},
        {"expect kit weapon = unarmed", "expected kit weapon = unarmed, got 0"},
        {"expect kit weapon = 4", "expected kit weapon = 4, got 0"},
        {"expect kit crosshair = hidden", "expected kit crosshair = hidden, got peaceful"},
        {"expect kit throwing",
         "expected kit throwing (a grenade throw in progress), got no throw in progress"},
        {"kit kill 3", "expected 3 live enemy soldiers to kill, got 2 live enemy soldiers"},
    };
    for (const Case& c : cases) {
        const Outcome o =
            run(std::string("start\nkit aim nothing\nframe\n") + c.script + "\nexpect kit soldiers = 2\n");
        EXPECT_EQ(o.status, 1) << c.script << "\n" << o.err;
        EXPECT_THAT(o.err, HasSubstr("k.scn:4: " + std::string(c.message))) << c.script;
        // A single failure means the runner went on after it and the closing check passed.
        EXPECT_THAT(o.out, HasSubstr(" 1 failed")) << c.script << ": a failed kill kills nobody";
    }
}

TEST_F(KitStepsTest, ABlastNextToThePlayerKillsIt) {
    const Outcome o = run(R"(start
frame
kit blast
expect value PlayerCharacter.alive = false
expect value Tally.playerDeaths = 1
expect kit hp = 0
)");
    EXPECT_EQ(o.status, 0) << o.err;
}

// With autonomy off the soldiers don't act on their own, so the player ends with its full 500 hp.
// The 90 s bound the bot's time, and 2 kills mean both deaths went through the hook.
TEST_F(KitStepsTest, TheBotClearsTheYardWhileTheKitStandsStill) {
    const Outcome o = run(R"(start
frame
expect value Arena.autonomous = false
kit bot on
wait 90
expect kit soldiers = 0
expect value Tally.kills = 2
expect kit hp = 500
kit bot off
expect errors 0
)");
    EXPECT_EQ(o.status, 0) << o.err;
}

// Autonomy is set by a static call on Arena and isn't tied to a scene, so restart has to put it
// back to false.
TEST_F(KitStepsTest, ScriptsMaySwitchTheKitToActOnItsOwnUntilARestart) {
    const Outcome o = run(R"(start
set Arena.autonomous true
expect value Arena.autonomous = true
restart
expect value Arena.autonomous = false
)");
    EXPECT_EQ(o.status, 0) << o.err;
}

TEST_F(KitStepsTest, KitCommandsOutsideAKitSceneAreMalformed) {
    for (const char* line :
         {"kit die", "kit kill", "expect kit hp = 5", "kit bot on", "expect kit crosshair = hidden"}) {
        const Outcome o = run(std::string("start Empty\n") + line + "\n");
        EXPECT_EQ(o.status, 2) << line;
        EXPECT_THAT(o.err, HasSubstr("k.scn:2: the scene \"Empty\" has no shooter kit")) << line;
    }
}

}  // namespace
}  // namespace kittest
