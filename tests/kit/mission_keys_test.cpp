// The mission view's aim keys and grenade key reaching the kit: an aim key held toward a
// wall close by and the grenade key pressed throws nothing and harms no one (the throw is
// refused with its word); held toward the open, the grenade goes out past its own blast.
// The aim keys catch through the kit's aim assist: the cone the help promises.
#include "kit/event_hub.hpp"
#include "kit/grenade.hpp"
#include "kit/player_character.hpp"
#include "frontend/view/kit_mission.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

using view::Action;

class MissionKeysTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    view::KitMission mission;
    view::MissionControls controls;
    int refusals = 0;

    void SetUp() override {
        KitTest::SetUp();
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            // Close cover to the north, open ground to the east.
            wall(e, {0, 1.5f, 3.25f}, {8, 3, 0.5f});
        });
        kit::EventHub::of(engine).grenadeRefused.listen([this](const engine::Value&) { ++refusals; });
        frames(1);
    }

    void hold(Action a, bool on) { controls.held[static_cast<std::size_t>(a)] = on; }
    void press(Action a) { ++controls.presses[static_cast<std::size_t>(a)]; }
    // Frames with the controls as they are; presses count in the first only.
    void play(double secondsToPlay) {
        for (int i = 0; i < static_cast<int>(std::lround(secondsToPlay * 60)); ++i) {
            mission.control(engine, controls);
            controls.presses.fill(0);
            frames(1);
        }
    }
};

TEST_F(MissionKeysTest, TheGrenadeKeyAtACloseWallIsRefusedAndInTheOpenClearsItsBlast) {
    hold(Action::AimUp, true);
    press(Action::AimUp);
    play(0.2);
    press(Action::Grenade);
    play(4);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(me->throwRefusal(), "Too close");
    EXPECT_FALSE(me->throwing);
    EXPECT_TRUE(arena().blasts().empty());
    EXPECT_TRUE(me->alive);
    EXPECT_FLOAT_EQ(me->hp, me->maxHp);

    hold(Action::AimUp, false);
    hold(Action::AimRight, true);
    press(Action::AimRight);
    play(0.2);
    press(Action::Grenade);
    play(me->throwSeconds + 0.1);
    ASSERT_EQ(arena().grenades().size(), 1u);
    const kit::Grenade& g = *arena().grenades().front();
    play(g.flightSeconds + 0.1);
    EXPECT_NEAR(g.position().x, me->grenadeBlastRadius + kit::PlayerCharacter::kBlastMargin, 0.05f)
        << "the aim keys point 6 m out; the throw goes no nearer than its blast allows";
    EXPECT_NEAR(g.position().z, 0, 0.05f);
    for (int i = 0; i < 300 && !arena().grenades().empty(); ++i) play(1.0 / 60);
    ASSERT_EQ(arena().blasts().size(), 1u) << "it went off";
    play(1);
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(me->alive);
    EXPECT_FLOAT_EQ(me->hp, me->maxHp);
}

TEST_F(MissionKeysTest, TheAimKeysCatchWithinTheConeTheHelpPromises) {
    ASSERT_EQ(view::KitMission::kCatchDegrees, static_cast<float>(view::kAimCatchDegrees));
    // East, one 25 degrees off the way and one 35 degrees off it on the other side.
    kit::EnemySoldier& inside = soldier(engine, {9.06f, 0, -4.23f});
    kit::EnemySoldier& outside = soldier(engine, {8.19f, 0, 5.74f});
    frames(1);
    hold(Action::AimRight, true);
    press(Action::AimRight);
    play(0.1);
    EXPECT_EQ(mission.target(), &inside);
    inside.enterDeathState();
    play(0.1);
    EXPECT_EQ(mission.target(), nullptr) << "let go of once dead; the other is outside the cone";
    // Held a way with nobody in it, the aim takes whoever steps in.
    outside.placeAt({9.06f, 0, -4.0f});
    play(0.1);
    EXPECT_EQ(mission.target(), &outside);
}

}  // namespace
}  // namespace kittest
