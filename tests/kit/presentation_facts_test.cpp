// The facts the kit raises for the displays, each exactly when it happens: one hit taken
// per hit with the damage it did, a headshot per head-hit report, low ammo and low health
// once as each begins (at the kit's own thresholds), refusals with their words, getting
// into and out of a vehicle; and the feed that hands each fact over once.
#include <vector>

#include "kit/enemy_soldier.hpp"
#include "kit/event_hub.hpp"
#include "kit/player_character.hpp"
#include "kit/presentation.hpp"
#include "kit/vehicle.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

using kit::Fact;
using kit::FactKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PresentationFactsTest : public KitTest {
protected:
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* enemy = nullptr;
    kit::FactFeed feed;

    void SetUp() override {
        KitTest::SetUp();
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            enemy = &soldier(e, {0, 0, 40});
            // Close cover to the north.
            wall(e, {0, 1.5f, 3.25f}, {8, 3, 0.5f});
        });
        frames(1);
        (void)taken();  // what the start raised is not these tests' business
    }

    std::vector<Fact> taken() { return feed.take(engine); }
    std::vector<FactKind> takenKinds() {
        std::vector<FactKind> kinds;
        for (const Fact& f : feed.take(engine)) kinds.push_back(f.kind);
        return kinds;
    }
    kit::DrivableVehicle& vehicleAt(Vector3 at) {
        auto& o = engine.createObject("Vehicle");
        o.transform().setPosition(at);
        return kit::buildVehicle(o);
    }
};

TEST_F(PresentationFactsTest, EveryHitIsOneFactWithTheHitPointsItTook) {
    me->takeDamage(0);
    EXPECT_THAT(taken(), IsEmpty()) << "no damage, no hit";
    seconds(1);
    me->takeDamage(20);
    me->takeDamage(13);
    const std::vector<Fact> hits = taken();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].kind, FactKind::HitTaken);
    EXPECT_FLOAT_EQ(hits[0].amount, 20);
    EXPECT_FLOAT_EQ(hits[1].amount, 13);
    EXPECT_DOUBLE_EQ(hits[1].at, engine.time().time);
    EXPECT_GT(hits[1].at, 0.9);
    EXPECT_THAT(taken(), IsEmpty()) << "each fact is handed over once";

    // A killing hit takes what was left, and the dead take no more.
    me->hp = 30;
    me->takeDamage(1000);
    me->takeDamage(10);
    const std::vector<Fact> last = taken();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].kind, FactKind::HitTaken);
    EXPECT_FLOAT_EQ(last[0].amount, 30);
}

TEST_F(PresentationFactsTest, ABlastTakesEveryHitPointLeft) {
    me->hp = 321;
    me->blastHit({0, 0, 1});
    const std::vector<Fact> hits = taken();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].kind, FactKind::HitTaken);
    EXPECT_FLOAT_EQ(hits[0].amount, 321);
}

TEST_F(PresentationFactsTest, EveryHeadHitReportIsAHeadshot) {
    enemy->reportHeadHit();
    enemy->reportHeadHit();
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::Headshot, FactKind::Headshot));
    frames(10);
    EXPECT_THAT(takenKinds(), IsEmpty());
}

TEST_F(PresentationFactsTest, LowAmmoIsRaisedOnceAsTheLastMagazineBegins) {
    kit::Weapon& gun = *me->drawnWeapon();
    const int size = gun.magazineSize;
    // One round above the last magazine, then the shot that brings it down to it: the
    // fact comes with the kit's own rule, at once, and only once while it holds.
    gun.magazineBullets = size;
    gun.reserveBullets = 1;
    frames(2);
    EXPECT_THAT(takenKinds(), IsEmpty()) << "one round above the last magazine";
    me->pullTrigger();
    frames(2);
    ASSERT_TRUE(me->lowAmmo());
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::PlayerShot, FactKind::LowAmmo));
    seconds(1);
    me->pullTrigger();
    frames(2);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::PlayerShot)) << "still low: not raised again";

    // Out of ammo is not low; low again after a refill is a new fact.
    gun.magazineBullets = 0;
    gun.reserveBullets = 0;
    frames(2);
    EXPECT_THAT(takenKinds(), IsEmpty());
    gun.magazineBullets = size;
    gun.reserveBullets = size;
    frames(2);
    gun.reserveBullets = 0;
    frames(2);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::LowAmmo));
}

