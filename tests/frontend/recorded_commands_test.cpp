// The commands a recorded session adds to the script language, and the pictures: how each
// parses, and what a malformed one says.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/record/recorder.hpp"
#include "frontend/record/recording_clock.hpp"
#include "frontend/record/reference_name.hpp"

#include "script_test_support.hpp"

namespace script {
namespace {

using testing::fieldObject;
using testing::parseFailure;
using testing::parseOne;

TEST(RecordedCommands, ParseInEveryForm) {
    const ObjectRef field = fieldObject("Profile_Script", "Inpt");
    // An empty quoted text is a valid argument for "typing", unlike a missing one, which the next
    // test expects to fail. For an ad, the word after "complete" selects another command type:
    // with "skipped" it is AdSecondarySkipped, without it AdSecondaryShow. Quotes let a snapshot's
    // file name contain a space.
    const std::vector<std::pair<std::string, Command>> cases = {
        {"typing Profile_Script.Inpt \"Ze\"", Typing{field, "Ze"}},
        {"typing Profile_Script.Inpt \"\"", Typing{field, ""}},
        {"timescale 0", TimeScale{0.0}},
        {"timescale 0.5", TimeScale{0.5}},
        {"kit move 0.70710677 -0.70710677", KitMove{0.70710677, -0.70710677}},
        {"kit move 0 0", KitMove{0, 0}},
        {"kit aimat 9.194764 1.125 -3.991463", KitAimAt{9.194764, 1.125, -3.991463}},
        {"kit trigger true", KitTrigger{true}},
        {"kit trigger off", KitTrigger{false}},
        {"kit pull", KitPull{}},
        {"kit reload", KitReload{}},
        {"kit vehicle enter", KitVehicle{true}},
        {"kit vehicle exit", KitVehicle{false}},
        {"kit draw 2", KitDraw{2}},
        {"ad secondary Banner_Android shown", AdSecondaryBannerShown{"Banner_Android"}},
        {"ad secondary Interstitial_Android complete skipped", AdSecondarySkipped{"Interstitial_Android"}},
        // the old form keeps its meaning
        {"ad secondary Interstitial_Android complete",
         AdSecondaryShow{"Interstitial_Android", SecondaryShowEvent::Complete}},
        {"screen 120 40", Screen{120, 40}},
        {"expect screen \"Buy*500\"", ExpectScreen{Pattern("Buy*500"), true}},
        {"expect noscreen Loading", ExpectScreen{Pattern("Loading"), false}},
        {"snapshot here.txt", Snapshot{"here.txt"}},
        {"snapshot \"a picture.png\"", Snapshot{"a picture.png"}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        const auto parsed = parseOne(line);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, expected);
    }
}

// Compares fragments, so the rest of a message can change freely. The quoted prefix tells which
// argument was wrong: "screen 0 24" fails on the width, after 'screen', and "screen 80 100000" on
// the height, after 'screen W'. The closing quote in the fragment keeps the two apart.
TEST(RecordedCommands, MalformedOnesSayWhatIsWrong) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"typing Profile_Script.Inpt", "expected a text after 'typing REF'"},
        {"timescale -1", "expected a number of 0 or more after 'timescale'"},
        {"kit move 1", "expected a number after 'kit move X'"},
        {"kit aimat 1 2", "expected a number after 'kit aimat X Y'"},
        {"kit trigger maybe", "expected true, false, on or off after 'kit trigger'"},
        {"kit vehicle drive", "expected 'enter' or 'exit' after 'kit vehicle'"},
        {"kit draw -1", "after 'kit draw'"},
        {"screen 80", "after 'screen W'"},
        {"screen 0 24", "after 'screen'"},
        {"screen 80 100000", "after 'screen W'"},
        {"expect screen", "expected a pattern after 'expect screen'"},
        {"snapshot", "expected a file name after 'snapshot'"},
    };
    for (const auto& [line, fragment] : cases) {
        SCOPED_TRACE(line);
        const ParseError error = parseFailure(line);
        EXPECT_NE(error.message.find(fragment), std::string::npos) << error.message;
    }
}

}  // namespace
}  // namespace script

