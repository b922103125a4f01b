// The player character's death, grenades and blasts, and its four hook points' entry
// points (death, grenade request; the weapon ones are in weapons_test.cpp).
#include "kit/event_hub.hpp"
#include "kit/grenade.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

// Stages a player at the origin, a soldier 10 m ahead on +Z and a vehicle 2 m to the side, with
// autonomy off. Listeners on the hub record deaths, finished throws and hp changes, so a test can
// compare the events raised with the state left on the player.
class PlayerTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* near = nullptr;
    // Counts playerDied events, not calls of die.
    int died = 0;
    int throwsFinished = 0;
    // Holds the hp left after a change, not the damage: 120 off 500 records 380.
    std::vector<float> hpEvents;

    void SetUp() override {
        KitTest::SetUp();
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            near = &soldier(e, {0, 0, 10});
            buildVehicle(e.createObject("Vehicle"));
        });
        kit::EventHub& hub = kit::EventHub::of(engine);
        hub.playerDied.listen([this](const engine::Value&) { ++died; });
        hub.grenadeThrowFinished.listen([this](const engine::Value&) { ++throwsFinished; });
        hub.playerHpChanged.listen(
            [this](const engine::Value& v) { hpEvents.push_back(std::get<float>(v)); });
        frames(1);
    }
    static void buildVehicle(engine::Object& o) {
        o.transform().setPosition({2, 0, 0});
        kit::buildVehicle(o);
    }
};

TEST_F(PlayerTest, DamageRaisesTheHpEventAndDeathRunsOnce) {
    me->takeDamage(120);
    EXPECT_FLOAT_EQ(me->hp, 380);
    ASSERT_EQ(hpEvents.size(), 1u);
    EXPECT_FLOAT_EQ(hpEvents[0], 380);
    EXPECT_TRUE(me->alive);

    me->startGrenadeThrow();
    me->setAiming(true);
    // More than the 380 left: hp stops at 0 rather than going to -620. The throw and the aim were
    // started just before so that death has something to end.
    me->takeDamage(1000);
    EXPECT_FLOAT_EQ(me->hp, 0);
    EXPECT_FALSE(me->alive);
    EXPECT_FALSE(me->collider);
    EXPECT_FALSE(me->aiming);
    EXPECT_FALSE(me->throwing);
    EXPECT_EQ(throwsFinished, 1) << "the throw in progress ends with the player";
    EXPECT_EQ(died, 1);
    EXPECT_EQ(me->getComponent<engine::Animator>()->state, "Death");

    me->die();
    me->takeDamage(10);
    EXPECT_EQ(died, 1);
    seconds(3);
    EXPECT_TRUE(arena().grenades().empty()) << "a throw cut short by death throws nothing";
}

TEST_F(PlayerTest, TheDeathHookReplacesTheKitsDeathAndRunsOncePerLife) {
    std::vector<std::string> order;
    me->deathHook = [&](kit::PlayerCharacter& p) {
        order.emplace_back("hook");
        p.kitDeath();
        order.emplace_back(p.alive ? "alive" : "dead");
    };
    kit::EventHub::of(engine).playerDied.listen([&](const engine::Value&) { order.emplace_back("event"); });
    me->die();
    me->die();
    // The event lands between the other two because kitDeath raises it, and alive is already false
    // when it returns. The second die never reaches the hook.
    EXPECT_THAT(order, ::testing::ElementsAre("hook", "event", "dead"));

    // A hook that leaves out the kit's handling leaves the player alive, by design.
    auto& other = player(engine, {5, 0, 5});
    int calls = 0;
    // Leaves alive true, so the second die calls the hook again: the once-per-life rule rests on
    // alive, not on a count of calls.
    other.deathHook = [&](kit::PlayerCharacter&) { ++calls; };
    other.die();
    other.die();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(other.alive);
}

TEST_F(PlayerTest, DrivingDiesWithoutTheDeathAnimation) {
    me->enterVehicle();
    ASSERT_TRUE(me->driving);
    me->takeDamage(1000);
    EXPECT_FALSE(me->alive);
    EXPECT_NE(me->getComponent<engine::Animator>()->state, "Death");
}

TEST_F(PlayerTest, ABlastKillsThePlayerCloseByAndNotFarOrBehindAWall) {
    struct Case {
        Vector3 at;
        bool kills;
    };
    // The player stands at the origin, so a case's offset is its distance; the second and third
    // sit 0.5 m inside and outside the radius.
    const Case cases[] = {
        {{1, 0, 0}, true},
        {{0, 0, -(kit::kDefaultBlastRadius - 0.5f)}, true},
        {{-(kit::kDefaultBlastRadius + 0.5f), 0, 0}, false},
        {{12, 0, 12}, false},
    };
    for (const Case& c : cases) {
        // Brings the player back by hand, as a killing case clears these three; otherwise the next
        // blast would meet a player already dead.
        me->hp = me->maxHp;
        me->alive = true;
        me->collider = true;
        died = 0;
        arena().explode(c.at, kit::kDefaultBlastRadius);
        EXPECT_EQ(!me->alive, c.kills) << c.at.x << " " << c.at.z;
        EXPECT_EQ(died, c.kills ? 1 : 0);
        EXPECT_FLOAT_EQ(me->hp, c.kills ? 0.0f : me->maxHp) << "a blast is all or nothing";
    }
    // Spans z from -2.25 to -1.75, between the blast at z = -3 and the player at the origin.
    wall(engine, {0, 1.5f, -2}, {6, 3, 0.5f});
    frames(1);
    me->hp = me->maxHp;
    me->alive = true;
    arena().explode({0, 0, -3}, kit::kDefaultBlastRadius);
    EXPECT_TRUE(me->alive) << "the wall shelters";
}

