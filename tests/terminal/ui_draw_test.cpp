// What the player sees: every widget's state in glyphs (never by colour alone), text from
// the game and the player drawn with its controls neutralised, and ASCII when the
// terminal has no UTF-8.
#include <functional>
#include <string>

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// 160 x 45 cells of scene (the last of 46 rows is the status line): a grid unit is one
// column and half a row, which keeps the arithmetic of these tests plain.
constexpr int kWidth = 160, kHeight = 46;

class UiDrawTest : public TerminalTest {
protected:
    engine::Button& play = button(root, "Play", {10, 10, 30, 10});
    engine::Button& shop = button(root, "Shop", {50, 10, 30, 10});
    engine::Toggle& sound = placed(root, "Sound", {10, 30, 60, 4}, "Sound").addComponent<engine::Toggle>();
    engine::Slider& volume = placed(root, "Volume", {10, 40, 60, 4}, "Volume").addComponent<engine::Slider>();
    engine::InputField& name =
        placed(root, "Name", {10, 50, 60, 4}, "Name").addComponent<engine::InputField>();

    void SetUp() override {
        shop.interactable = false;
        sound.setIsOnWithoutNotify(true);
        volume.setValueWithoutNotify(0.5f);
        name.setText("Alex");
    }

    // Every cell's glyph: printable, and a wide glyph's tail only after a wide glyph.
    static void expectOnlyPrintable(const terminal::CellBuffer& b) {
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                const char32_t g = b.at(x, y).glyph;
                if (g == terminal::kWideTail) {
                    EXPECT_GT(x, 0);
                    continue;
                }
                EXPECT_TRUE(g >= 0x20 && g != 0x7f && !(g >= 0x80 && g <= 0x9f)) << "cell " << x << "," << y;
            }
        }
    }
};

TEST_F(UiDrawTest, WidgetsShowTheirStateInGlyphs) {
    show(kWidth, kHeight);
    // The first widget has the focus from the start, so Enter does something at once.
    EXPECT_THAT(line(play), StartsWith(">"));
    EXPECT_THAT(line(play), EndsWith("<"));
    EXPECT_THAT(line(play), HasSubstr(" Play "));
    // A disabled button is bracketed with its caption between dashes.
    EXPECT_THAT(line(shop), StartsWith("["));
    EXPECT_THAT(line(shop), EndsWith("]"));
    EXPECT_THAT(line(shop), HasSubstr("-Shop-"));
    EXPECT_THAT(line(sound), StartsWith(" [x] Sound"));
    EXPECT_THAT(line(volume), StartsWith(" Volume ["));
    EXPECT_THAT(line(volume), EndsWith("]  50% "));
    EXPECT_THAT(line(name), StartsWith(" Name: [Alex"));
    EXPECT_THAT(line(name), EndsWith("] "));

    press(view::KeyCode::Tab);
    EXPECT_THAT(line(play), StartsWith("["));
    EXPECT_THAT(line(play), HasSubstr(" Play "));
    EXPECT_THAT(line(sound), StartsWith(">[x] Sound<"));
    sound.setIsOnWithoutNotify(false);
    volume.setValueWithoutNotify(1);
    ui().refresh(engine);
    EXPECT_THAT(line(sound), StartsWith(">[ ] Sound<"));
    EXPECT_THAT(line(volume), EndsWith("] 100% "));
    press(view::KeyCode::Tab);
    EXPECT_THAT(line(volume), EndsWith("] 100%<"));
}

// A slider nobody can move is a progress gauge (the loading screen's): its caption and
// a bar, with no number of its own, as the screen writes the percent beside it. One the
// player moves keeps its number.
TEST_F(UiDrawTest, ASliderNobodyCanMoveIsAGaugeWithoutANumberOfItsOwn) {
    auto& progress =
        placed(root, "LoadingSlider", {10, 60, 60, 4}, "Progress").addComponent<engine::Slider>();
    progress.setEnabled(false);
    progress.setValueWithoutNotify(0.55f);
    for (const view::Glyphs glyphs : {view::Glyphs::Unicode, view::Glyphs::Ascii}) {
        view::UiOptions options;
        options.glyphs = glyphs;
        show(kWidth, kHeight, options);
        const std::string gauge = line(progress);
        EXPECT_THAT(gauge, StartsWith(" Progress ["));
        EXPECT_THAT(gauge, EndsWith("] "));
        EXPECT_THAT(gauge, Not(HasSubstr("%")));
        EXPECT_THAT(gauge, Not(HasSubstr("55")));
        EXPECT_THAT(gauge, Not(HasSubstr("-Progress-")));
        // The bar still shows how far it is: a full part and an empty part.
        const std::string full = glyphs == view::Glyphs::Ascii ? "#" : "\u2588";
        EXPECT_THAT(gauge, HasSubstr(full + full));
        EXPECT_THAT(line(volume), EndsWith("]  50% "));
    }
    // The gauge follows its value, and Tab never stops on it.
    progress.setValueWithoutNotify(1);
    ui().refresh(engine);
    EXPECT_THAT(line(progress), Not(HasSubstr("100")));
    for (int i = 0; i < 6; ++i) {
        press(view::KeyCode::Tab);
        EXPECT_NE(focusedCaption(), "Progress");
    }
}

