// The game's versions of the kit's operations where a script cannot reach: a player
// without a grenade template or a starting weapon, zombies (whose deaths the game does
// not count), and the kit's own death handling that still follows the game's count.
#include "engine/prefs_store.hpp"
#include "kit/prefabs.hpp"
#include "game/mission/kit_hooks.hpp"

#include "tests/game/mission_fixture.hpp"

namespace missiontest {
namespace {

using engine::PrefsStore;

class MissionHooksTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        returningPlayer();
        toMenu();
        toMission(0);
    }

    kit::EnemySoldier& firstSoldier() { return *level().enemy[0]; }
};

TEST_F(MissionHooksTest, NoGrenadeTemplateRefusesTheThrowAtNoCost) {
    skipCutScene();
    player().grenadeTemplate = {};
    player().throwGrenade();
    EXPECT_FALSE(player().throwing);
    EXPECT_EQ(PrefsStore::getInt("grenade"), 2);
    EXPECT_EQ(play().GrenadeTxt->text, "2");
}

// Without a starting weapon, or with none in the list carrying its tag, the player
// starts unarmed whatever "currentGun" says.
TEST_F(MissionHooksTest, WeaponStartUpWithoutAStartingWeaponIsUnarmed) {
    PrefsStore::setInt("currentGun", 2);
    player().startingWeapon = nullptr;
    skipCutScene();
    EXPECT_TRUE(player().unarmed);
    EXPECT_EQ(player().drawnWeapon(), nullptr);

    toMission(0);
    // A starting weapon whose tag no weapon in the list has.
    engine::Object& spare = game->createObject("Crossbow");
    spare.tag = "Crossbow";
    player().startingWeapon = spare.addComponent<kit::Weapon>();
    skipCutScene();
    EXPECT_TRUE(player().unarmed);
    for (const auto& w : player().weapons) EXPECT_FALSE(w->object().activeSelf());
}

// A gun index past the weapon list is bad save data: one logged error, not a crash.
TEST_F(MissionHooksTest, AStoredGunOutsideTheListIsALoggedError) {
    PrefsStore::setInt("currentGun", 8);
    skipCutScene();
    EXPECT_EQ(game->log().errorCount(), 1);
    EXPECT_EQ(player().drawnWeapon(), nullptr);
    EXPECT_TRUE(play().GamePlayPanel->activeSelf()) << "the rest of the mission's start ran";
}

TEST_F(MissionHooksTest, ZombieDeathsAreNotCounted) {
    skipCutScene();
    engine::Object& o = game->createObject("Zombie");
    kit::Zombie& zombie = kit::buildZombie(o);
    zombie.enterDeathState();
    EXPECT_TRUE(zombie.dead);
    EXPECT_EQ(play().Killed_Enemies, 0);
    EXPECT_EQ(PrefsStore::getInt("cash"), 0);
}

// The game counts first, then the kit's own handling runs: the body still goes.
TEST_F(MissionHooksTest, ACountedDeathStillEndsInTheKitsRemoval) {
    skipCutScene();
    const engine::Ref<engine::Object> body = firstSoldier().object();
    const float removeDelay = firstSoldier().removeDelay;
    firstSoldier().enterDeathState();
    EXPECT_EQ(play().Killed_Enemies, 1);
    EXPECT_FALSE(firstSoldier().collider) << "the kit's handling dropped the collider";
    frames(static_cast<int>((removeDelay + 0.5) * 60));
    EXPECT_FALSE(body) << "removed after the kit's delay";
}

TEST_F(MissionHooksTest, TheEmptiedHealthWidgetIgnoresDamage) {
    skipCutScene();
    auto* widget = game->findObjectOfType<kit::HealthWidget>();
    ASSERT_NE(widget, nullptr);
    player().takeDamage(100);
    EXPECT_EQ(widget->bar->fillAmount(), 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(play().healthBar->fillAmount(), 0.8f);
}

}  // namespace
}  // namespace missiontest