namespace record {
namespace {

// What a recording writes must read back as the very same value.
TEST(RecordedNumbers, ReadBackExactlyAndWithoutExponents) {
    // The values include both zeros, one near the largest float, the smallest normal one and a
    // subnormal, where too few digits would lose the value.
    const std::vector<float> floats = {
        0.0f,    -0.0f,  1.0f,   0.70710677f, -0.70710677f, 9.194764f,       1e-7f,
        3.4e38f, 1.125f, 465.5f, 0.1f,        123456.78f,   1.17549435e-38f, 7.0e-45f};
    for (const float f : floats) {
        const std::string text = floatText(f);
        SCOPED_TRACE(text);
        // Tiny and huge values must be written out in plain digits, so 1e-7 needs its leading
        // zeros.
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos);
        // Reads the text as a double and then narrows it, and the result must equal the float
        // exactly. Since == treats -0.0 and 0.0 as equal, a lost minus sign on zero would not show
        // here.
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), f);
    }
    // Enough digits are written to read back the same double, but no more than needed: 0.043 stays
    // "0.043".
    EXPECT_EQ(doubleText(1.0 / 60), "0.016666666666666666");
    EXPECT_EQ(std::strtod(doubleText(1.0 / 60).c_str(), nullptr), 1.0 / 60);
    EXPECT_EQ(doubleText(0.043), "0.043");
}

TEST(RecordedNumbers, StringsAndPatternsAreEscaped) {
    // The newline and the tab become two visible characters each, so the quoted text stays on one
    // line.
    EXPECT_EQ(quoted("a \"b\" \\ c\n\td"), "\"a \\\"b\\\" \\\\ c\\n\\td\"");
    // The star and the question mark get a backslash so that they match only themselves when the
    // text is read as a pattern.
    EXPECT_EQ(quotedPattern("Buy * 5?"), "\"Buy \\* 5\\?\"");
    // A plain name stays bare; one with a space, one starting with '#' and an empty one come back
    // in quotes.
    EXPECT_EQ(word("PlayButton"), "PlayButton");
    EXPECT_EQ(word("Play Button"), "\"Play Button\"");
    EXPECT_EQ(word("#1"), "\"#1\"");
    EXPECT_EQ(word(""), "\"\"");
}

// Frames on the beat last the beat exactly; a late one made up by the next counts as on
// time; a stall lasts what it took (at most an hour), and the local time catches up.
TEST(RecordingClock, KeepsToTheBeatAndCountsStalls) {
    // The source plays the machine's clock and moves only when the test advances it. clock.clock()
    // is the separate clock kept for the recorded session.
    engine::VirtualClock source;
    RecordingClock clock(source, 1.0 / 60);
    EXPECT_EQ(clock.nextFrame(), 1.0 / 60);
    source.advance(1.0 / 60);
    EXPECT_EQ(clock.nextFrame(), 1.0 / 60);
    // This frame is about 8.3 ms over the beat of 16.7 ms and the next about 8.7 ms under it.
    // Together they take 33 ms against two beats of 33.3 ms, so neither counts as a stall.
    source.advance(0.025);  // late, then early: both on the beat
    EXPECT_EQ(clock.nextFrame(), 1.0 / 60);
    source.advance(0.008);
    EXPECT_EQ(clock.nextFrame(), 1.0 / 60);
    source.advance(0.5);  // a stall
    EXPECT_EQ(clock.nextFrame(), 0.5);
    source.advance(1.0 / 60);
    EXPECT_EQ(clock.nextFrame(), 1.0 / 60);
    EXPECT_FALSE(clock.localJump());

    // The frame is cut to 3600 of the 7200 seconds slept, so the local time is left behind by the
    // rest.
    source.advance(2 * 3600.0);  // the machine slept two hours
    EXPECT_EQ(clock.nextFrame(), 3600);
    // The session's clock is advanced by the frame's length before localJump is asked, so the jump
    // covers only what the frame did not.
    clock.clock().advance(3600);
    const auto jump = clock.localJump();
    ASSERT_TRUE(jump);
    EXPECT_EQ(engine::toLocalSeconds(*jump), source.localTime());
    // Asking for the jump also moves the session's clock to the new local time, which is why the
    // second call has nothing left to report.
    EXPECT_EQ(clock.clock().localTime(), source.localTime());
    EXPECT_FALSE(clock.localJump());
}

}  // namespace
}  // namespace record
