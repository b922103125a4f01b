// What comes over the scene: the help, the too-small message, toasts, messages for links
// and share texts, a full-screen ad, and the mission view with its keys. Each one takes
// the keys it should and lets nothing else through.
#include <string>

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using view::KeyCode;

// Puts each overlay over a scene with a single button and checks both what is drawn and whether a
// key or click still reaches that button. The recorder gets "Play" for a press that reaches it, so
// an empty list means the overlay kept the key, and exactly one entry means the next key got
// through. The tests call show first, then send input or change the notices, ad or mission
// directly. Times are plain seconds given by the test, so holding and expiry are checked without
// waiting.
class UiOverlaysTest : public TerminalTest {
protected:
    engine::Button& play = button(root, "Play", {60, 70, 40, 12});
};

TEST_F(UiOverlaysTest, TheHelpListsTheKeysAndClosesWithAnyKey) {
    // The smallest terminal, with the longest help (the keys file named at its end).
    view::UiOptions options;
    options.keysFile = "/home/p/.config/vornhelm/keys.conf";
    show(80, 24, options);
    type(U"?");
    ASSERT_TRUE(ui().helpShown());
    const std::string s = screen();
    EXPECT_THAT(s, HasSubstr("Controls"));
    EXPECT_THAT(s, HasSubstr("Escape"));
    EXPECT_THAT(s, HasSubstr("w/a/s/d"));
    EXPECT_THAT(s, HasSubstr("Space"));
    EXPECT_THAT(s, HasSubstr("fire"));
    // How the aim keys aim, whole: they lock onto someone rather than turn a crosshair.
    EXPECT_THAT(s, HasSubstr("Up/Left/Down/Right     aim; locks onto the nearest enemy in sight"));
    EXPECT_THAT(s, HasSubstr("within 30 degrees of that way, and follows it"));
    EXPECT_THAT(s, HasSubstr("keys.conf"));
    EXPECT_THAT(s, HasSubstr("Any key closes this help."));
    // The bytes are the UTF-8 ellipsis that ends a shortened text. Its absence shows that even the
    // long keys file path fits at 80 columns.
    EXPECT_THAT(s, Not(HasSubstr("\xe2\x80\xa6"))) << "a line of the help is cut:\n" << s;
    press(KeyCode::Enter);  // closes the help; does not press Play
    EXPECT_FALSE(ui().helpShown());
    EXPECT_THAT(recorder.calls, IsEmpty());
    press(KeyCode::Enter);
    EXPECT_THAT(recorder.calls, ElementsAre("Play"));
}

TEST_F(UiOverlaysTest, TheHelpShowsTheKeysOfTheConfig) {
    view::UiOptions options;
    options.bindings = view::parseBindings("fire = f\nhelp = F1\n", "keys.conf").bindings;
    options.keysFile = "/home/p/.config/vornhelm/keys.conf";
    show(100, 30, options);
    type(U"?");
    // The config replaces the default key rather than adding to it, so "?" no longer opens the
    // help.
    EXPECT_FALSE(ui().helpShown());
    press(KeyCode::F1);
    const std::string s = screen();
    // The key column is 23 wide: "f" and 22 spaces here, "Up/Left/Down/Right" (18) and 5 spaces in
    // the default help.
    EXPECT_THAT(s, HasSubstr("f" + std::string(22, ' ') + "fire"));
    EXPECT_THAT(s, HasSubstr("/home/p/.config/vornhelm/keys.conf"));
}

TEST_F(UiOverlaysTest, BelowEightyByTwentyFourASizeMessageReplacesTheScene) {
    show(100, 30);
    EXPECT_FALSE(ui().tooSmall());
    ui().handle(engine, view::InputEvent::resize(60, 20), 0);
    EXPECT_TRUE(ui().tooSmall());
    std::string s = screen();
    EXPECT_THAT(s, HasSubstr("60 x 20"));
    EXPECT_THAT(s, HasSubstr("80 x 24"));
    EXPECT_THAT(s, Not(HasSubstr("Play")));
    press(KeyCode::Enter);
    EXPECT_THAT(recorder.calls, IsEmpty());
    // Any size at all, however silly, draws something and nothing goes out of bounds.
    for (auto [w, h] : {std::pair{1, 1}, {0, 0}, {7, 3}, {79, 24}, {80, 23}}) {
        // One short side is enough to bring up the message: 79 x 24 and 80 x 23 each miss by a
        // single cell, while 80 x 24 below brings the scene back. At 0 x 0 there is no cell to
        // write to at all.
        ui().handle(engine, view::InputEvent::resize(w, h), 0);
        EXPECT_TRUE(ui().tooSmall());
        EXPECT_EQ(cells(0).width(), w);
    }
    ui().handle(engine, view::InputEvent::resize(80, 24), 0);
    EXPECT_FALSE(ui().tooSmall());
    EXPECT_THAT(screen(), HasSubstr("Play"));
}

