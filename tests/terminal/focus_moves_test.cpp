// Where the keys take the focus: the arrows go to the nearest widget wholly that way,
// one straight ahead before any off to the side; a dialog keeps the focus among its own
// widgets, starts it on its main action and gives Escape to its Back; the status line says
// what Escape does.
#include <string>

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using view::KeyCode;

constexpr int kWidth = 160, kHeight = 46;  // a grid unit is a column and half a row

class FocusMovesTest : public TerminalTest {};

TEST_F(FocusMovesTest, ArrowsGoToTheNearestWidgetWhollyThatWayStraightAheadFirst) {
    // A row at the top: Wide spans the two columns under it. A tall Side on the right.
    //   [Left][   Wide   ]      [Side]
    //   [Near]        [Far]     [    ]
    //                 [Low]
    button(root, "Left", {10, 5, 20, 8});
    button(root, "Wide", {35, 5, 60, 8});
    button(root, "Near", {10, 20, 20, 8});
    button(root, "Far", {70, 20, 20, 8});
    button(root, "Low", {70, 40, 20, 8});
    button(root, "Side", {120, 5, 20, 30});
    show(kWidth, kHeight);
    ASSERT_EQ(focusedCaption(), "Left");

    struct Move {
        KeyCode key;
        const char* to;
    };
    const Move moves[] = {
        {KeyCode::Right, "Wide"},                           // next in its row
        {KeyCode::Down, "Far"},                             // under it (in its span) beats Near, which is not
        {KeyCode::Down, "Low"},   {KeyCode::Down, "Low"},   // nothing further down: it stays
        {KeyCode::Up, "Far"},     {KeyCode::Left, "Near"},  // the one level with it, not Left above
        {KeyCode::Up, "Left"},    {KeyCode::Right, "Wide"},
        {KeyCode::Right, "Side"},  // level with Wide across the gap
        {KeyCode::Down, "Low"},    // nothing straight below: the nearest wholly lower
    };
    for (const Move& m : moves) {
        press(m.key);
        EXPECT_EQ(focusedCaption(), m.to) << "after " << static_cast<int>(m.key);
    }
}

TEST_F(FocusMovesTest, ADialogKeepsTheFocusStartsOnItsMainActionAndGivesEscapeToItsBack) {
    engine::Button& open = button(root, "Open", {10, 40, 20, 8});
    open.onClick.bind(recorder, "Open");
    button(root, "Beside", {130, 20, 20, 8});  // on the screen, outside the dialog
    engine::Object& dialog = panel(root, "Dialog", {40, 10, 80, 60}, "Settings");
    button(dialog, "Sound", {5, 5, 30, 8});
    withRoles(button(dialog, "Apply", {45, 20, 30, 8}), engine::Role::MainAction);
    withRoles(button(dialog, "Back", {5, 45, 30, 8}), engine::Role::Back).onClick.bind(recorder, "Close");
    // Each button records its label when it goes through.
    dialog.setActive(false);
    recorder.dialog = dialog;

    show(kWidth, kHeight);
    EXPECT_THAT(screen(), HasSubstr("Escape back"));  // the phone's back key
    ASSERT_EQ(focusedCaption(), "Open");
    press(KeyCode::Enter);
    EXPECT_EQ(focusedCaption(), "Apply") << "the dialog's main action";
    EXPECT_THAT(screen(), HasSubstr("Escape back"));

    // Neither Tab nor the arrows leave the dialog, though Beside is in plain sight.
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        press(KeyCode::Tab);
        order.push_back(focusedCaption());
    }
    EXPECT_THAT(order, ElementsAre("Back", "Sound", "Apply"));
    press(KeyCode::Right);
    EXPECT_EQ(focusedCaption(), "Apply");
    press(KeyCode::Up);
    EXPECT_EQ(focusedCaption(), "Sound");
    press(KeyCode::Left);
    EXPECT_EQ(focusedCaption(), "Sound");

    press(KeyCode::Escape);
    EXPECT_THAT(recorder.calls, ElementsAre("Open", "Back")) << "Escape pressed the dialog's Back";
    EXPECT_FALSE(dialog.activeSelf());
    EXPECT_EQ(focusedCaption(), "Open");
    frame();
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Back)) << "and nothing else";

    // A button named Back without the role is not what Escape presses; nor is a hidden one.
    engine::Object& other = panel(root, "Other", {40, 10, 80, 60}, "Other");
    button(other, "Back", {5, 45, 30, 8});
    frame();
    EXPECT_EQ(focusedCaption(), "Back");
    press(KeyCode::Escape);
    EXPECT_THAT(recorder.calls, ElementsAre("Open", "Back"));
    frame();
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Back));
}

// A press that makes the panel's main action usable (a level chosen: Next) sends the focus
// on to it, in that frame or a later one; the main action becoming usable by itself, or
// after the player has moved on, leaves the focus where it is.
TEST_F(FocusMovesTest, APressThatMakesTheMainActionUsableSendsTheFocusToIt) {
    engine::Object& levels = panel(root, "Levels", {10, 5, 140, 80}, "Select a level");
    engine::Button& one = button(levels, "1", {5, 10, 20, 8});
    button(levels, "2", {30, 10, 20, 8});
    engine::Button& next = withRoles(button(levels, "Next", {100, 60, 30, 8}), engine::Role::MainAction);
    next.interactable = false;
    bool enableOnPress = true;
    one.onClick.listen([&](const engine::Value&) {
        if (enableOnPress) next.interactable = true;
    });

    show(kWidth, kHeight);
    ASSERT_EQ(focusedCaption(), "1") << "Next waits: the first level has the focus";
    press(KeyCode::Enter);
    frame();
    EXPECT_EQ(focusedCaption(), "Next");

    // Usable without a press (the panel opened anew, Next made usable by the game itself):
    // the focus stays.
    next.interactable = false;
    frame();
    ASSERT_EQ(focusedCaption(), "1");
    next.interactable = true;
    frame();
    EXPECT_EQ(focusedCaption(), "1");

    // Pressed, then the player moves on before Next comes: the focus stays with them.
    next.interactable = false;
    enableOnPress = false;
    frame();
    ASSERT_EQ(focusedCaption(), "1");
    press(KeyCode::Enter);
    press(KeyCode::Right);
    ASSERT_EQ(focusedCaption(), "2");
    next.interactable = true;
    frame();
    EXPECT_EQ(focusedCaption(), "2");
}

}  // namespace
}  // namespace terminaltest
