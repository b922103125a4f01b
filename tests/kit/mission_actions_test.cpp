// What each mission action does to the player character, whatever display sent it: the
// move and the aim (a pinned aim kept), the trigger held and a single pull, reload,
// grenade, the health kit's hook, a weapon key (a pick on the open chooser, else a swap),
// the vehicle both ways; pause, run and aim belong to the scene's controls. An observer
// hears the actions the player character took, as the session recorder writes them.
#include "kit/mission_actions.hpp"

#include <vector>

#include "kit/input_observer.hpp"
#include "kit/player_character.hpp"
#include "kit/vehicle.hpp"
#include "kit/weapon_chooser.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

using kit::MissionAction;
using Kind = kit::MissionAction::Kind;

// The fixture runs mission actions against one player and one vehicle and is itself the registered
// observer. Each test sends an action through perform, steps frames where the effect needs time,
// and then checks the player's state or the actions collected in heard. The scene callback fills
// me and car, so neither is usable before start has run. Arena autonomy stays off, so what happens
// to the player comes from the test's own actions.
class MissionActionsTest : public KitTest, public kit::PlayerInputObserver {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::DrivableVehicle* car = nullptr;
    std::vector<MissionAction> heard;

    void SetUp() override {
        KitTest::SetUp();
        // Must follow the base SetUp, which switches autonomy on, and come before the scene is
        // built.
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            auto& o = e.createObject("Vehicle");
            o.transform().setPosition({0, 0, -20});
            car = &kit::buildVehicle(o);
        });
        frames(1);
        // Registered only after the first frame, so heard starts empty of anything from start-up.
        kit::setPlayerInputObserver(this);
    }
    void TearDown() override {
        // The observer is set without reference to an engine, so it has to be cleared before this
        // fixture is destroyed; otherwise a later action could call into a dead object.
        kit::setPlayerInputObserver(nullptr);
        KitTest::TearDown();
    }
    void playerInput(const kit::PlayerCharacter&, const MissionAction& action) override {
        // Stores a copy, since the reference is only good for the length of the call.
        heard.push_back(action);
    }

    bool perform(const MissionAction& a) { return kit::perform(engine, *me, a); }
};

TEST_F(MissionActionsTest, MoveAndAimSteerThePlayerAndAPinnedAimStays) {
    ASSERT_TRUE(perform(MissionAction::move({1, 0, 0})));
    seconds(0.5);
    EXPECT_GT(me->position().x, 1.0f);
    // One move action keeps the player walking through the following frames, so stopping takes an
    // explicit zero move. The position is read before any further frame, which makes the equality
    // below rule out coasting.
    perform(MissionAction::move(engine::kVectorZero));
    const float stopped = me->position().x;
    seconds(0.5);
    EXPECT_FLOAT_EQ(me->position().x, stopped);

    perform(MissionAction::aimAt({stopped, 1.45f, -10}));
    EXPECT_LT(me->aimDirection().z, -0.9f);
    me->pinAim(nullptr);
    // This target lies along +X, so obeying it would bring the aim's z close to 0; a z still below
    // -0.9 shows the pin held. The same action turns the aim once it is released.
    perform(MissionAction::aimAt({stopped + 10, 1.45f, 0}));
    EXPECT_LT(me->aimDirection().z, -0.9f) << "a script's pinned aim is left alone";
    me->releaseAim();
    perform(MissionAction::aimAt({stopped + 10, 1.45f, 0}));
    EXPECT_GT(me->aimDirection().x, 0.9f);
}

TEST_F(MissionActionsTest, TheTriggerFiresWhileHeldAndAPullFiresOnce) {
    kit::Weapon& gun = *me->drawnWeapon();
    const int full = gun.magazineBullets;
    perform(MissionAction::of(Kind::Fire));
    frames(2);
    EXPECT_EQ(gun.magazineBullets, full - 1);
    seconds(1);
    EXPECT_EQ(gun.magazineBullets, full - 1) << "a pull is one shot";

    perform(MissionAction::trigger(true));
    seconds(0.5);
    const int held = gun.magazineBullets;
    // The single pull already left full - 1, so fewer than full - 2 means the held trigger spent
    // at least two more rounds.
    EXPECT_LT(held, full - 2) << "held, it keeps firing";
    perform(MissionAction::trigger(false));
    frames(2);
    // Read two frames after letting go, so a round fired in those frames is not counted as firing
    // on.
    const int after = gun.magazineBullets;
    seconds(0.5);
    EXPECT_EQ(gun.magazineBullets, after) << "let go, it stops";

    perform(MissionAction::of(Kind::Reload));
    EXPECT_TRUE(me->reloading);
}