TEST_F(UiDrawTest, WithoutColoursTheGlyphsAreTheSameAndNoCellHasInk) {
    auto& tinted = text(root, "Warning", {100, 10, 40, 4});
    tinted.color = engine::Color::kRed;
    auto& bar = placed(root, "Bar", {100, 20, 40, 4}).addComponent<engine::Image>();
    bar.sprite = "health_bar";
    bar.color = engine::Color::kGreen;

    view::UiOptions plain;
    plain.colors = false;
    show(kWidth, kHeight, plain);
    const terminal::CellBuffer withoutColour = cells(0);
    show(kWidth, kHeight);
    const terminal::CellBuffer withColour = cells(0);

    EXPECT_EQ(withoutColour.text(), withColour.text());
    bool someInk = false;
    for (int y = 0; y < withColour.height(); ++y) {
        for (int x = 0; x < withColour.width(); ++x) {
            EXPECT_EQ(withoutColour.at(x, y).style.ink, terminal::Ink::Default);
            someInk = someInk || withColour.at(x, y).style.ink != terminal::Ink::Default;
        }
    }
    EXPECT_TRUE(someInk) << "the coloured text and bar should be coloured when colours are on";
}

// A price the player cannot pay is crossed and red; one already had is ticked and green;
// without colours the marks alone say it, in ASCII as well.
TEST_F(UiDrawTest, PricesSayWhetherThePlayerCanPayThemWithAMarkAndAColour) {
    play.object().setActive(false);
    shop.object().setActive(false);
    auto priced = [&](const char* caption, Rect rect, const char* price) -> engine::Button& {
        engine::Button& b = withRoles(button(root, caption, rect), engine::Role::Price);
        text(b.object(), price, {1, 0, 11, 4});
        return b;
    };
    engine::Button& owed = priced("Buy Shirt 2", {10, 60, 30, 4}, "400");
    withRoles(owed, engine::Role::Unaffordable);
    engine::Button& paid = priced("Buy Shirt 3", {50, 60, 30, 4}, "Purchased");
    paid.interactable = false;
    engine::Button& affordable = priced("Buy Shirt 4", {90, 60, 30, 4}, "5");
    engine::Text& costs = withRoles(text(root, "50 gems", {10, 70, 40, 4}), engine::Role::Unaffordable);

    struct Case {
        view::Glyphs glyphs;
        bool colors;
        const char *owedLine, *paidLine, *affordableLine, *costsLine;
    };
    const Case cases[] = {
        {view::Glyphs::Unicode, true, "\u2717 Buy Shirt 2 400", "\u2713 Purchased-", "Buy Shirt 4 5",
         "\u2717 50 gems"},
        {view::Glyphs::Unicode, false, "\u2717 Buy Shirt 2 400", "\u2713 Purchased-", "Buy Shirt 4 5",
         "\u2717 50 gems"},
        {view::Glyphs::Ascii, false, "x Buy Shirt 2 400", "v Purchased-", "Buy Shirt 4 5", "x 50 gems"},
    };
    for (const Case& c : cases) {
        view::UiOptions options;
        options.glyphs = c.glyphs;
        options.colors = c.colors;
        show(kWidth, kHeight, options);
        const std::string owedLine = line(owed);
        EXPECT_THAT(owedLine, HasSubstr(c.owedLine)) << c.colors;
        EXPECT_THAT(line(paid), HasSubstr(c.paidLine));
        EXPECT_THAT(line(affordable), HasSubstr(c.affordableLine));
        EXPECT_THAT(line(affordable), Not(HasSubstr(c.glyphs == view::Glyphs::Ascii ? "x " : "\u2717")));
        EXPECT_THAT(line(costs), StartsWith(c.costsLine));
        // The colour repeats the mark: red for what cannot be paid, green for what is had.
        const view::Element& e = ui().scene()[ui().scene().find(&owed)];
        const view::Element& p = ui().scene()[ui().scene().find(&paid)];
        const view::Element& t = ui().scene()[ui().scene().find(&costs)];
        const terminal::CellBuffer& f = cells(0);
        EXPECT_EQ(f.at(e.rect.x, e.rect.y + (e.rect.height - 1) / 2).style.ink,
                  c.colors ? terminal::Ink::Red : terminal::Ink::Default);
        EXPECT_EQ(f.at(p.rect.x, p.rect.y + (p.rect.height - 1) / 2).style.ink,
                  c.colors ? terminal::Ink::Green : terminal::Ink::Default);
        EXPECT_EQ(f.at(t.rect.x, t.rect.y).style.ink, c.colors ? terminal::Ink::Red : terminal::Ink::Default);
    }

    // The mark follows the role: cleared, the button reads as any other.
    owed.object().getComponent<engine::Layout>()->roles =
        owed.object().getComponent<engine::Layout>()->roles.without(engine::Role::Unaffordable);
    show(kWidth, kHeight);
    EXPECT_THAT(line(owed), Not(HasSubstr("\u2717")));
    EXPECT_THAT(line(owed), HasSubstr("Buy Shirt 2 400"));
}