TEST_F(UiOverlaysTest, ToastsShowForTwoSecondsEachInTurn) {
    show(100, 30);
    // Both toasts are queued at once, but the second one's two seconds start only when the first
    // has gone. So "Saved" is on screen at 2.1 and still at 4.0, and has left by 4.2.
    ui().notices().toast("Reward claimed");
    ui().notices().toast("Saved");
    ui().refresh(engine);
    EXPECT_THAT(cells(0).text(), HasSubstr("Reward claimed"));
    EXPECT_THAT(cells(1.9).text(), HasSubstr("Reward claimed"));
    std::string s = cells(2.1).text();
    EXPECT_THAT(s, Not(HasSubstr("Reward claimed")));
    EXPECT_THAT(s, HasSubstr("Saved"));
    EXPECT_THAT(cells(4.0).text(), HasSubstr("Saved"));
    EXPECT_THAT(cells(4.2).text(), Not(HasSubstr("Saved")));
    // A toast does not stop the game's buttons.
    press(KeyCode::Enter);
    EXPECT_THAT(recorder.calls, ElementsAre("Play"));
}

TEST_F(UiOverlaysTest, OpenedLinksAndSharedTextsAreMessagesTheKeysClose) {
    play.onClick.bind(recorder, "Link");
    show(100, 30);
    press(KeyCode::Enter);
    ASSERT_TRUE(ui().messageShown());
    EXPECT_THAT(screen(), HasSubstr("https://store.example/app/vornhelm"));
    press(KeyCode::Enter);  // closes the message only
    EXPECT_FALSE(ui().messageShown());
    EXPECT_THAT(recorder.calls, ElementsAre("Play"));

    // The raw escape byte at the end must not reach the terminal as a control; it is drawn as the
    // two characters ^[ and the rest follows as plain text.
    ui().notices().share("I reached level 3 in Vornhelm!\x1b[5m");
    ui().refresh(engine);
    EXPECT_THAT(screen(), HasSubstr("Share"));
    EXPECT_THAT(screen(), HasSubstr("I reached level 3 in Vornhelm!^[[5m"));
    press(KeyCode::Escape);  // closes it; not the back key
    EXPECT_FALSE(ui().messageShown());
    frame();
    EXPECT_FALSE(engine.input().getKeyDown(engine::Key::Back));
}

// Stands in for the source of ads. The test writes to screen directly, and an empty optional means
// no ad is up. close() clears it as well as counting, so the key after the closing one finds no ad
// in its way.
class FakeAds : public view::AdScreens {
public:
    std::optional<view::AdScreen> screen;
    int closed = 0;
    std::optional<view::AdScreen> shown() override { return screen; }
    void close() override {
        ++closed;
        screen.reset();
    }
};

TEST_F(UiOverlaysTest, AFullScreenAdTakesEveryKeyUntilItIsClosed) {
    FakeAds ads;
    // The last two values are the seconds left and whether it may be closed. The countdown rounds
    // up, so 2.5 reads as 3 s.
    ads.screen = view::AdScreen{"Rewarded ad", "Tank Battle: play now!", 2.5, false};
    show(100, 30);
    ui().setAdScreens(&ads);
    std::string s = screen();
    EXPECT_THAT(s, HasSubstr("Rewarded ad"));
    EXPECT_THAT(s, HasSubstr("Tank Battle: play now!"));
    EXPECT_THAT(s, HasSubstr("The ad ends in 3 s"));
    press(KeyCode::Enter);
    press(KeyCode::Escape);
    clickOn(play);
    EXPECT_EQ(ads.closed, 0);
    EXPECT_THAT(recorder.calls, IsEmpty());

    ads.screen->secondsLeft = 0;
    ads.screen->closable = true;
    frame();  // the network's ad moves on in a frame
    EXPECT_THAT(screen(), HasSubstr("Close"));
    // This Enter is used up by closing the ad; only the next one presses Play, which is why a
    // single call is recorded.
    press(KeyCode::Enter);
    EXPECT_EQ(ads.closed, 1);
    press(KeyCode::Enter);
    EXPECT_THAT(recorder.calls, ElementsAre("Play"));
}