TEST_F(PlayerTest, AThrownGrenadeRollsOutAndGoesOffOnItsFuse) {
    int deaths = 0;
    near->deathHook = [&](kit::EnemySoldier& s) {
        ++deaths;
        s.kitDeathHandling();
    };
    me->aimAt(near->position());
    me->throwGrenade();
    EXPECT_TRUE(me->throwing);
    seconds(me->throwSeconds + 0.05);
    EXPECT_FALSE(me->throwing);
    EXPECT_EQ(throwsFinished, 1);
    ASSERT_EQ(arena().grenades().size(), 1u);
    const kit::Grenade& g = *arena().grenades().front();
    seconds(g.flightSeconds + 0.1);
    // Last use of g, which refers to a grenade that leaves the arena once it goes off.
    EXPECT_LT(kit::flatDistance(g.position(), near->position()), 0.5f);
    // At the target but not yet off: the fuse sets off the grenade, not the landing.
    EXPECT_FALSE(near->dead);
    seconds(2.0);
    EXPECT_TRUE(near->dead);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(me->alive) << "10 m away";
    EXPECT_TRUE(arena().grenades().empty());
}

TEST_F(PlayerTest, TheKitRefusesAGrenadeWhenTheRulesSayNo) {
    struct Case {
        const char* what;
        std::function<void(kit::PlayerCharacter&)> set;
    };
    const Case cases[] = {
        {"dead", [](kit::PlayerCharacter& p) { p.alive = false; }},
        {"no template", [](kit::PlayerCharacter& p) { p.grenadeTemplate = nullptr; }},
        {"reloading", [](kit::PlayerCharacter& p) { p.reloading = true; }},
        {"driving", [](kit::PlayerCharacter& p) { p.driving = true; }},
    };
    for (const Case& c : cases) {
        // A new player for each case keeps one case's flags out of the next.
        auto& p = player(engine, {0, 0, -5});
        c.set(p);
        p.throwGrenade();
        EXPECT_FALSE(p.throwing) << c.what;
    }
    auto& busy = player(engine, {0, 0, -5});
    busy.throwGrenade();
    ASSERT_TRUE(busy.throwing);
    seconds(busy.throwSeconds * 0.5);
    busy.throwGrenade();
    // Just past one throwSeconds since the first press. Had the second press restarted the throw,
    // it would be about half done and the count 0.
    seconds(busy.throwSeconds * 0.5 + 0.05);
    EXPECT_EQ(arena().grenades().size(), 1u) << "a second press during the throw does nothing";
}

TEST_F(PlayerTest, TheGrenadeHookDecidesAndCanPayBeforeTheThrow) {
    int stored = 1;
    std::vector<std::string> order;
    me->grenadeRequestHook = [&](kit::PlayerCharacter& p) {
        // The hook stands in for the kit's own refusals, so it repeats them before paying;
        // otherwise a press during a reload would cost a grenade.
        if (!p.alive || !p.hasGrenadeTemplate() || p.throwing || p.reloading || p.driving) return;
        if (stored < 1) return;
        --stored;
        order.emplace_back(p.throwing ? "paid while throwing" : "paid");
        p.startGrenadeThrow();
    };
    me->throwGrenade();
    EXPECT_TRUE(me->throwing);
    // Lets the first throw finish, so the next press is turned down by the empty store and not by
    // the throwing flag.
    seconds(me->throwSeconds + 0.05);
    me->throwGrenade();
    EXPECT_FALSE(me->throwing) << "none left";
    EXPECT_THAT(order, ::testing::ElementsAre("paid"));
}

TEST_F(PlayerTest, DrivingMovesThePlayerAndRunsOverEnemies) {
    me->enterVehicle();
    ASSERT_TRUE(me->driving);
    EXPECT_FALSE(me->canFire());
    int deaths = 0;
    near->deathHook = [&](kit::EnemySoldier& s) {
        ++deaths;
        s.kitDeathHandling();
    };
    // Steer at the soldier 10 m ahead.
    me->setMoveInput(kit::flatDirection(me->position(), near->position()));
    seconds(3);
    EXPECT_TRUE(near->dead);
    EXPECT_EQ(deaths, 1);
    me->setMoveInput({});
    seconds(2);
    me->exitVehicle();
    EXPECT_FALSE(me->driving);
    const auto* v = arena().vehicles().front();
    EXPECT_FALSE(v->driver);
    // Getting out puts the player beyond the vehicle's own radius, so it doesn't end up inside it.
    EXPECT_GT(kit::flatDistance(me->position(), v->position()), v->radius);
}

}  // namespace
}  // namespace kittest