TEST_F(PresentationFactsTest, LowHealthIsRaisedOnceAsItBegins) {
    // A quarter of 500 is low: 126 is not, 125 is.
    me->takeDamage(me->maxHp - 126);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::HitTaken));
    me->takeDamage(1);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::HitTaken, FactKind::LowHealth));
    me->takeDamage(1);
    frames(5);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::HitTaken)) << "still low";

    // Healed and hurt again: a new fact. A script's direct write counts at the next step.
    me->hp = me->maxHp;
    frames(2);
    me->hp = 10;
    frames(2);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::LowHealth));

    // Dying from full health is no warning.
    me->hp = me->maxHp;
    frames(2);
    me->takeDamage(1000);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::HitTaken));
}

TEST_F(PresentationFactsTest, RefusedControlsSayWhy) {
    struct Case {
        const char* what;
        void (*control)(kit::PlayerCharacter&);
        std::string_view word;  // empty: refused without a word, or not refused
    };
    const Case cases[] = {
        {"a grenade at the wall close by",
         [](kit::PlayerCharacter& p) {
             p.aimAt({0, 1, 3});
             p.throwGrenade();
         },
         kit::kTooClose},
        {"getting in with no vehicle near", [](kit::PlayerCharacter& p) { p.enterVehicle(); },
         kit::kNoVehicle},
        {"a weapon past the list", [](kit::PlayerCharacter& p) { p.swapWeapon(99); }, kit::kNoSuchGun},
        {"a weapon while swapping",
         [](kit::PlayerCharacter& p) {
             p.swapping = true;
             p.swapWeapon(99);
             p.swapping = false;
         },
         {}},
        {"getting out on foot", [](kit::PlayerCharacter& p) { p.exitVehicle(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.control(*me);
        const std::vector<Fact> facts = taken();
        if (c.word.empty()) {
            EXPECT_THAT(facts, IsEmpty());
            continue;
        }
        ASSERT_EQ(facts.size(), 1u);
        EXPECT_EQ(facts[0].kind, FactKind::Refusal);
        EXPECT_EQ(facts[0].word, c.word);
    }
}

TEST_F(PresentationFactsTest, GettingInAndOutOfAVehicleAreFacts) {
    EXPECT_EQ(me->vehicleInReach(), nullptr);
    kit::DrivableVehicle& car = vehicleAt({2, 0, 0});
    frames(1);
    EXPECT_EQ(me->vehicleInReach(), &car);
    me->enterVehicle();
    ASSERT_TRUE(me->driving);
    me->enterVehicle();  // already in: nothing
    me->exitVehicle();
    ASSERT_FALSE(me->driving);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::VehicleEntered, FactKind::VehicleLeft));
}

TEST_F(PresentationFactsTest, WhatADisplayMaySoundIsRaisedAsItHappens) {
    // Every round the player fires, with the gun it came from; the reload that follows.
    kit::Weapon& gun = *me->drawnWeapon();
    gun.magazineBullets = 2;
    me->aimAt({0, 1.45f, 40});
    me->setTrigger(true);
    seconds(0.5);
    me->setTrigger(false);
    std::vector<Fact> facts = taken();
    std::vector<FactKind> kinds;
    for (const Fact& f : facts) {
        if (f.kind == FactKind::PlayerShot) {
            EXPECT_EQ(f.item, me->currentWeapon);
        }
        if (f.kind != FactKind::EnemyHit) kinds.push_back(f.kind);
    }
    EXPECT_THAT(kinds, ElementsAre(FactKind::PlayerShot, FactKind::PlayerShot, FactKind::ReloadStarted));

    // An enemy hurt, with what it lost; nothing for a dead one.
    enemy->bulletHit({.head = false, .damage = 7});
    facts = taken();
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].kind, FactKind::EnemyHit);
    EXPECT_FLOAT_EQ(facts[0].amount, 7);
    enemy->enterDeathState();
    (void)taken();
    enemy->bulletHit({.head = false, .damage = 7});
    EXPECT_THAT(takenKinds(), IsEmpty());

    // A grenade going off.
    arena().explode({0, 0, 20}, 2);
    EXPECT_THAT(takenKinds(), ElementsAre(FactKind::Explosion));

    // An enemy that sees the player fires at it.
    kit::EnemySoldier& near = soldier(engine, {6, 0, -6}, "Near");
    kit::Arena::setAutonomous(true);
    (void)taken();
    const double waited = until(
        [&] {
            for (const Fact& f : taken()) {
                if (f.kind == FactKind::EnemyShot) return true;
            }
            return false;
        },
        60);
    EXPECT_LT(waited, 60) << "no enemy shot came";
    (void)near;
}

