// Keys and clicks reach the widget a player means: the focus order skips what cannot be
// used or seen, a click lands on the widget under the cell, Enter does what a touch does,
// and dialogs take the focus while they are up.
#include <string>

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using view::KeyCode;

constexpr int kWidth = 160, kHeight = 46;  // a grid unit is a column and half a row

class UiControlsTest : public TerminalTest {
protected:
    // Two rows of buttons; B cannot be pressed, X is under a picture, H is not shown.
    engine::Button& a = button(root, "A", {10, 10, 20, 8});
    engine::Button& b = button(root, "B", {40, 10, 20, 8});
    engine::Button& c = button(root, "C", {70, 10, 20, 8});
    engine::Button& x = button(root, "X", {100, 10, 20, 8});
    engine::Button& d = button(root, "D", {10, 30, 20, 8});
    engine::Button& e = button(root, "E", {40, 30, 20, 8});
    engine::Button& h = button(root, "H", {70, 30, 20, 8});

    void SetUp() override {
        b.interactable = false;
        h.object().setActive(false);
        // A picture with neither role nor label shows nothing, but covers what is under it.
        placed(root, "Poster", {95, 5, 40, 20}).addComponent<engine::Image>().sprite = "poster";
    }
};

TEST_F(UiControlsTest, TabAndTheArrowsVisitOnlyWidgetsThatCanBeUsed) {
    show(kWidth, kHeight);
    std::vector<std::string> order{focusedCaption()};
    for (int i = 0; i < 4; ++i) {
        press(KeyCode::Tab);
        order.push_back(focusedCaption());
    }
    EXPECT_THAT(order, ElementsAre("A", "C", "D", "E", "A"));
    press(KeyCode::BackTab);
    EXPECT_EQ(focusedCaption(), "E");

    struct Move {
        KeyCode key;
        const char* to;
    };
    // From A: right skips the disabled B; then round the grid; nothing usable lies right
    // of C (X is hidden under the poster), so the focus stays there.
    const Move moves[] = {{KeyCode::Right, "C"}, {KeyCode::Down, "E"},  {KeyCode::Left, "D"},
                          {KeyCode::Up, "A"},    {KeyCode::Right, "C"}, {KeyCode::Right, "C"}};
    press(KeyCode::Tab);
    ASSERT_EQ(focusedCaption(), "A");
    for (const Move& m : moves) {
        press(m.key);
        EXPECT_EQ(focusedCaption(), m.to);
    }
}

TEST_F(UiControlsTest, EnterPressesTheFocusedButton) {
    show(kWidth, kHeight);
    press(KeyCode::Enter);
    press(KeyCode::Tab);
    press(KeyCode::Enter);
    press(KeyCode::Enter);
    EXPECT_THAT(recorder.calls, ElementsAre("A", "C", "C"));
}

TEST_F(UiControlsTest, AClickGoesToTheWidgetUnderTheCell) {
    auto& caption = text(root, "over D", {12, 32, 10, 2});  // a text on top of D
    show(kWidth, kHeight);
    const int xi = ui().scene().find(&x);
    ASSERT_GE(xi, 0);
    const view::CellRect xRect = ui().scene()[xi].rect;

    clickOn(c);
    clickOn(a);
    clickOn(caption);                   // lets the click through to D
    clickOn(b);                         // disabled
    clickAt(xRect.x + 2, xRect.y + 1);  // X, under the poster
    clickAt(150, 40);                   // nothing there
    EXPECT_THAT(recorder.calls, ElementsAre("C", "A", "D"));
    EXPECT_EQ(focusedCaption(), "D");  // a click also moves the focus

    // A press on one button and a release on another is no click.
    const view::CellRect aRect = ui().scene()[ui().scene().find(&a)].rect;
    const view::CellRect eRect = ui().scene()[ui().scene().find(&e)].rect;
    ui().handle(engine, view::InputEvent::pointer(view::MouseKind::Press, aRect.x + 1, aRect.y + 1), 0);
    ui().handle(engine, view::InputEvent::pointer(view::MouseKind::Release, eRect.x + 1, eRect.y + 1), 0);
    ui().handle(engine, view::InputEvent::pointer(view::MouseKind::Press, eRect.x + 1, eRect.y + 1), 0);
    ui().handle(engine, view::InputEvent::pointer(view::MouseKind::Release, eRect.x + 2, eRect.y + 1), 0);
    EXPECT_THAT(recorder.calls, ElementsAre("C", "A", "D", "E"));
}

TEST_F(UiControlsTest, ADialogTakesTheFocusAndGivesItBack) {
    engine::Button& open = button(root, "Open", {10, 50, 20, 8});
    open.onClick.bind(recorder, "Open");
    engine::Object& dialog = panel(root, "Dialog", {40, 45, 80, 40}, "Quit the game?");
    button(dialog, "No", {5, 25, 30, 10}).onClick.bind(recorder, "Close");
    button(dialog, "Yes", {45, 25, 30, 10});
    dialog.setActive(false);
    recorder.dialog = dialog;

    show(kWidth, kHeight);
    for (int i = 0; i < 4; ++i) press(KeyCode::Tab);
    ASSERT_EQ(focusedCaption(), "Open");
    press(KeyCode::Enter);
    EXPECT_EQ(focusedCaption(), "No");
    EXPECT_THAT(screen(), ::testing::HasSubstr("Quit the game?"));
    press(KeyCode::Right);
    EXPECT_EQ(focusedCaption(), "Yes");
    press(KeyCode::Left);
    press(KeyCode::Enter);
    EXPECT_EQ(focusedCaption(), "Open");
    EXPECT_THAT(recorder.calls, ElementsAre("Open", "No"));
}