// A price text on a button lends the button its mark; one on a hidden child does not.
TEST_F(UiDrawTest, APriceTooHighOnAButtonMarksTheButton) {
    engine::Button& gun = button(root, "Sniper", {10, 60, 60, 4});
    engine::Text& label =
        withRoles(text(gun.object(), "(10) G50", {1, 0, 30, 4}), engine::Role::Unaffordable);
    show(kWidth, kHeight);
    EXPECT_THAT(line(gun), HasSubstr("\u2717 Sniper (10) G50"));
    label.object().setActive(false);  // the gun is owned: its label goes
    frame();
    EXPECT_THAT(line(gun), Not(HasSubstr("\u2717")));
}

TEST_F(UiDrawTest, EscapeSequencesFromTheGameAndThePlayerAreDrawnInert) {
    text(root,
         "\x1b[2J\x1b]0;pwned\x07"
         "Bob\x9b",
         {100, 10, 50, 4});
    name.setText("\x1b[31mEve\r\n");
    show(kWidth, kHeight);
    const std::string s = screen();
    EXPECT_THAT(s, HasSubstr("^[[2J^[]0;pwned^GBob\xef\xbf\xbd"));
    EXPECT_THAT(line(name), StartsWith(" Name: [^[[31mEve^M "));
    expectOnlyPrintable(cells(0));

    // While the player types, the text being typed is just as inert.
    press(view::KeyCode::Tab);
    press(view::KeyCode::Tab);
    press(view::KeyCode::Tab);
    ASSERT_EQ(focusedCaption(), "Name");
    press(view::KeyCode::Enter);
    type(U"\x07\x1b");
    EXPECT_THAT(line(name), HasSubstr("^[[31mEve^M ^G^["));
    expectOnlyPrintable(cells(0));
}

TEST_F(UiDrawTest, AsciiTerminalsGetOnlyAscii) {
    engine::Object& dialog = panel(root, "Dialog", {90, 5, 60, 40}, "Caf\xc3\xa9");
    text(dialog, "Jos\xc3\xa9 \xe4\xb8\xad", {5, 5, 50, 4});
    auto& bar = placed(dialog, "Loading", {5, 15, 50, 4}).addComponent<engine::Image>();
    bar.sprite = "loading_bar";
    bar.setFillAmount(0.5f);
    withRoles(placed(dialog, "Avatar", {5, 25, 20, 10}, "Avatar 1"), engine::Role::Avatar, 0)
        .addComponent<engine::Image>()
        .sprite = "avatar_1";

    view::UiOptions ascii;
    ascii.glyphs = view::Glyphs::Ascii;
    show(kWidth, kHeight, ascii);
    const terminal::CellBuffer& f = cells(0);
    for (int y = 0; y < f.height(); ++y) {
        for (int x = 0; x < f.width(); ++x) EXPECT_LT(f.at(x, y).glyph, 0x80u) << x << "," << y;
    }
    const std::string s = f.text();
    EXPECT_THAT(s, HasSubstr("+- Caf? -"));
    EXPECT_THAT(s, HasSubstr("Jos? ?"));
    EXPECT_THAT(s, HasSubstr("#########################-------------------------"));
    EXPECT_THAT(s, HasSubstr("Avatar 1"));  // its label, under its face drawn in ASCII
    EXPECT_THAT(s, HasSubstr("|o o|"));
}

