// The scene utility behaviours, each on a small scene of its own.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "engine/widgets.hpp"
#include "game/util/camera_shake.hpp"
#include "game/util/circle_slider.hpp"
#include "game/util/just_rotate.hpp"
#include "game/util/look_at_obj.hpp"
#include "game/util/pressed_btn.hpp"
#include "game/util/rotate_object.hpp"
#include "game/util/slider_run_to1.hpp"
#include "game/util/slider_value_pass.hpp"
#include "game/util/switch_panels.hpp"

#include "tests/game/util_fixture.hpp"

namespace {

using engine::Vector3;
using utiltest::UtilTest;

// Compares each axis on its own, so a failure names the component that is off. The default
// tolerance absorbs sine, cosine and accumulated rotation error; a caller that passes 0 asks for
// an exact match.
void expectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// The direction an unrotated object faces after turning by this yaw: 0 degrees gives (0, 0, 1), 45
// gives about (0.707, 0, 0.707) and 90 gives (1, 0, 0), so a positive yaw turns from +z towards
// +x.
Vector3 yawForward(float degrees) {
    return {std::sin(degrees * engine::kDeg2Rad), 0, std::cos(degrees * engine::kDeg2Rad)};
}

// [SECTION] RotateObject

struct RotateCase {
    const char* name;
    bool inUpdate;
    bool inFixedUpdate;
    float degrees;  // of yaw after one second
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RotateCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

// UtilTest is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RotateObjectWhere : public UtilTest, public ::testing::WithParamInterface<RotateCase> {};

// Physics steps as long as the frames, in exact binary fractions: one step a frame, so
// both places turn by the same amount.
TEST_P(RotateObjectWhere, TurnsInEachPlaceItIsAskedTo) {
    const RotateCase& c = GetParam();
    RotateObject* rotate = nullptr;
    game->time().fixedDeltaTime = 0.125f;
    startWith([&](engine::Engine& e) {
        rotate = &e.createObject("Stand").addComponent<RotateObject>();
        rotate->Yaxis = true;
        rotate->speed = 45;
        rotate->IsInUpdate = c.inUpdate;
        rotate->IsInFixedUpdate = c.inFixedUpdate;
    });
    // Eight frames of 1/8 s make one second. At speed 45 each turn is 5.625 degrees, so one place
    // adds up to 45 degrees, and both together to 90.
    frames(8, 0.125);  // the first frame starts it and turns too
    expectNear(rotate->transform().forward(), yawForward(c.degrees));
}

// The last argument names the cases from their name field, so those names must be unique and hold
// no spaces or punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Places, RotateObjectWhere,
                         ::testing::Values(RotateCase{"Neither", false, false, 0},
                                           RotateCase{"EachFrame", true, false, 45},
                                           RotateCase{"EachPhysicsStep", false, true, 45},
                                           RotateCase{"Both", true, true, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilTest, RotateObjectTurnsAboutEachAxisInTurn) {
    RotateObject* rotate = nullptr;
    startWith([&](engine::Engine& e) {
        rotate = &e.createObject("Spinner").addComponent<RotateObject>();
        rotate->Xaxis = rotate->Yaxis = rotate->Zaxis = true;
        rotate->IsInUpdate = true;
        rotate->speed = 300;
    });
    // 300 degrees a second for 0.1 s is 30 degrees about each axis, large enough for the order of
    // the three turns to change the result.
    frames(1, 0.1);
    // The expected turn is X, then Y, then Z, each about the object's own axes as the earlier
    // turns left them, hence the product written from left to right.
    const engine::Quaternion want =
        engine::fromEuler({30, 0, 0}) * engine::fromEuler({0, 30, 0}) * engine::fromEuler({0, 0, 30});
    // The same three angles given in one call compose in a different order. The two assertions
    // below prove that the results differ, so the final check cannot pass for a component that
    // makes a single combined turn.
    const engine::Quaternion combined = engine::fromEuler({30, 30, 30});
    ASSERT_GT(std::fabs(glm::dot(want, combined)), 0.0f);
    ASSERT_LT(std::fabs(glm::dot(want, combined)), 0.999f) << "the case must tell the two orders apart";
    // A quaternion and its negative stand for the same rotation, so the absolute dot product is
    // compared: 1 means the same orientation whichever sign came out.
    EXPECT_NEAR(std::fabs(glm::dot(rotate->transform().localRotation(), want)), 1.0f, 1e-5f);
}

// [SECTION] LookAtObj and JustRotate

TEST_F(UtilTest, LookAtObjFollowsItsTargetAndWaitsWithoutOne) {
    LookAtObj* look = nullptr;
    engine::Object* target = nullptr;
    startWith([&](engine::Engine& e) {
        look = &e.createObject("Head").addComponent<LookAtObj>();
        target = &e.createObject("Camera");
        target->transform().setPosition({10, 0, 0});
        look->target = *target;
    });
    frames(2);
    // The head was never moved from the origin, so a target at (10, 0, 0) lies along +x and the
    // expected forward is that unit vector, whatever the distance.
    expectNear(look->transform().forward(), {1, 0, 0});
    target->transform().setPosition({0, 0, -5});
    frames(1);
    expectNear(look->transform().forward(), {0, 0, -1});
    look->target = nullptr;
    // The old target moves to the other side after the reference is cleared. A component still
    // following it would now face (-1, 0, 0), so an unchanged forward shows that it holds its last
    // direction.
    target->transform().setPosition({-5, 0, 0});
    frames(1);
    expectNear(look->transform().forward(), {0, 0, -1});
    EXPECT_EQ(game->log().errorCount(), 0);
}

TEST_F(UtilTest, JustRotateSpinsAboutForwardWhileAllowed) {
    JustRotate* spin = nullptr;
    startWith([&](engine::Engine& e) { spin = &e.createObject("Star").addComponent<JustRotate>(); });
    // 10 degrees a second.
    frames(4, 0.25);
    // Four frames of 1/4 s make one second, hence 10 degrees. The turn is about the object's own
    // forward axis, so only z changes and the forward checked next stays put.
    EXPECT_NEAR(spin->transform().localEulerAngles().z, 10.0f, 1e-3f);
    expectNear(spin->transform().forward(), {0, 0, 1});
    // Another second passes with the flag off; if the flag were ignored, the angle would read 20.
    spin->canRotate = false;
    frames(4, 0.25);
    EXPECT_NEAR(spin->transform().localEulerAngles().z, 10.0f, 1e-3f);
}

// [SECTION] CameraShake

TEST_F(UtilTest, CameraShakeShakesForItsDurationThenSnapsBack) {
    CameraShake* shake = nullptr;
    startWith([&](engine::Engine& e) {
        engine::Object& camera = e.createObject("Camera");
        camera.transform().setLocalPosition({1, 2, 3});
        shake = &camera.addComponent<CameraShake>();
    });
    const Vector3 home{1, 2, 3};
    // The rest position is taken during start-up, before any shake, and must be an exact copy,
    // hence the tolerance of 0. Later frames put the camera back to this value.
    expectNear(shake->originalPos, home, 0);
    EXPECT_EQ(shake->camTransform.get(), &shake->object()) << "no camera set: its own object";

    // Frames of 1/8 s: 0.5 s of shaking is four frames.
    shake->shakeDuration = 0.5f;
    int shaken = 0;
    for (int i = 0; i < 4; ++i) {
        frames(1, 0.125);
        const Vector3 at = shake->transform().localPosition();
        // Each offset is measured from home, not from the previous frame, so the shake cannot
        // drift further than shakeAmount; the small extra allows for float rounding.
        EXPECT_LE(engine::distance(at, home), shake->shakeAmount + 1e-5f) << "frame " << i;
        if (at != home) ++shaken;
    }
    EXPECT_EQ(shaken, 4);
    // The fourth frame uses up the last 1/8 s but still shows a shaken position. The snap back
    // comes one frame later, when the component finds no duration left.
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0);
    frames(1, 0.125);
    EXPECT_EQ(shake->transform().localPosition(), home);
    EXPECT_EQ(shake->shakeDuration, 0);

    // It keeps the camera there, and a new duration starts a new shake.
    shake->transform().setLocalPosition({9, 9, 9});
    // With no shake running, the component still writes the rest position each frame, so a move
    // made from outside lasts only until the next one.
    frames(1, 0.125);
    EXPECT_EQ(shake->transform().localPosition(), home);
    shake->shakeDuration = 0.25f;
    // The factor scales how fast the duration runs out: 1/8 s times 2 takes 0.25 in one frame, so
    // the first frame shakes and the second restores.
    shake->decreaseFactor = 2;
    frames(1, 0.125);
    EXPECT_NE(shake->transform().localPosition(), home);
    frames(1, 0.125);
    EXPECT_EQ(shake->transform().localPosition(), home) << "twice as fast: one frame of shaking";
}

TEST_F(UtilTest, CameraShakeMovesTheCameraItIsGiven) {
    CameraShake* shake = nullptr;
    engine::Object* camera = nullptr;
    startWith([&](engine::Engine& e) {
        camera = &e.createObject("Camera");
        camera->transform().setLocalPosition({0, 5, -8});
        shake = &e.createObject("Shaker").addComponent<CameraShake>();
        shake->camTransform = *camera;
    });
    shake->shakeDuration = 1;
    frames(1, 0.125);
    // The shake goes to the assigned camera; the next check shows that the object holding the
    // component stays at its own origin.
    EXPECT_NE(camera->transform().localPosition(), (Vector3{0, 5, -8}));
    EXPECT_EQ(shake->transform().localPosition(), engine::kVectorZero);
    // Clearing the duration by hand ends a shake early: the next frame finds nothing left and
    // restores the position the camera had at start-up, not the shaker's.
    shake->shakeDuration = 0;
    frames(1, 0.125);
    EXPECT_EQ(camera->transform().localPosition(), (Vector3{0, 5, -8}));
}

// The shake draws from its own generator, so a blast leaves the game's numbers (and
// with them the rest of a seeded fight) as they were.
TEST_F(UtilTest, CameraShakeLeavesTheGamesRandomNumbersAlone) {
    game->random().seed(7);
    CameraShake* shake = nullptr;
    startWith([&](engine::Engine& e) { shake = &e.createObject("Camera").addComponent<CameraShake>(); });
    shake->shakeDuration = 1;
    frames(4, 0.125);
    // Half of the one-second shake is still left here, so the camera must be off its origin.
    // Without this check the test would pass even if no shake had run and nothing had been drawn.
    ASSERT_NE(shake->transform().localPosition(), engine::kVectorZero);
    // A new generator with the same seed gives the first number of the sequence. If the game's
    // generator matches it, nothing drew from it during the four frames.
    engine::Random fresh(7);
    EXPECT_EQ(game->random().nextU32(), fresh.nextU32());
}

// [SECTION] CircleSlider and SliderRunTo1

// Frames of 1/4 s at the default speed add exactly 1/8 to the time.
TEST_F(UtilTest, CircleSliderFillsAndStartsAgainFromEmpty) {
    CircleSlider* circle = nullptr;
    engine::Text* percent = nullptr;
    startWith([&](engine::Engine& e) {
        engine::Object& wheel = e.createObject("Wheel");
        wheel.addComponent<engine::Image>().setFillAmount(0);
        circle = &wheel.addComponent<CircleSlider>();
        percent = &e.createObject("Percent").addComponent<engine::Text>();
        circle->progress = *percent;
    });
    // The image reference is filled in by the component itself, so the lambda reads it at each
    // call and is first used after a frame has run.
    auto fill = [&] { return circle->image->fillAmount(); };
    frames(1, 0.25);
    EXPECT_EQ(circle->image.get(), circle->getComponent<engine::Image>());
    EXPECT_FLOAT_EQ(fill(), 0.125f);
    // 0.125 is 12.5 percent and the fraction is cut off. SliderValuePass also shows 12% here, but
    // by rounding halves to even; the two differ at 0.375, where cutting gives 37 and rounding
    // gives 38.
    EXPECT_EQ(percent->text, "12%") << "the integer part, not rounded";
    frames(6, 0.25);
    EXPECT_FLOAT_EQ(fill(), 0.875f);
    frames(1, 0.25);
    // Reaching exactly 1 does not count as passing the end, so the time is not reset until the
    // ninth frame, when it would become 1.125.
    EXPECT_FLOAT_EQ(circle->time, 1);
    EXPECT_EQ(percent->text, "100%");
    frames(1, 0.25);
    EXPECT_FLOAT_EQ(fill(), 1) << "the frame that passes full shows full";
    EXPECT_EQ(percent->text, "100%");
    EXPECT_EQ(circle->time, 0);
    frames(1, 0.25);
    EXPECT_FLOAT_EQ(fill(), 0.125f) << "then it starts again nearly empty";
    EXPECT_EQ(percent->text, "12%");

    // Clearing this flag freezes the wheel; three more frames would otherwise take the fill from
    // 0.125 to 0.5.
    circle->b = false;
    frames(3, 0.25);
    EXPECT_FLOAT_EQ(fill(), 0.125f);
}

TEST_F(UtilTest, CircleSliderNeedsNoText) {
    CircleSlider* circle = nullptr;
    startWith([&](engine::Engine& e) {
        engine::Object& wheel = e.createObject("Wheel");
        wheel.addComponent<engine::Image>();
        circle = &wheel.addComponent<CircleSlider>();
    });
    // A full round takes nine frames, eight to fill and one to reset, so twenty frames go through
    // both the filling and the reset with no text assigned. Twenty is no multiple of nine, so the
    // time does not end on a reset.
    frames(20, 0.25);
    EXPECT_EQ(game->log().errorCount(), 0);
    EXPECT_GT(circle->time, 0);
}

TEST_F(UtilTest, SliderRunTo1RunsOnceAndStaysAtTheEnd) {
    SliderRunTo1* run = nullptr;
    engine::Slider* slider = nullptr;
    startWith([&](engine::Engine& e) {
        engine::Object& track = e.createObject("Track");
        slider = &track.addComponent<engine::Slider>();
        run = &track.addComponent<SliderRunTo1>();
    });
    int changes = 0;
    // Attached after start-up, so only changes made by the frames below are counted. The frame
    // that passes the end finds the slider already at 1 and raises no ninth change.
    slider->onValueChanged.listen([&](const engine::Value&) { ++changes; });
    frames(8, 0.25);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_TRUE(run->b) << "at exactly 1 it has not passed the end yet";
    frames(1, 0.25);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_FALSE(run->b);
    EXPECT_EQ(run->time, 0);
    EXPECT_EQ(changes, 8);

    // Never again, even when something moves the slider or the time.
    slider->setValue(0.3f);
    // Both values are put back below the end, as if a run were under way. With the flag off, ten
    // more frames must leave them alone; a second run would move the slider at once.
    run->time = 0.4f;
    frames(10, 0.25);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_FLOAT_EQ(run->time, 0.4f);
}

// [SECTION] SliderValuePass

struct PercentCase {
    float content;
    const char* text;
};

void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.content; }

// The rounding is a free function, so these cases need no scene and use the plain parameter
// fixture.
class SliderValuePassRounding : public ::testing::TestWithParam<PercentCase> {};

TEST_P(SliderValuePassRounding, RoundsHalvesToEven) {
    EXPECT_EQ(util::percentText(GetParam().content), GetParam().text) << GetParam().content;
}

// The eighths are exact in binary, so they are true halves: 12.5 goes to 12, 37.5 to 38, 62.5 to
// 62 and 87.5 to 88. A tiny negative shows no minus sign, NaN shows as zero, and infinity is held
// at a finite number, 2 to the power 53.
INSTANTIATE_TEST_SUITE_P(
    Values, SliderValuePassRounding,
    ::testing::Values(PercentCase{0.125f, "12%"}, PercentCase{0.375f, "38%"}, PercentCase{0.5f, "50%"},
                      PercentCase{0.625f, "62%"}, PercentCase{0.875f, "88%"}, PercentCase{0.005f, "0%"},
                      PercentCase{0.0f, "0%"}, PercentCase{1.0f, "100%"}, PercentCase{0.126f, "13%"},
                      PercentCase{-0.125f, "-12%"}, PercentCase{-0.001f, "0%"}, PercentCase{2.5f, "250%"},
                      PercentCase{std::numeric_limits<float>::quiet_NaN(), "0%"},
                      PercentCase{std::numeric_limits<float>::infinity(), "9007199254740992%"}));

TEST_F(UtilTest, SliderValuePassShowsTheSlidersValueOnItsOwnText) {
    engine::Slider* slider = nullptr;
    engine::Text* percent = nullptr;
    startWith([&](engine::Engine& e) {
        slider = &e.createObject("Track").addComponent<engine::Slider>();
        engine::Object& label = e.createObject("Percent");
        percent = &label.addComponent<engine::Text>();
        // The handler is bound by its name as a string, so renaming UpdateProgress breaks this
        // binding without a compile error. No text is assigned: the component uses the one on its
        // own object.
        slider->onValueChanged.bindValue(label.addComponent<SliderValuePass>(), "UpdateProgress");
    });
    frames(1);
    slider->setValue(0.375f);
    EXPECT_EQ(percent->text, "38%");
    slider->setValue(0.125f);
    EXPECT_EQ(percent->text, "12%");
}

// [SECTION] PressedBtn

constexpr engine::Color kNormal{1, 1, 1, 1};
// The three tints differ from each other, so a colour read back tells which state was applied.
constexpr engine::Color kHighlighted{0.8f, 0.8f, 0.8f, 1};
constexpr engine::Color kPressed{0.5f, 0.5f, 0.5f, 1};

engine::Button& colouredButton(engine::Engine& e, const std::string& name) {
    engine::Object& o = e.createObject(name);
    o.addComponent<engine::Image>();
    auto& b = o.addComponent<engine::Button>();
    b.colors.normal = kNormal;
    b.colors.highlighted = kHighlighted;
    b.colors.pressed = kPressed;
    return b;
}

TEST_F(UtilTest, PressedBtnTintsThePicturesAndLabelsUnderIt) {
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* label = nullptr;
    engine::Image* hiddenMark = nullptr;
    startWith([&](engine::Engine& e) {
        button = &colouredButton(e, "Gift");
        engine::Object& iconObject = e.createObject("Icon", &button->object());
        icon = &iconObject.addComponent<engine::Image>();
        // The label hangs below the icon, not directly below the button, so it is found only if
        // the search goes down through all levels.
        label = &e.createObject("Label", &iconObject).addComponent<engine::Text>();
        engine::Object& mark = e.createObject("Mark", &button->object());
        hiddenMark = &mark.addComponent<engine::Image>();
        // An inactive child must still be collected and tinted, or it would show a stale colour
        // when it is switched on later.
        mark.setActive(false);
        button->object().addComponent<PressedBtn>();
    });
    frames(1);
    auto* pressed = button->getComponent<PressedBtn>();
    EXPECT_EQ(pressed->btn.get(), button);
    // The button's own picture, the icon, and the hidden mark; the label below the icon.
    EXPECT_EQ(pressed->myIcons.size(), 3);
    EXPECT_EQ(pressed->myTexts.size(), 1);

    auto* pointer = button->getComponent<engine::PointerEvents>();
    ASSERT_NE(pointer, nullptr) << "it listens to the pointer events of its own object";
    struct Step {
        engine::PointerEvents::Kind kind;
        engine::Color colour;
    };
    // Releasing gives the highlighted tint, not the normal one, since the pointer is still over
    // the button until Exit. The last step presses with no Enter before it and must still give the
    // pressed tint.
    for (const Step& s : {Step{engine::PointerEvents::Kind::Enter, kHighlighted},
                          Step{engine::PointerEvents::Kind::Down, kPressed},
                          Step{engine::PointerEvents::Kind::Up, kHighlighted},
                          Step{engine::PointerEvents::Kind::Exit, kNormal},
                          Step{engine::PointerEvents::Kind::Down, kPressed}}) {
        pointer->fire(s.kind);
        EXPECT_EQ(icon->color, s.colour);
        EXPECT_EQ(label->color, s.colour);
        EXPECT_EQ(hiddenMark->color, s.colour);
        EXPECT_EQ(button->getComponent<engine::Image>()->color, s.colour);
    }
}

TEST_F(UtilTest, PressedBtnWithoutChildrenTintsNothing) {
    engine::Button* button = nullptr;
    startWith([&](engine::Engine& e) {
        button = &colouredButton(e, "Settings");
        button->object().addComponent<PressedBtn>();
    });
    frames(1);
    auto* pressed = button->getComponent<PressedBtn>();
    // The button has a picture of its own, yet nothing is collected: with no children the
    // component leaves even that one alone, whereas above the button's own picture counted among
    // the three.
    EXPECT_TRUE(pressed->myIcons.empty());
    EXPECT_TRUE(pressed->myTexts.empty());
    // The handler is called directly as well as through the event, so the empty lists are
    // exercised even if no listener was attached.
    pressed->OnPointerDown();
    button->getComponent<engine::PointerEvents>()->fire(engine::PointerEvents::Kind::Down);
    EXPECT_EQ(button->getComponent<engine::Image>()->color, kNormal);
    EXPECT_EQ(game->log().errorCount(), 0);
}

// [SECTION] SwitchPanels

TEST_F(UtilTest, SwitchPanelsShowsOneOfTwoPanelsByItsToggle) {
    engine::Toggle* toggle = nullptr;
    engine::Object* menu = nullptr;
    engine::Object* panel = nullptr;
    startWith([&](engine::Engine& e) {
        menu = &e.createObject("Menu");
        panel = &e.createObject("Panel");
        engine::Object& switcher = e.createObject("Switch");
        toggle = &switcher.addComponent<engine::Toggle>();
        auto& s = switcher.addComponent<SwitchPanels>();
        s.Menu = *menu;
        s.Panel = *panel;
    });
    // No frame runs between setting the toggle and the checks, so the panels must switch within
    // the toggle's own change event.
    toggle->setIsOn(true);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    toggle->setIsOn(false);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(UtilTest, SwitchPanelsWithoutAToggleIsALoggedError) {
    startWith([](engine::Engine& e) { e.createObject("Switch").addComponent<SwitchPanels>(); });
    // The failure is logged once during start-up under the type and method name, and startWith
    // still returns, so one badly set up object does not stop the scene.
    EXPECT_EQ(game->log().errorCount(), 1);
    EXPECT_THAT(game->log().lines().back(), ::testing::HasSubstr("SwitchPanels.onCreate"));
}

}  // namespace
