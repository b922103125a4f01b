// Text drawn safely: nothing from the game or the player reaches the terminal as a
// control, and text is fitted to a width by whole glyphs.
#include "frontend/view/safe_text.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace viewtest {
namespace {

using view::Glyphs;

TEST(SafeText, NeutralisesEverythingATerminalWouldObey) {
    struct Case {
        const char* what;
        std::string in;
        std::string unicode;
        std::string ascii;
    };
    const Case cases[] = {
        {"plain", "Alex", "Alex", "Alex"},
        {"colour sequence", "\x1b[31mred\x1b[0m", "^[[31mred^[[0m", "^[[31mred^[[0m"},
        {"window title", "\x1b]0;pwned\x07", "^[]0;pwned^G", "^[]0;pwned^G"},
        {"carriage return and backspace", "ok\r\bX", "ok^M^HX", "ok^M^HX"},
        {"delete", "a\x7f", "a^?", "a^?"},
        {"nul", std::string("a\0b", 3), "a^@b", "a^@b"},
        {"C1 control sequence introducer",
         "\xc2\x9b"
         "2J",
         "\xef\xbf\xbd"
         "2J",
         "?2J"},
        {"invalid byte",
         "a\xff"
         "b",
         "a\xef\xbf\xbd"
         "b",
         "a?b"},
        {"overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "??"},
        {"cut-off sequence", "ab\xe2\x82", "ab\xef\xbf\xbd\xef\xbf\xbd", "ab??"},
        {"encoded surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "???"},
        {"right-to-left override",
         "abc\xe2\x80\xae"
         "def",
         "abc\xef\xbf\xbd"
         "def",
         "abc?def"},
        {"combining accent dropped", "e\xcc\x81", "e", "e"},
        {"zero-width joiner dropped",
         "a\xe2\x80\x8d"
         "b",
         "ab", "ab"},
        {"accented letter", "Jos\xc3\xa9", "Jos\xc3\xa9", "Jos?"},
        {"tab and newline", "a\tb\nc", "a b c", "a b c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view::toUtf8(view::safeText(c.in, Glyphs::Unicode)), c.unicode) << c.what;
        EXPECT_EQ(view::toUtf8(view::safeText(c.in, Glyphs::Ascii)), c.ascii) << c.what;
        for (char32_t ch : view::safeText(c.in, Glyphs::Unicode)) {
            EXPECT_TRUE(ch >= 0x20 && ch != 0x7f && !(ch >= 0x80 && ch <= 0x9f)) << c.what;
        }
    }
    EXPECT_EQ(view::toUtf8(view::safeLines("one\ntwo", Glyphs::Unicode)), "one\ntwo");
}

TEST(SafeText, WidthsOfWideAndNarrowGlyphs) {
    EXPECT_EQ(view::textWidth(view::safeText("abc", Glyphs::Unicode)), 3);
    EXPECT_EQ(view::textWidth(view::safeText("\xe4\xb8\xad\xe6\x96\x87", Glyphs::Unicode)), 4);  // two CJK
    EXPECT_EQ(view::glyphWidth(U'\u0301'), 0);
}

TEST(SafeText, WrapsOnWordsCutsLongWordsAndKeepsHardBreaks) {
    auto lines = [](const char* text, int width) {
        std::vector<std::string> out;
        for (const auto& l : view::wrap(view::safeLines(text, Glyphs::Unicode), width))
            out.push_back(view::toUtf8(l));
        return out;
    };
    using ::testing::ElementsAre;
    EXPECT_THAT(lines("Press Play to pick a mission.", 12),
                ElementsAre("Press Play", "to pick a", "mission."));
    EXPECT_THAT(lines("abcdefghij", 4), ElementsAre("abcd", "efgh", "ij"));
    EXPECT_THAT(lines("one\ntwo three", 20), ElementsAre("one", "two three"));
    EXPECT_THAT(lines("", 5), ElementsAre(""));
    // Wide glyphs on a line narrower than one (found by fuzzing): no empty line before each.
    EXPECT_THAT(lines("\xe4\xb8\xad\xe6\x96\x87", 1), ElementsAre("\xe4\xb8\xad", "\xe6\x96\x87"));
    EXPECT_EQ(view::toUtf8(view::fitWidth(U"Campaign", 5, Glyphs::Ascii)), "Camp~");
    EXPECT_EQ(view::toUtf8(view::fitWidth(U"Campaign", 8, Glyphs::Ascii)), "Campaign");
}

// Button captions too long for their room read as abbreviations, never as a letter, a
// mark and a letter ("Pa~e").
TEST(SafeText, LabelsAreShortenedAsAPersonAbbreviatesThem) {
    struct Case {
        const char32_t* label;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {U"Pause", 5, "Pause"},  // fits: as it is
        {U"Pause", 4, "Paus"},   // a short room: the start, no mark
        {U"Settings", 4, "Sett"},
        {U"Next gun", 4, "Next"},  // the leading words that fit whole
        {U"Previous gun", 3, "Pre"},
        {U"Health kit", 7, "Health"},
        {U"Avatar 1", 6, "Avat 1"},  // a numbered end stays whole
        {U"Avatar 12", 5, "Av 12"},
        {U"Avatar 12", 3, "Ava"},           // no room for the number and a letter
        {U"Daily Reward", 9, "Daily Re~"},  // a room large enough for a mark
        {U"Watch a video", 8, "Watch a~"},  // a space before the mark is dropped
        {U"Campaign", 0, ""},
    };
    std::u32string out = U"left over";
    for (const Case& c : cases) {
        view::shortenLabelInto(c.label, c.width, Glyphs::Ascii, out);
        EXPECT_EQ(view::toUtf8(out), c.shown) << view::toUtf8(c.label) << " in " << c.width;
        EXPECT_LE(view::textWidth(out), c.width);
    }
    view::shortenLabelInto(U"Daily Reward", 9, Glyphs::Unicode, out);
    EXPECT_EQ(view::toUtf8(out), "Daily Re\xe2\x80\xa6");
    // Wide glyphs count two columns.
    view::shortenLabelInto(U"\u4E2D\u6587\u4E2D\u6587", 5, Glyphs::Unicode, out);
    EXPECT_EQ(view::textWidth(out), 4);
}

// The frame-by-frame forms (into kept storage, or only counting) break lines exactly as
// wrap() does, whatever the storage held before.
TEST(SafeText, ReusedAndCountedWrappingMatchWrap) {
    std::vector<std::u32string> kept;
    view::wrapInto(U"an old text of many words that leaves long lines behind it", 6, kept);
    const char* texts[] = {"Press Play to pick a mission.",
                           "abcdefghij",
                           "one\ntwo three",
                           "",
                           "  lead  trail  ",
                           "a\n\nb",
                           "\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad x"};
    for (const char* text : texts) {
        for (int width : {1, 3, 4, 12, 40}) {
            const std::u32string safe = view::safeLines(text, Glyphs::Unicode);
            const std::vector<std::u32string> expected = view::wrap(safe, width);
            const int count = view::wrapInto(safe, width, kept);
            ASSERT_EQ(count, static_cast<int>(expected.size())) << text << " at " << width;
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(kept[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << text;
            EXPECT_EQ(view::wrappedLineCount(safe, width), count) << text << " at " << width;
        }
    }
    std::u32string line = U"Campaign";
    view::fitWidthInPlace(line, 5, Glyphs::Ascii);
    EXPECT_EQ(line, U"Camp~");
}

}  // namespace
}  // namespace viewtest
