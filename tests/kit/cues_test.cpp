// What a HUD reads off the player character for its cues: a hit taken, a head hit scored,
// the trigger pulled on an empty gun (once per pull), low ammunition, low health, and the
// health-kit control's entry point.
#include "kit/enemy_soldier.hpp"
#include "kit/event_hub.hpp"
#include "kit/player_character.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

// Puts a player through damage, trigger pulls, ammunition counts and a health kit, then reads back
// what a display would poll. Moments are kept as engine times that stay negative until the first
// event, while the low and empty flags follow the current numbers, so tests can write those
// numbers and read the flags at once. Dry clicks arrive as hub events that the fixture counts, and
// a pull needs frames to run before its click shows.
class CuesTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* enemy = nullptr;
    int dryClicks = 0;

    void SetUp() override {
        KitTest::SetUp();
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            enemy = &soldier(e, {0, 0, 40});
        });
        kit::EventHub::of(engine).outOfAmmo.listen([this](const engine::Value&) { ++dryClicks; });
        frames(1);
    }
};

TEST_F(CuesTest, HitsAndHeadHitsAreTimed) {
    EXPECT_LT(me->hitTakenAt(), 0);
    EXPECT_LT(me->headshotAt(), 0);
    // Moves the clock well off zero, so that a real time stamp cannot be confused with an unset or
    // zero one.
    seconds(1);
    me->takeDamage(0);
    EXPECT_LT(me->hitTakenAt(), 0) << "no damage, no hit";
    me->takeDamage(20);
    // No frame runs between the damage and this check, so the two times match exactly.
    EXPECT_DOUBLE_EQ(me->hitTakenAt(), engine.time().time);
    EXPECT_GT(me->hitTakenAt(), 0.9);

    seconds(1);
    enemy->reportHeadHit();
    EXPECT_DOUBLE_EQ(me->headshotAt(), engine.time().time);
    EXPECT_GT(me->headshotAt(), me->hitTakenAt());
}

TEST_F(CuesTest, AnEmptyGunClicksOncePerPull) {
    kit::Weapon& gun = *me->drawnWeapon();
    EXPECT_FALSE(me->outOfAmmo());
    gun.magazineBullets = 0;
    gun.reserveBullets = 0;
    EXPECT_TRUE(me->outOfAmmo());
    EXPECT_FALSE(me->lowAmmo()) << "dry is not low";

    me->setTrigger(true);
    seconds(0.5);
    EXPECT_EQ(dryClicks, 1) << "held down: one click";
    EXPECT_GT(me->emptyTriggerAt(), 0);
    me->setTrigger(false);
    // The release gets frames of its own, so the next pull counts as a new one and not as the same
    // hold.
    frames(2);
    me->setTrigger(true);
    frames(2);
    EXPECT_EQ(dryClicks, 2) << "let go and pulled again";
    me->setTrigger(false);
    // Two frames: at least one physics step each.
    me->pullTrigger();
    frames(2);
    me->pullTrigger();
    frames(2);
    EXPECT_EQ(dryClicks, 4) << "every tap";

    // A gun that can still reload does not click; nor does one put away.
    gun.reserveBullets = 30;
    me->pullTrigger();
    frames(2);
    EXPECT_EQ(dryClicks, 4);
    EXPECT_TRUE(me->reloading);
}

TEST_F(CuesTest, LowAmmoIsTheLastMagazineAndLowHealthAQuarter) {
    kit::Weapon& gun = *me->drawnWeapon();
    const int size = gun.magazineSize;
    struct Ammo {
        int magazine, reserve;
        bool low;
    };
    // Low means at least one round left but no more than one full magazine in total, wherever the
    // rounds are. With a magazine of 30, 30 + 0 and 1 + 29 are low, 30 + 1 is not, and 0 + 0 is
    // empty instead.
    const Ammo ammo[] = {{size, size, false}, {size, 1, false}, {size, 0, true},
                         {1, size - 1, true}, {1, 0, true},     {0, 0, false}};
    for (const Ammo& a : ammo) {
        gun.magazineBullets = a.magazine;
        gun.reserveBullets = a.reserve;
        EXPECT_EQ(me->lowAmmo(), a.low) << a.magazine << " + " << a.reserve;
    }

    struct Health {
        float hp;
        bool low;
    };
    // A quarter of 500 is 125, and that value itself already counts as low.
    const Health health[] = {{500, false}, {126, false}, {125, true}, {1, true}};
    for (const Health& h : health) {
        me->hp = h.hp;
        EXPECT_EQ(me->lowHealth(), h.low) << h.hp;
    }
    // This takes the last point of HP left by the loop. HP alone would still read as low, so being
    // alive is part of the condition.
    me->takeDamage(1000);
    EXPECT_FALSE(me->lowHealth()) << "the dead show their own screen";
}

TEST_F(CuesTest, TheHealthKitControlRunsItsHook) {
    me->hp = 200;
    me->useHealthKit();
    EXPECT_FLOAT_EQ(me->hp, 200) << "the kit carries no kits of its own";
    int uses = 0;
    // The hook does all the healing: 200 + 150 gives 350, and a second run would show in both the
    // count and the HP.
    me->healthKitHook = [&](kit::PlayerCharacter& p) {
        ++uses;
        p.hp += 150;
    };
    me->useHealthKit();
    EXPECT_EQ(uses, 1);
    EXPECT_FLOAT_EQ(me->hp, 350);
}

}  // namespace
}  // namespace kittest