class FakeMission : public view::MissionView {
public:
    bool playing = true;
    std::vector<view::MissionControls> frames;
    std::vector<bool> holds;
    bool shown(const engine::Engine&) const override { return true; }
    bool takesControls(const engine::Engine&) const override { return playing; }
    void control(engine::Engine&, const view::MissionControls& c) override { frames.push_back(c); }
    void hold(engine::Engine&, bool held) override { holds.push_back(held); }
};

TEST_F(UiOverlaysTest, MissionKeysAreHeldForAWhileAfterEachPress) {
    FakeMission mission;
    show(100, 30);
    ui().setMissionView(&mission);
    ui().refresh(engine);
    EXPECT_TRUE(ui().missionShown());  // its world under the widgets

    auto key = [&](char32_t c, double t) { ui().handle(engine, view::InputEvent::character(c), t); };
    key(U'w', 0.0);
    key(U' ', 0.0);
    key(U' ', 0.0);
    ui().beforeFrame(engine, 0.01);
    ASSERT_EQ(mission.frames.size(), 1u);
    EXPECT_TRUE(mission.frames[0].isHeld(view::Action::MoveUp));
    EXPECT_EQ(mission.frames[0].pressed(view::Action::Fire), 2);
    EXPECT_FALSE(mission.frames[0].isHeld(view::Action::MoveDown));
    EXPECT_FALSE(mission.frames[0].isHeld(view::Action::FocusNext));

    ui().beforeFrame(engine, 0.45);  // a held key's first repeat has not come yet
    EXPECT_TRUE(mission.frames[1].isHeld(view::Action::MoveUp));
    EXPECT_EQ(mission.frames[1].pressed(view::Action::Fire), 0);
    ui().beforeFrame(engine, 0.55);  // released
    EXPECT_FALSE(mission.frames[2].isHeld(view::Action::MoveUp));

    key(U'w', 1.0);
    key(U'w', 1.03);  // repeating: held only until shortly after the last repeat
    ui().beforeFrame(engine, 1.1);
    EXPECT_TRUE(mission.frames[3].isHeld(view::Action::MoveUp));
    ui().beforeFrame(engine, 1.2);
    EXPECT_FALSE(mission.frames[4].isHeld(view::Action::MoveUp));

    // The mission's own pause panel: the arrows go back to moving the focus.
    mission.playing = false;
    ui().handle(engine, view::InputEvent::of(KeyCode::Up), 2.0);
    ui().beforeFrame(engine, 2.01);
    EXPECT_FALSE(mission.frames[5].isHeld(view::Action::AimUp));
}

TEST_F(UiOverlaysTest, TheMissionIsHeldWhileTheGameCannotBeSeen) {
    FakeMission mission;
    show(100, 30);
    ui().setMissionView(&mission);
    ui().beforeFrame(engine, 0);
    ui().handle(engine, view::InputEvent::resize(70, 20), 0);
    ui().beforeFrame(engine, 0.1);
    ui().beforeFrame(engine, 0.2);
    ui().handle(engine, view::InputEvent::resize(100, 30), 0);
    ui().beforeFrame(engine, 0.3);
    type(U"?");
    ui().beforeFrame(engine, 0.4);
    press(KeyCode::Escape);
    ui().beforeFrame(engine, 0.5);
    // Only changes are reported. The first frame sends nothing, the small size sends true once for
    // the frames at 0.1 and 0.2, and growing back sends false. Opening the help sends true again,
    // and closing it sends false.
    EXPECT_THAT(mission.holds, ElementsAre(true, false, true, false));
}

}  // namespace
}  // namespace terminaltest