TEST_F(UiDrawTest, NarrowButtonsKeepWhatTellsThemApart) {
    // Six avatars in a row, the third chosen: 8 columns each, one row.
    std::vector<engine::Button*> avatars;
    avatars.reserve(6);
    for (int i = 0; i < 6; ++i) {
        avatars.push_back(
            &button(root, "Avatar " + std::to_string(i + 1), {90 + 9.0f * static_cast<float>(i), 60, 8, 2}));
    }
    withRoles(placed(avatars[2]->object(), "Shine", {0, 0, 8, 8}, "chosen"), engine::Role::Icon)
        .addComponent<engine::Image>()
        .sprite = "shine";
    avatars[5]->interactable = false;
    show(kWidth, kHeight);
    EXPECT_EQ(line(*avatars[1]), "[Ava. 2]");
    EXPECT_EQ(line(*avatars[2]), "3 chosen");  // the chosen one says so, over its brackets
    EXPECT_EQ(line(*avatars[5]), "-Ava. 6-");  // the name kept over the brackets
}

// At the smallest terminal the mission's buttons are a few columns wide: their captions
// read as abbreviations marked as such, never cut mid-word without a mark.
TEST_F(UiDrawTest, AtEightyByTwentyFourShortCaptionsAreAbbreviated) {
    struct Case {
        const char* label;
        Rect rect;  // on the 160 x 90 grid: 2 units a column at 80 columns
        const char* shown;
    };
    const Case cases[] = {
        {"Pause", {146, 2, 12, 3}, "[Pau.]"},
        {"Next gun", {120, 20, 12, 3}, "[Next]"},
        {"Settings", {100, 20, 12, 3}, "[Set.]"},
        {"Daily Reward", {2, 60, 24, 3}, "[Daily Rew.]"},
        {"Resume", {60, 40, 50, 10}, "[        Resume         ]"},
    };
    std::vector<engine::Button*> buttons;
    for (const Case& c : cases) buttons.push_back(&button(root, c.label, c.rect));
    // Nothing else on the screen to take the focus from them.
    play.object().setActive(false);
    shop.object().setActive(false);
    sound.object().setActive(false);
    volume.object().setActive(false);
    name.object().setActive(false);
    show(80, 24);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string shown = line(*buttons[i]);
        // The focused one is drawn "> ... <".
        std::string expected = cases[i].shown;
        if (ui().focused() == ui().scene().find(buttons[i])) {
            expected.front() = '>';
            expected.back() = '<';
        }
        EXPECT_EQ(shown, expected) << cases[i].label;
    }
}

TEST_F(UiDrawTest, LongTextsWrapInTheirRectangleAndEndInAnEllipsis) {
    text(root,
         "This game shows advertisements. Our ad partners may use data from your device to choose them.",
         {100, 10, 30, 4});  // 30 columns, 2 rows
    show(kWidth, kHeight);
    const std::string s = screen();
    EXPECT_THAT(s, HasSubstr("This game shows"));
    EXPECT_THAT(s, HasSubstr("advertisements. Our ad\xe2\x80\xa6"));
    EXPECT_THAT(s, Not(HasSubstr("partners")));
}

// An unchanged scene is not painted again; any change a widget can show must still reach
// the picture at the next refresh.
TEST_F(UiDrawTest, EveryChangeShowsAtTheNextRefreshOfASteadyScene) {
    engine::Text& title = text(root, "Level 1", {100, 30, 40, 4});
    auto& bar = placed(root, "Bar", {100, 40, 40, 2}).addComponent<engine::Image>();
    bar.sprite = "loading_bar";
    bar.setFillAmount(0.2f);
    show(kWidth, kHeight);
    const std::string steady = screen();
    ui().refresh(engine);
    EXPECT_EQ(screen(), steady);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a text", [&] { title.text = "Level 2"; }},
        {"a fill", [&] { bar.setFillAmount(0.9f); }},
        {"a toggle", [&] { sound.setIsOnWithoutNotify(false); }},
        {"a slider", [&] { volume.setValueWithoutNotify(0.9f); }},
        {"a field", [&] { name.setText("Robin"); }},
        {"interactable", [&] { shop.interactable = true; }},
        {"an object gone", [&] { play.object().setActive(false); }},
    };
    for (const Case& c : cases) {
        const std::string before = screen();
        c.change();
        ui().refresh(engine);
        EXPECT_NE(screen(), before) << c.what;
    }
    EXPECT_THAT(screen(), HasSubstr("Level 2"));
    EXPECT_THAT(screen(), HasSubstr("Robin"));
}

}  // namespace
}  // namespace terminaltest
