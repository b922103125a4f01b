/*
 * Parses valid scripts and compares the typed commands that come out, then checks line numbers,
 * line endings, the place of 'seed' and the form of a reported error. Single lines go through
 * parseOne, whose result may be empty, so it is tested before it is read. Whole texts go through
 * parseScript, which takes a file name for messages and yields either a Script, made of steps with
 * their line numbers, or a ParseError. Tests that expect a refusal and do not care about the file
 * name use parseFailure.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script_test_support.hpp"

namespace script {
namespace {

using testing::fieldObject;
using testing::parseFailure;
using testing::parseOne;
using testing::rootObject;

// Pairs one line with the exact command it must become. A new spelling of a command needs only a
// new row.
struct ValidCase {
    std::string line;
    // The comparison covers the kind of command as well as its values, so two spellings that share
    // a type, such as 'active' and 'inactive', are told apart by the flag stored in it.
    Command expected;
};

// Makes a literal a 64-bit integer explicitly. A bare 3 is an int, while the literal type offers
// int64_t, double and bool, so the wrapper leaves no doubt about which one is meant. The rows
// spell out std::string("Bob") for a like reason: a char pointer can also convert to bool.
std::int64_t i64(std::int64_t v) { return v; }

// Every command and check of the scenario page, in its forms that differ in parsing.
TEST(Parser, ParsesEveryCommandForm) {
    // The reference for "MainMenu.ProfilePanel" with no index and no child path. The 'expect text'
    // row builds its own, because the "/0" there adds a child given by number; a child given by
    // name is passed as a std::string.
    const ObjectRef panel = fieldObject("MainMenu", "ProfilePanel");
    // Left-out arguments take defaults: 'frame', 'kit kill' and 'kit headshot' mean 1, and 'until
    // scene' without 'within' takes kDefaultUntilSeconds. The seed and store rows hold the last
    // values in range, and 2032 is a leap year, so its 29 February is valid. "ad primary init"
    // alone is its own command, but with an event after it 'init' is stored as the unit id. A
    // tolerance of "~ 0" is kept as 0.0, distinct from none at all. "S*" becomes a Pattern for a
    // store check but stays a plain string for a value check.
    const std::vector<ValidCase> cases = {
        // application and time
        {"seed 42", Seed{42}},
        {"seed 0", Seed{0}},
        {"seed 18446744073709551615", Seed{UINT64_MAX}},
        {"platform desktop", Platform{PlatformKind::Desktop}},
        {"platform android", Platform{PlatformKind::Android}},
        {"store int gems 500", StoreInt{"gems", 500}},
        {"store int gems -2147483648", StoreInt{"gems", INT32_MIN}},
        {"store string PlayerName \"Ann Lee\"", StoreString{"PlayerName", "Ann Lee"}},
        {"store string \"odd key\" x", StoreString{"odd key", "x"}},
        {"start", Start{}},
        {"start AdTest", Start{"AdTest"}},
        {"restart", Restart{}},
        {"crash", Crash{}},
        {"dt 0.5", Dt{0.5}},
        {"dt 1", Dt{1.0}},
        {"frame", Frame{1}},
        {"frame 120", Frame{120}},
        {"frame 0", Frame{0}},
        {"wait 2", Wait{2.0}},
        {"until scene MainMenu", UntilScene{Pattern("MainMenu"), kDefaultUntilSeconds}},
        {"until scene GamePlay within 10", UntilScene{Pattern("GamePlay"), 10.0}},
        {"set Spawner.delay 0.25", Set{{"Spawner", "delay", {}}, 0.25}},
        {"set MainMenu.levelNum 3", Set{{"MainMenu", "levelNum", {}}, i64(3)}},
        {"set Level.delays[2] -1", Set{{"Level", "delays", 2}, i64(-1)}},
        {"set Profile.name \"Bob\"", Set{{"Profile", "name", {}}, std::string("Bob")}},
        {"set Settings.music on", Set{{"Settings", "music", {}}, true}},
        {"localtime \"2031-02-28 23:59:59\"", LocalTime{2031, 2, 28, 23, 59, 59}},
        {"localtime \"2032-02-29 00:00:00\"", LocalTime{2032, 2, 29, 0, 0, 0}},
        // player input
        {"call splash.Accept", Call{{"splash", "Accept"}, std::nullopt}},
        {"call Store_Script.onSelect 3", Call{{"Store_Script", "onSelect"}, i64(3)}},
        {"call A.b -0.5", Call{{"A", "b"}, -0.5}},
        {"call A.b \"hi there\"", Call{{"A", "b"}, std::string("hi there")}},
        {"call A.b false", Call{{"A", "b"}, false}},
        {"click MainMenu.ProfilePanel", Click{panel}},
        {"click \"@Canvas/Play Button\"", Click{rootObject("Canvas", {std::string("Play Button")})}},
        {"key back", KeyBack{}},
        {"type Profile.nameInput \"Sam Fox\"", TypeText{fieldObject("Profile", "nameInput"), "Sam Fox"}},
        {"type Profile.nameInput Sam", TypeText{fieldObject("Profile", "nameInput"), "Sam"}},
        {"toggle Settings.musicToggle off", Toggle{fieldObject("Settings", "musicToggle"), false}},
        {"toggle Settings.musicToggle true", Toggle{fieldObject("Settings", "musicToggle"), true}},
        {"slide Settings.volume 0.3", Slide{fieldObject("Settings", "volume"), 0.3}},
        {"pointer Gun.fire down", Pointer{fieldObject("Gun", "fire"), PointerEvent::Down}},
        {"pointer Gun.fire up", Pointer{fieldObject("Gun", "fire"), PointerEvent::Up}},
        {"pointer Gun.fire enter", Pointer{fieldObject("Gun", "fire"), PointerEvent::Enter}},
        {"pointer Gun.fire exit", Pointer{fieldObject("Gun", "fire"), PointerEvent::Exit}},
        // ad networks
        {"ad primary init", AdPrimaryInit{}},
        {"ad primary init loaded", AdPrimaryEvent{"init", PrimaryAdEvent::Loaded}},
        {"ad primary banner-unit failed", AdPrimaryEvent{"banner-unit", PrimaryAdEvent::Failed}},
        {"ad primary loading-unit opened", AdPrimaryEvent{"loading-unit", PrimaryAdEvent::Opened}},
        {"ad primary loading-unit closed", AdPrimaryEvent{"loading-unit", PrimaryAdEvent::Closed}},
        {"ad primary rewarded-unit earned 10 coins", AdPrimaryEarned{"rewarded-unit", 10.0, "coins"}},
        {"ad secondary Banner_Android loaded", AdSecondaryLoaded{"Banner_Android"}},
        {"ad secondary Banner_Android error \"no fill\"", AdSecondaryLoadError{"Banner_Android", "no fill"}},
        {"ad secondary Rewarded_Android start",
         AdSecondaryShow{"Rewarded_Android", SecondaryShowEvent::Start}},
        {"ad secondary Rewarded_Android click",
         AdSecondaryShow{"Rewarded_Android", SecondaryShowEvent::Click}},
        {"ad secondary Rewarded_Android complete",
         AdSecondaryShow{"Rewarded_Android", SecondaryShowEvent::Complete}},
        {"ad secondary Interstitial_Android failed NOT_READY \"not ready\"",
         AdSecondaryShowFailed{"Interstitial_Android", "NOT_READY", "not ready"}},
        {"ad secondary Rewarded_Android finished",
         AdSecondaryResult{"Rewarded_Android", SecondaryShowResult::Finished}},
        {"ad secondary Rewarded_Android skipped",
         AdSecondaryResult{"Rewarded_Android", SecondaryShowResult::Skipped}},
        {"ad secondary Rewarded_Android showfailed",
         AdSecondaryResult{"Rewarded_Android", SecondaryShowResult::ShowFailed}},
        {"ad auto", AdMode{true}},
        {"ad manual", AdMode{false}},
        {"ad thread on", AdThread{true}},
        {"ad thread off", AdThread{false}},
        // calendar
        {"calendar claim", CalendarClaim{}},
        {"calendar notify 7", CalendarNotify{7}},
        {"calendar amount 1 500", CalendarAmount{1, 500}},
        {"calendar nextday", CalendarNextDay{}},
        // shooter kit
        {"kit kill", KitKill{1}},
        {"kit kill 3", KitKill{3}},
        {"kit headshot", KitHeadshot{1}},
        {"kit headshot 2", KitHeadshot{2}},
        {"kit die", KitDie{}},
        {"kit blast", KitBlast{}},
        {"kit hp 125.5", KitHp{125.5}},
        {"kit grenade", KitGrenade{}},
        {"kit swap 4", KitSwap{4}},
        {"kit chooser", KitChooser{}},
        {"kit aim enemy", KitAim{AimTarget::Enemy}},
        {"kit aim wall", KitAim{AimTarget::Wall}},
        {"kit aim nothing", KitAim{AimTarget::Nothing}},
        {"kit flag scoped on", KitFlag{PlayerFlag::Scoped, true}},
        {"kit flag running off", KitFlag{PlayerFlag::Running, false}},
        {"kit bot on", KitBot{true}},
        // checks
        {"expect scene MainMenu", ExpectScene{Pattern("MainMenu")}},
        {"expect store policy = 1", ExpectStore{"policy", std::int32_t{1}}},
        {"expect store gems = -5", ExpectStore{"gems", std::int32_t{-5}}},
        {"expect store PlayerName = \"Sam*\"", ExpectStore{"PlayerName", Pattern("Sam*")}},
        {"expect store PlayerName = Sam", ExpectStore{"PlayerName", Pattern("Sam")}},
        {"expect store code = \"12\"", ExpectStore{"code", Pattern("12")}},  // quoted: a string
        {"expect store gems absent", ExpectStoreAbsent{"gems"}},
        {"expect value MainMenu.levelNum = 3",
         ExpectValue{{"MainMenu", "levelNum", {}}, i64(3), std::nullopt}},
        {"expect value Spawner.delay = 0.5 ~ 0.01", ExpectValue{{"Spawner", "delay", {}}, 0.5, 0.01}},
        {"expect value Level.delays[1] = 2 ~ 0", ExpectValue{{"Level", "delays", 1}, i64(2), 0.0}},
        {"expect value Profile.name = \"S*\"",
         ExpectValue{{"Profile", "name", {}}, std::string("S*"), std::nullopt}},
        {"expect value Settings.music = off", ExpectValue{{"Settings", "music", {}}, false, std::nullopt}},
        {"expect active MainMenu.ProfilePanel", ExpectActive{panel, true}},
        {"expect inactive MainMenu.ProfilePanel", ExpectActive{panel, false}},
        {"expect shown MainMenu.ProfilePanel", ExpectShown{panel, true}},
        {"expect hidden MainMenu.ProfilePanel", ExpectShown{panel, false}},
        {"expect interactable MainMenu.ProfilePanel", ExpectInteractable{panel, true}},
        {"expect disabled MainMenu.ProfilePanel", ExpectInteractable{panel, false}},
        {"expect enabled MainMenu.ProfilePanel", ExpectEnabled{panel, true}},
        {"expect notenabled MainMenu.ProfilePanel", ExpectEnabled{panel, false}},
        {"expect text MainMenu.ProfilePanel/0 = \"Level ?\"",
         ExpectText{fieldObject("MainMenu", "ProfilePanel", {}, {0}), Pattern("Level ?")}},
        {"expect sprite @Canvas/Glove = Gloves0",
         ExpectSprite{rootObject("Canvas", {std::string("Glove")}), Pattern("Gloves0")}},
        {"expect fill MainMenu.ProfilePanel = 0.5", ExpectFill{panel, 0.5, std::nullopt}},
        {"expect fill MainMenu.ProfilePanel = 1 ~ 0.05", ExpectFill{panel, 1.0, 0.05}},
        {"expect colour MainMenu.ProfilePanel = 1 0.5 0 1", ExpectColour{panel, {1.0, 0.5, 0.0, 1.0}}},
        {"expect toast \"Not enough*\"", ExpectToast{Pattern("Not enough*")}},
        {"expect notoast", ExpectNoToast{}},
        {"expect clicks 2", ExpectClicks{2}},
        {"expect log \"ADS:*\" = 3", ExpectCount{CountedLines::Log, Pattern("ADS:*"), 3}},
        {"expect sdk \"primary banner load *\" = 1",
         ExpectCount{CountedLines::Sdk, Pattern("primary banner load *"), 1}},
        {"expect opened *privacy = 0", ExpectCount{CountedLines::Opened, Pattern("*privacy"), 0}},
        {"expect shared * = 1", ExpectCount{CountedLines::Shared, Pattern("*"), 1}},
        {"expect volume 0", ExpectVolume{0.0}},
        {"expect timescale 0.5", ExpectTimeScale{0.5}},
        {"expect quality 2", ExpectQuality{2}},
        {"expect awake", ExpectAwake{}},
        {"expect quit", ExpectQuit{}},
        {"expect errors 0", ExpectErrors{0}},
        {"expect kit hp = 500", ExpectKitHp{500.0}},
        {"expect kit weapon = 2", ExpectKitWeapon{2}},
        {"expect kit weapon = unarmed", ExpectKitWeapon{std::nullopt}},
        {"expect kit crosshair = enemy", ExpectKitCrosshair{Crosshair::Enemy}},
        {"expect kit crosshair = peaceful", ExpectKitCrosshair{Crosshair::Peaceful}},
        {"expect kit crosshair = hidden", ExpectKitCrosshair{Crosshair::Hidden}},
        {"expect kit soldiers = 4", ExpectKitSoldiers{4}},
        {"expect kit throwing", ExpectKitThrowing{}},
        {"dump", Dump{}},
    };
    for (const ValidCase& c : cases) {
        // Names the line in a failure, as all rows share the assertions below.
        SCOPED_TRACE("line: " + c.line);
        const auto command = parseOne(c.line);
        // Must be fatal, because the next line dereferences the result. The price is that the
        // first line that does not parse ends the test and leaves the rows after it unchecked.
        ASSERT_TRUE(command.has_value());
        // Not fatal, so one wrong command does not hide others further down the table.
        EXPECT_EQ(*command, c.expected);
    }
}

// The literal keeps the type it was written with, so the runner can tell 3 from 3.0
// and "3" from 3 when it meets the field.
TEST(Parser, LiteralsKeepTheirWrittenType) {
    // Reads the literal out of an 'expect value' line. If the line does not parse it returns a
    // default literal and never touches the empty result; a command of another kind would make
    // std::get throw.
    const auto valueOf = [](const std::string& line) {
        const auto command = parseOne(line);
        return command ? std::get<ExpectValue>(*command).value : Literal{};
    };
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(valueOf("expect value A.f = 3")));
    // Equal in value to 3, but the decimal point makes it a double.
    EXPECT_TRUE(std::holds_alternative<double>(valueOf("expect value A.f = 3.0")));
    EXPECT_TRUE(std::holds_alternative<std::string>(valueOf("expect value A.f = \"3\"")));
    // Quotes win over the keyword: "on" in quotes is text, while the bare word in the next check
    // is the boolean true.
    EXPECT_TRUE(std::holds_alternative<std::string>(valueOf("expect value A.f = \"on\"")));
    EXPECT_TRUE(std::holds_alternative<bool>(valueOf("expect value A.f = on")));
    // asNumber gives an integer literal as a double, so the kept type does not get in the way of a
    // numeric comparison.
    EXPECT_EQ(asNumber(valueOf("expect value A.f = 3")), 3.0);
}

// Steps must carry the line of the text they came from and not their position in the script, as
// that is where a reader would look for them.
TEST(Parser, ExampleScriptKeepsItsLineNumbers) {
    const std::string text =
        "# a fresh player accepts the notice and reaches the profile screen\n"
        "start\n"
        "frame\n"
        "expect active splash.privacyPanel\n"
        "expect inactive splash.loadingPanel\n"
        "call splash.Accept\n"
        "expect store policy = 1\n"
        "until scene MainMenu within 10\n"
        "frame\n"
        "\n"
        "   # an indented comment\n"
        "expect store once = 1\n"
        "expect store gems = 0\n"
        "expect active MainMenu.ProfilePanel\n";
    auto result = parseScript(text, "first_run.scn");
    // The streamed text is evaluated only when the assertion fails. That matters here, since
    // reading a ParseError out of a successful result would throw.
    ASSERT_TRUE(std::holds_alternative<Script>(result)) << std::get<ParseError>(result).toString();
    const Script& script = std::get<Script>(result);
    EXPECT_EQ(script.file, "first_run.scn");
    std::vector<int> lines;
    for (const Step& step : script.steps) lines.push_back(step.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14}));
    EXPECT_EQ(script.steps[5].command, (Command{ExpectStore{"policy", std::int32_t{1}}}));
    EXPECT_EQ(script.steps[6].command, (Command{UntilScene{Pattern("MainMenu"), 10.0}}));
}

TEST(Parser, LineEndingsAndTheLastLine) {
    // Returns the line number of each step. A lambda that returns a value cannot use a fatal
    // assertion, so a parse error is recorded with ADD_FAILURE and an empty list is returned.
    const auto linesOf = [](std::string_view text) {
        std::vector<int> lines;
        auto result = parseScript(text, "x");
        if (auto* script = std::get_if<Script>(&result)) {
            for (const Step& step : script->steps) lines.push_back(step.line);
        } else {
            ADD_FAILURE() << std::get<ParseError>(result).toString();
        }
        return lines;
    };
    // A text with no commands is a valid script with no steps, not an error.
    EXPECT_EQ(linesOf(""), std::vector<int>{});
    EXPECT_EQ(linesOf("\n\n\n"), std::vector<int>{});
    // The last line counts even without a newline after it.
    EXPECT_EQ(linesOf("frame"), std::vector<int>{1});
    // CRLF is one break, not two: the blank line is 2, the comment 3 and the second command 4.
    EXPECT_EQ(linesOf("frame\r\n\r\n# c\r\nframe 2"), (std::vector<int>{1, 4}));
    EXPECT_EQ(linesOf("\nframe\n\nframe\n"), (std::vector<int>{2, 4}));

    // A CR before the newline is no part of the last word.
    const auto command = parseOne("store string key value\r\n");
    // Guards the dereference below.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(std::get<StoreString>(*command).value, "value");
}

// A seed is accepted ahead of 'start', and other commands may stand between the two.
TEST(Parser, SeedOnlyBeforeStart) {
    EXPECT_TRUE(std::holds_alternative<Script>(parseScript("seed 7\nplatform desktop\nstart", "x")));
    const ParseError error = parseFailure("seed 7\nstart\nframe\nseed 8\n");
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.message, "'seed' must come before 'start'");
}

TEST(Parser, FirstErrorWinsAndIsFormattedWithFileAndLine) {
    auto result = parseScript("frame\nframe x\nbogus\n", "tests/scenarios/a.scn");
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    const ParseError& error = std::get<ParseError>(result);
    EXPECT_EQ(error.line, 2);
    // The message itself holds no position; toString puts the file name given to parseScript and
    // the line in front of it, parted by colons.
    EXPECT_EQ(error.toString(), "tests/scenarios/a.scn:2: expected a number after 'frame', got \"x\"");
}

}  // namespace
}  // namespace script
