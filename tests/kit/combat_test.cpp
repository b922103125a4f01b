// Enemies noticing, chasing and shooting; bullets, head hits and the death state.
#include <string>

#include "kit/enemy_soldier.hpp"
#include "kit/event_hub.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

// A wall between the player and one soldier, another soldier in the open beyond attack
// range, a third out of sight range.
class SightTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* hidden = nullptr;
    kit::EnemySoldier* open = nullptr;
    kit::EnemySoldier* far = nullptr;
    kit::Wall* screen = nullptr;

    void SetUp() override {
        KitTest::SetUp();
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            screen = &wall(e, {0, 1.5f, 7}, {20, 3, 1});
            hidden = &soldier(e, {0, 0, 14}, "Hidden");
            open = &soldier(e, {22, 0, 0}, "Open");
            far = &soldier(e, {-30, 0, 0}, "Far");
        });
    }
};

TEST_F(SightTest, OnlyASoldierWithLineOfSightWithinRangeNoticesChasesAndShoots) {
    seconds(0.3);
    EXPECT_EQ(open->state, "Chase");
    EXPECT_EQ(hidden->state, "Patrol");
    EXPECT_EQ(far->state, "Patrol");

    const double took = until([&] { return me->hp < kit::PlayerCharacter::kMaxHp; }, 20);
    EXPECT_LT(took, 20);
    EXPECT_EQ(open->state, "Attack");
    // It closed in to shoot: it started 22 m away, its attack range is 18 m.
    EXPECT_LE(kit::flatDistance(open->position(), me->position()), open->attackRange + 0.5f);
    // Every hit costs a whole bullet's damage (a head hit twice that).
    const float lost = kit::PlayerCharacter::kMaxHp - me->hp;
    EXPECT_FLOAT_EQ(lost, open->damage * std::round(lost / open->damage));

    seconds(3);
    EXPECT_FALSE(hidden->seesPlayer());
    EXPECT_EQ(hidden->state, "Patrol");
    EXPECT_FALSE(far->seesPlayer());
    EXPECT_EQ(kit::flatDistance(hidden->position(), Vector3{0, 0, 14}), 0.0f) << "it never moved";

    // The same soldier at the same distance sees the player once the wall is gone.
    screen->object().setActive(false);
    seconds(0.3);
    EXPECT_TRUE(hidden->seesPlayer());
    EXPECT_EQ(hidden->state, "Attack");
}

TEST_F(SightTest, NothingActsWhileTheKitIsNotAutonomous) {
    kit::Arena::setAutonomous(false);
    seconds(3);
    EXPECT_EQ(open->state, "Patrol");
    EXPECT_EQ(me->hp, kit::PlayerCharacter::kMaxHp);
    EXPECT_EQ(kit::flatDistance(open->position(), Vector3{22, 0, 0}), 0.0f);
    EXPECT_TRUE(arena().bullets().empty());
}

// The player fires with no spread at a soldier 8 m ahead that stands still.
class ShootingTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* target = nullptr;
    int deaths = 0;
    int headHits = 0;
    int indicatorEvents = 0;

    void SetUp() override {
        KitTest::SetUp();
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            target = &soldier(e, {0, 0, 8});
            target->deathHook = [this](kit::EnemySoldier& s) {
                ++deaths;
                s.kitDeathHandling();
            };
            target->headHitHook = [this](kit::EnemySoldier& s) {
                ++headHits;
                s.kitHeadHit();
            };
        });
        kit::EventHub::of(engine).enemyHeadHit.listen([this](const engine::Value&) { ++indicatorEvents; });
        for (const auto& w : me->weapons) w->spread = w->scopedSpread = 0;
        frames(1);
    }

    // Holds the trigger until `shots` bullets have left the MiniGun, then lets them land.
    void fire(int shots, Vector3 aim) {
        me->aimAt(aim);
        kit::Weapon& gun = *me->drawnWeapon();
        const int before = gun.magazineBullets;
        me->setTrigger(true);
        until([&] { return before - gun.magazineBullets >= shots; }, 5);
        me->setTrigger(false);
        ASSERT_EQ(before - gun.magazineBullets, shots);
        seconds(0.5);
    }
    Vector3 chest() const { return target->position() + Vector3{0, 1.0f, 0}; }
    Vector3 head() const { return target->headCenter(); }
};

TEST_F(ShootingTest, EachBulletCostsItsDamageAndAHeadHitTwice) {
    const float damage = me->drawnWeapon()->damage;
    fire(5, chest());
    EXPECT_FLOAT_EQ(target->hp, target->maxHp - 5 * damage);
    EXPECT_EQ(headHits, 0);
    EXPECT_FALSE(target->dead);

    fire(1, head());
    EXPECT_EQ(headHits, 1);
    EXPECT_EQ(indicatorEvents, 1);
    EXPECT_FLOAT_EQ(target->hp, target->maxHp - 7 * damage);
    // A shot at a soldier makes it come and look.
    EXPECT_EQ(target->state, "Search");
}

TEST_F(ShootingTest, DeathStateOnceHeadHitsOnTheBodyUntilItIsRemoved) {
    fire(4, head());  // 4 x 36 = 144 of 150
    EXPECT_EQ(headHits, 4);
    EXPECT_EQ(deaths, 0);
    fire(1, head());
    EXPECT_EQ(headHits, 5);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(target->dead);
    EXPECT_EQ(target->state, "Dead");
    EXPECT_FALSE(target->collider);

    // The body stays a few seconds: its head keeps taking (and reporting) bullets, its
    // body lets them through, and it does not die again.
    fire(3, head());
    EXPECT_EQ(headHits, 8);
    fire(2, chest());
    EXPECT_EQ(headHits, 8);
    target->enterDeathState();
    target->takeDamage(1000, {});
    EXPECT_EQ(deaths, 1);

    const engine::Ref<engine::Object> body(target->object());
    seconds(target->removeDelay);
    EXPECT_FALSE(body) << "removed after its delay";
    fire(2, Vector3{0, 1.65f, 8});
    EXPECT_EQ(headHits, 8);
}

TEST_F(ShootingTest, AWallStopsBullets) {
    wall(engine, {0, 1.5f, 4}, {6, 3, 0.5f});
    frames(1);
    fire(3, chest());
    EXPECT_FLOAT_EQ(target->hp, target->maxHp);
}

TEST_F(ShootingTest, SoldiersDoNotShootEachOther) {
    auto& behind = soldier(engine, {0, 0, 16}, "Behind");
    frames(1);
    kit::Arena::setAutonomous(true);
    // `behind` fires at the player through `target`, which stands in its line of fire.
    seconds(4);
    ASSERT_LT(me->hp, kit::PlayerCharacter::kMaxHp);
    EXPECT_FLOAT_EQ(behind.hp, behind.maxHp);
    EXPECT_FLOAT_EQ(target->hp, target->maxHp);
}

}  // namespace
}  // namespace kittest