TEST_F(UiControlsTest, EscapeIsThePhonesBackKey) {
    show(kWidth, kHeight);
    press(KeyCode::Escape);
    EXPECT_THAT(recorder.calls, IsEmpty());
    frame();
    EXPECT_TRUE(engine.input().getKeyDown(engine::Key::Back));
    frame();
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Back));
}

class UiWidgetsTest : public TerminalTest {
protected:
    engine::Toggle& sound = placed(root, "Sound", {10, 10, 60, 4}, "Sound").addComponent<engine::Toggle>();
    engine::Slider& volume = placed(root, "Volume", {10, 20, 60, 4}, "Volume").addComponent<engine::Slider>();
    engine::InputField& name =
        placed(root, "Name", {10, 30, 60, 4}, "Name").addComponent<engine::InputField>();
    engine::PointerEvents& pad =
        placed(root, "Pad", {10, 40, 20, 8}, "Fire").addComponent<engine::PointerEvents>();

    void SetUp() override {
        sound.onValueChanged.bindValue(recorder, "Flag");
        volume.onValueChanged.bindValue(recorder, "Level");
        name.characterLimit = 5;
        name.onValueChanged.bindValue(recorder, "Edit");
        name.onEndEdit.bindValue(recorder, "Done");
        pad.onPointerDown.bind(recorder, "Press", std::string("down"));
        pad.onPointerUp.bind(recorder, "Press", std::string("up"));
    }
};

TEST_F(UiWidgetsTest, TogglesAndSlidersStepFromTheKeyboard) {
    show(kWidth, kHeight);
    press(KeyCode::Enter);
    press(KeyCode::Enter);
    press(KeyCode::Tab);
    // Left and right move a focused slider instead of the focus.
    press(KeyCode::Right);
    press(KeyCode::Right);
    press(KeyCode::Left);
    EXPECT_EQ(focusedCaption(), "Volume");
    volume.setValueWithoutNotify(0.9f);
    press(KeyCode::Enter);  // to the top
    press(KeyCode::Enter);  // past the top: back to the bottom
    EXPECT_THAT(recorder.calls, ElementsAre("flag on", "flag off", "level 10", "level 20", "level 10",
                                            "level 100", "level 0"));
}

TEST_F(UiWidgetsTest, ASliderClickedOnItsTrackTakesThatValue) {
    show(kWidth, kHeight);
    const int i = ui().scene().find(&volume);
    const view::CellRect track = terminal::sliderTrack(ui().scene()[i], view::Glyphs::Unicode);
    clickAt(track.x + track.width * 3 / 4, track.y);
    EXPECT_NEAR(volume.value(), 0.75f, 1.0f / static_cast<float>(track.width));
    clickAt(track.x, track.y);
    EXPECT_LT(volume.value(), 0.05f);
}

TEST_F(UiWidgetsTest, TypingIntoATextField) {
    show(kWidth, kHeight);
    press(KeyCode::Tab);
    press(KeyCode::Tab);
    ASSERT_EQ(focusedCaption(), "Name");
    press(KeyCode::Enter);
    EXPECT_TRUE(ui().editing());
    // '?' and Escape-free text are typed, not taken as keys; the field keeps five.
    type(U"Al?xandra");
    press(KeyCode::Backspace);
    press(KeyCode::Backspace);
    type(U"\u00e9");
    press(KeyCode::Enter);
    EXPECT_FALSE(ui().editing());
    EXPECT_FALSE(ui().helpShown());
    EXPECT_EQ(name.text(), "Al?\u00e9");
    EXPECT_THAT(recorder.calls, ElementsAre("edit A", "edit Al", "edit Al?", "edit Al?x", "edit Al?xa",
                                            "edit Al?x", "edit Al?", "edit Al?\u00e9", "done Al?\u00e9"));

    // Typing on a focused field starts typing; Escape finishes it and is not "back".
    recorder.calls.clear();
    type(U"!");
    press(KeyCode::Escape);
    frame();
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Back));
    EXPECT_THAT(recorder.calls, ElementsAre("edit Al?\u00e9!", "done Al?\u00e9!"));
}

TEST_F(UiWidgetsTest, APadGetsDownAndUp) {
    show(kWidth, kHeight);
    const view::CellRect r = ui().scene()[ui().scene().find(&pad)].rect;
    ui().handle(engine, view::InputEvent::pointer(view::MouseKind::Press, r.x + 1, r.y + 1), 0);
    EXPECT_THAT(recorder.calls, ElementsAre("down"));
    // Lifted elsewhere, the touch still ends.
    ui().handle(engine, view::InputEvent::pointer(view::MouseKind::Release, 150, 40), 0);
    ASSERT_EQ(focusedCaption(), "Fire");  // the press moved the focus
    press(KeyCode::Enter);
    EXPECT_THAT(recorder.calls, ElementsAre("down", "up", "down", "up"));
}

}  // namespace
}  // namespace terminaltest