TEST_F(MissionActionsTest, GrenadeAndHealthKitReachThePlayersControls) {
    perform(MissionAction::aimAt({10, 1, 0}));
    perform(MissionAction::of(Kind::Grenade));
    // Checked without stepping a frame: the throw has to begin inside perform itself.
    EXPECT_TRUE(me->throwing);

    int uses = 0;
    me->healthKitHook = [&](kit::PlayerCharacter&) { ++uses; };
    perform(MissionAction::of(Kind::HealthKit));
    EXPECT_EQ(uses, 1);
    // A hook that throws is one log line, and the mission goes on.
    me->healthKitHook = [](kit::PlayerCharacter&) { throw engine::EngineError("no kit button"); };
    const auto errors = engine.log().errorCount();
    perform(MissionAction::of(Kind::HealthKit));
    // Getting here at all shows the exception did not escape perform; the count taken beforehand
    // ties exactly one new error to this press.
    EXPECT_EQ(engine.log().errorCount(), errors + 1);
}

TEST_F(MissionActionsTest, AWeaponKeyPicksOnTheOpenChooserElseAsksForASwap) {
    ASSERT_GE(me->weapons.size(), 2);
    perform(MissionAction::weapon(1));
    EXPECT_EQ(me->currentWeapon, 1);
    EXPECT_TRUE(me->swapping);
    seconds(1);

    // With the chooser open the key is a touch on its button: the button's own handler
    // decides, here one that records the pick.
    auto& canvas = engine.createObject("Canvas");
    kit::Hud hud = kit::buildHud(engine, canvas);
    frames(1);
    hud.chooser->open();
    frames(1);
    ASSERT_TRUE(hud.chooser->isOpen());
    // Starts at -1 so that 0 can only come from the button's handler.
    int clicked = -1;
    auto* button = hud.chooser->buttons[0]->object().getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.listen([&](const engine::Value&) { clicked = 0; });
    perform(MissionAction::weapon(0));
    EXPECT_EQ(clicked, 0);
}

TEST_F(MissionActionsTest, TheVehicleActionGetsInOrOutAndTheObserverHearsWhich) {
    perform(MissionAction::of(Kind::Vehicle));
    // The vehicle stands 20 m away at this point; the next attempt is made from 1 m beside it.
    EXPECT_FALSE(me->driving) << "nothing in reach";
    me->placeAt(car->position() + Vector3{1, 0, 0});
    frames(1);
    perform(MissionAction::of(Kind::Vehicle));
    EXPECT_TRUE(me->driving);
    perform(MissionAction::of(Kind::Vehicle));
    EXPECT_FALSE(me->driving);

    std::vector<bool> ways;
    for (const MissionAction& a : heard) {
        if (a.kind == Kind::Vehicle) ways.push_back(a.on);
    }
    // All three presses send the same bare action, and the observer hears the direction in its on
    // flag: in (though nothing was in reach), in, then out because the player was driving by then.
    EXPECT_EQ(ways, (std::vector<bool>{true, true, false}));
}

TEST_F(MissionActionsTest, PauseRunAndAimAreTheScenesControls) {
    struct Case {
        Kind kind;
        engine::Role role;
    };
    for (const Case c :
         {Case{Kind::Pause, engine::Role::PauseToggle}, Case{Kind::Run, engine::Role::RunToggle},
          Case{Kind::Aim, engine::Role::AimToggle}}) {
        // False tells the caller that the player did not take the action; sceneControlOf then
        // names the control to use instead. Even with on set, running and aiming must stay
        // untouched.
        EXPECT_FALSE(perform({.kind = c.kind, .on = true}));
        EXPECT_EQ(kit::sceneControlOf(c.kind), c.role);
    }
    EXPECT_FALSE(me->running);
    EXPECT_FALSE(me->aiming);
    for (Kind k : {Kind::Move, Kind::AimAt, Kind::Trigger, Kind::Fire, Kind::Reload, Kind::Grenade,
                   Kind::HealthKit, Kind::Weapon, Kind::Vehicle})
        EXPECT_FALSE(kit::sceneControlOf(k).has_value());
}

TEST_F(MissionActionsTest, TheObserverHearsEachActionOnceAndHeldOnesOnlyWhenTheyChange) {
    perform(MissionAction::move({0, 0, 1}));
    perform(MissionAction::move({0, 0, 1}));
    perform(MissionAction::trigger(true));
    perform(MissionAction::trigger(true));
    perform(MissionAction::trigger(false));
    perform(MissionAction::of(Kind::Fire));
    perform(MissionAction::weapon(1));
    std::vector<Kind> kinds;
    for (const MissionAction& a : heard) kinds.push_back(a.kind);
    // Seven actions go in and five come out: the second identical move and the second trigger
    // press are dropped, while the release is heard because it changes the held state.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Move, Kind::Trigger, Kind::Trigger, Kind::Fire, Kind::Weapon}));
    EXPECT_EQ(heard.back().index, 1);
}

}  // namespace
}  // namespace kittest
