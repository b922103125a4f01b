// Labels squeezed into a few cells: prices, counts and numbered names come out whole or
// not at all, words are abbreviated as words, and a tall control gets its label wrapped.
#include "frontend/view/label_fit.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontend/view/safe_text.hpp"

namespace {

using view::Glyphs;

std::vector<std::string> fitted(std::u32string_view caption, std::u32string_view detail, int room, int rows) {
    view::LabelFit fit;
    view::fitLabel(caption, detail, room, rows, Glyphs::Unicode, fit);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(fit.lineCount));
    for (int i = 0; i < fit.lineCount; ++i)
        lines.push_back(view::toUtf8(fit.lines[static_cast<std::size_t>(i)]));
    return lines;
}

struct Case {
    std::u32string caption, detail;
    int room, rows;
    std::vector<std::string> expected;
};

TEST(LabelFitTest, NumbersStayWholeAndWordsShortenAsWords) {
    const std::vector<Case> cases = {
        // Room enough: everything, in order.
        {U"Buy Shirt 1", U"10", 20, 1, {"Buy Shirt 1 10"}},
        // A studio card's buy button: the price and the verb.
        {U"Buy Shirt 1", U"10", 6, 1, {"Buy 10"}},
        {U"Buy Shirt 13", U"1000", 6, 1, {"1000"}},
        {U"Buy Shirt 1", U"10", 9, 1, {"Buy 10"}},         // never "Buy 1 10"
        {U"Buy Shirt 1", U"10", 12, 1, {"Buy Sh. 1 10"}},  // never "Buy Shirt 10"
        {U"Buy Shirt 8", U"100", 6, 1, {"100"}},
        {U"Watch a video for Shirt 9", U"10", 6, 2, {"Watch", "vi. 10"}},
        // The videos still needed, never "7 1".
        {U"Watch a video for Shirt 1", U"7", 7, 1, {"Watch 7"}},
        {U"Watch a video for Shirt 1", U"7", 6, 1, {"Wat. 7"}},
        {U"Watch a video for Shirt 1", U"10", 16, 1, {"Watch video 10"}},
        // A locked gun's label: its name and "(videos) G price", wrapped over two rows.
        {U"Sniper", U"(10) G50", 8, 2, {"Sniper", "(10) G50"}},
        {U"Sniper", U"(10) G50", 7, 2, {"(10)", "G50"}},
        {U"Sniper", U"(10) G50", 8, 1, {"(10) G50"}},
        {U"Machine Gun", U"(15) G150", 9, 2, {"Machine", "(15) G150"}},
        // Over two lines the price starts the second, never split from its label.
        {U"Machine Gun", U"(15) G150", 16, 2, {"Machine Gun", "(15) G150"}},
        {U"Machine Gun", U"(15) G150 locked", 20, 2, {"Machine Gun", "(15) G150 locked"}},
        // Short of room, the state word "locked" goes first, and the name keeps its "Gun".
        {U"Machine Gun", U"(15) G150 locked", 21, 1, {"Machine Gun (15) G150"}},
        // A numbered name keeps its number: "Avatar 12" never loses the "12".
        {U"Avatar 12", U"", 6, 1, {"Av. 12"}},
        {U"Avatar 12", U"", 7, 1, {"Ava. 12"}},
        {U"Avatar 12", U"", 2, 1, {"12"}},
        {U"Daily Reward", U"", 9, 1, {"Daily Re."}},
        {U"Daily Reward", U"", 7, 1, {"Daily"}},
        // Room smaller than the number: it is left out, never cut.
        {U"Buy", U"1000", 3, 1, {"Buy"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitted(c.caption, c.detail, c.room, c.rows), c.expected)
            << view::toUtf8(c.caption) << " / " << view::toUtf8(c.detail) << " in " << c.rows << " x "
            << c.room;
    }
}

}  // namespace