TEST_F(PresentationFactsTest, UntakenFactsKeepOnlyTheNewest) {
    const auto limit = static_cast<int>(kit::PresentationFacts::kKept);
    me->hp = 1e6f;
    for (int i = 1; i <= limit + 10; ++i) me->takeDamage(static_cast<float>(i));
    const std::vector<Fact> facts = taken();
    ASSERT_EQ(facts.size(), kit::PresentationFacts::kKept);
    EXPECT_FLOAT_EQ(facts.front().amount, 11);
    EXPECT_FLOAT_EQ(facts.back().amount, static_cast<float>(limit + 10));
    // Taken, the ring starts afresh.
    for (float damage : {1.0f, 2.0f, 3.0f}) me->takeDamage(damage);
    const std::vector<Fact> again = taken();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_FLOAT_EQ(again.front().amount, 1);
    EXPECT_FLOAT_EQ(again.back().amount, 3);
}

TEST(PresentationFactsScene, AGameFactInASceneWithoutAHubIsDroppedAndMakesNoObject) {
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    kit::registerTypes();
    engine.addScene("Menu", 0, [](engine::Engine& e) { e.createObject("Menu"); });
    engine.startScene("Menu");
    engine.frame();
    kit::raiseFact(engine, FactKind::PurchaseMade, 50, "gems");
    kit::FactFeed feed;
    EXPECT_THAT(feed.take(engine), IsEmpty());
    EXPECT_EQ(engine.roots().size(), 1u) << "no hub is made for a fact";

    // With a hub, the same fact reaches the feed, stamped and with its word.
    engine.roots().front()->addComponent<kit::EventHub>();
    clock.advance(0.5);
    engine.frame();
    kit::raiseFact(engine, FactKind::PurchaseMade, 50, "gems");
    const std::vector<Fact> facts = feed.take(engine);
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].kind, FactKind::PurchaseMade);
    EXPECT_FLOAT_EQ(facts[0].amount, 50);
    EXPECT_EQ(facts[0].word, "gems");
    EXPECT_DOUBLE_EQ(facts[0].at, engine.time().time);
}

TEST(PresentationWords, TheActivityIsTheFirstThatHoldsAndCuesLastTheirTime) {
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    kit::registerTypes();
    kit::PlayerCharacter* me = nullptr;
    engine.addScene("Test", 0, [&](engine::Engine& e) { me = &kit::buildPlayer(e.createObject("Player")); });
    engine.startScene("Test");
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(kit::activityOf(*me), kit::Activity::None);
    EXPECT_EQ(kit::activityWord(kit::activityOf(*me)), "");
    me->throwing = true;
    EXPECT_EQ(kit::activityWord(kit::activityOf(*me)), "Throwing");
    me->reloading = true;
    EXPECT_EQ(kit::activityWord(kit::activityOf(*me)), "Reloading") << "reloading comes before throwing";
    me->driving = true;
    EXPECT_EQ(kit::activityWord(kit::activityOf(*me)), "Driving");
    me->alive = false;
    EXPECT_EQ(kit::activityWord(kit::activityOf(*me)), "Down");
    me->alive = true;
    me->driving = me->reloading = me->throwing = false;
    me->setUnarmed();
    EXPECT_EQ(kit::activityWord(kit::activityOf(*me)), "Unarmed");

    EXPECT_FALSE(kit::cueShown(-1, 5)) << "never raised";
    EXPECT_TRUE(kit::cueShown(5, 5));
    EXPECT_TRUE(kit::cueShown(5, 5 + kit::kCueSeconds - 0.01));
    EXPECT_FALSE(kit::cueShown(5, 5 + kit::kCueSeconds));
    EXPECT_FALSE(kit::cueShown(5, 4)) << "raised after now (a new run's clock)";
}

}  // namespace
}  // namespace kittest
