// Weapon start-up and swaps, the weapon chooser and automatic fire, with and without the
// game's hooks.
#include <string>
#include <vector>

#include "kit/auto_fire.hpp"
#include "kit/gun_table.hpp"
#include "kit/weapon_chooser.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

using ::testing::ElementsAre;

// Starts a kit player and its HUD in the engine, then drives weapon start-up, swaps, the chooser
// and automatic fire, checking both the kit's own steps and the hooks that replace them. Each test
// calls begin() first, because it creates the player and HUD that the later steps use. Hooks that
// must act at start-up go in before begin(); the others are set on the running objects afterwards.
// Results are read from the player's current slot, its flags and which weapon objects are active.
class WeaponsTest : public KitTest {
protected:
    // Null until begin() has run build(), so no test may touch it earlier.
    kit::PlayerCharacter* me = nullptr;
    kit::Hud hud;
    // Left empty, the kit's own start-up runs. A test that wants its own must assign this before
    // begin(), since build() copies it to the player just once.
    std::function<void(kit::PlayerCharacter&)> startup;

    void build(engine::Engine& e) {
        auto& o = e.createObject("Player");
        me = &kit::buildPlayer(o);
        if (startup) me->weaponStartupHook = startup;
        hud = kit::buildHud(e, e.createObject("Canvas"));
    }
    void SetUp() override {
        KitTest::SetUp();
        // Comes after the base SetUp. The automatic fire test turns this back on for itself.
        kit::Arena::setAutonomous(false);
    }
    // One frame follows the build, so the expectations that come next see a player that has
    // already started.
    void begin() {
        start([this](engine::Engine& e) { build(e); });
        frames(1);
    }
    // One entry per weapon slot, in slot order, so a test can compare the whole set at once and
    // notice a second weapon left active.
    std::vector<bool> weaponsActive() const {
        std::vector<bool> on;
        for (const auto& w : me->weapons) on.push_back(w->object().activeSelf());
        return on;
    }
};

TEST_F(WeaponsTest, TheKitDrawsItsStartingWeaponAndNothingWithoutOne) {
    begin();
    EXPECT_EQ(me->currentWeapon, 0);
    EXPECT_FALSE(me->unarmed);
    EXPECT_THAT(weaponsActive(), ElementsAre(true, false, false, false, false, false, false, false));
    ASSERT_EQ(me->weapons.size(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(me->weapons[i]->tag(), kit::kGuns[static_cast<std::size_t>(i)].tag);

    auto& bare = engine.createObject("Bare");
    // The object is inactive while the player is built, which leaves time to clear the starting
    // weapon before start-up looks at it. Activating it afterwards is enough; no frame is needed
    // before the checks.
    bare.setActive(false);
    auto& other = kit::buildPlayer(bare);
    other.startingWeapon = nullptr;
    bare.setActive(true);
    EXPECT_TRUE(other.unarmed);
    EXPECT_EQ(other.drawnWeapon(), nullptr);
}

TEST_F(WeaponsTest, TheStartupHookRunsOnceAtCreationInsteadOfTheKits) {
    int calls = 0;
    // Does start-up by hand: weapons off, look up the starting weapon's tag, then choose a slot.
    // Slot 3 differs from the kit's slot 0, so ending on 3 shows that the kit's start-up did not
    // run as well.
    startup = [&](kit::PlayerCharacter& p) {
        ++calls;
        p.deactivateWeapons();
        const int tagged = p.weaponWithTag(p.startingWeapon->tag());
        if (tagged >= 0) p.setCurrentWeapon(3);
    };
    begin();
    // Gives a hook that is called again on later frames the chance to raise the count above 1.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(me->currentWeapon, 3);
    EXPECT_THAT(weaponsActive(), ElementsAre(false, false, false, true, false, false, false, false));
}

TEST_F(WeaponsTest, TheKitRefusesSwapsWhileBusyAndSwapsOtherwise) {
    begin();
    // Holds a pointer to the flag member, so one loop can set a different busy flag on the same
    // player each time.
    struct Case {
        const char* what;
        bool kit::PlayerCharacter::*flag;
    };
    const Case cases[] = {
        {"swapping", &kit::PlayerCharacter::swapping},
        {"reloading", &kit::PlayerCharacter::reloading},
        {"throwing", &kit::PlayerCharacter::throwing},
        {"driving", &kit::PlayerCharacter::driving},
    };
    for (const Case& c : cases) {
        me->*c.flag = true;
        me->swapWeapon(2);
        EXPECT_EQ(me->currentWeapon, 0) << c.what;
        // Cleared again so that the next case is refused by its own flag and not by this one.
        me->*c.flag = false;
    }
    // The player has eight slots, 0 to 7, so 42 is out of range and must leave the current weapon
    // alone.
    me->swapWeapon(42);
    EXPECT_EQ(me->currentWeapon, 0) << "no such weapon";

    // The slot number changes at once, while the swapping flag stays up for swapSeconds. During
    // that time firing and a further swap to slot 5 are both refused.
    me->swapWeapon(2);
    EXPECT_EQ(me->currentWeapon, 2);
    EXPECT_TRUE(me->swapping);
    EXPECT_FALSE(me->canFire());
    me->swapWeapon(5);
    EXPECT_EQ(me->currentWeapon, 2) << "a swap is under way";
    // The extra 0.05 s carries the clock past the end of the swap instead of stopping right on it.
    seconds(me->swapSeconds + 0.05);
    EXPECT_FALSE(me->swapping);
    EXPECT_TRUE(me->canFire());
    EXPECT_THAT(weaponsActive(), ElementsAre(false, false, true, false, false, false, false, false));

    // Kept for last, as the player is not revived and later swaps would be refused for this reason
    // too.
    me->alive = false;
    me->swapWeapon(4);
    EXPECT_EQ(me->currentWeapon, 2) << "dead";
}

TEST_F(WeaponsTest, APickInTheChooserGoesThroughTheSwapHookWhichMayRefuse) {
    begin();
    std::vector<int> asked;
    // The hook has the final word: it records the request and calls swapTo() for even slots only.
    // Button 3 gives 3 % 2 = 1 and nothing changes; button 4 gives 0 and the swap happens.
    me->weaponSwapHook = [&](kit::PlayerCharacter& p, int i) {
        asked.push_back(i);
        if (i % 2 == 0) p.swapTo(i);
    };
    hud.chooser->open();
    ASSERT_TRUE(hud.chooser->isOpen());
    ASSERT_TRUE(hud.chooser->buttons[3]->object().getComponent<engine::Button>()->click());
    EXPECT_EQ(me->currentWeapon, 0) << "refused";
    EXPECT_FALSE(hud.chooser->isOpen()) << "a pick closes the chooser";
    // The refused pick closed the chooser too, so it has to be opened again before the next click.
    hud.chooser->open();
    hud.chooser->buttons[4]->object().getComponent<engine::Button>()->click();
    EXPECT_EQ(me->currentWeapon, 4);
    EXPECT_THAT(asked, ElementsAre(3, 4));
}

TEST_F(WeaponsTest, TheChooserShowsBulletsAndIconsOfEachWeapon) {
    begin();
    // Set before opening, because the bullet texts are filled in when the chooser opens.
    me->weapons[2]->magazineBullets = 7;
    auto& chooser = *hud.chooser;
    EXPECT_FALSE(kit::WeaponChooser::current);
    chooser.open();
    EXPECT_EQ(kit::WeaponChooser::current.get(), &chooser);
    EXPECT_EQ(chooser.selectedGun, 0);
    EXPECT_EQ(chooser.selectedButtonId, -1);
    for (int i = 0; i < 8; ++i) {
        const kit::WeaponButton& b = *chooser.buttons[i];
        const kit::GunSpec& gun = kit::kGuns[static_cast<std::size_t>(i)];
        // The text is the sum of magazine and reserve. Slot 2 has its magazine set to 7, so it
        // must show 7 plus its reserve, which proves the live count is used and not the table's
        // size.
        const int bullets = (i == 2 ? 7 : gun.magazineSize) + gun.reserveBullets;
        EXPECT_EQ(b.infoText->text, std::to_string(bullets)) << i;
        EXPECT_EQ(b.weaponImage->sprite, gun.icon) << i;
        EXPECT_TRUE(b.weaponImage->object().activeSelf());
        EXPECT_FALSE(b.disabledWeaponImage->object().activeSelf());
        EXPECT_EQ(b.buttonId, i);
    }
    // A slot without a weapon shows nothing and picks nothing.
    me->weapons.resize(6);
    // Opening again without closing refreshes the buttons, and slots 6 and 7 now lie past the end
    // of the six weapons.
    chooser.open();
    EXPECT_EQ(chooser.buttons[6]->infoText->text, "");
    EXPECT_EQ(chooser.buttons[7]->buttonId, -1);
    EXPECT_EQ(chooser.buttons[7]->weaponImage->sprite, "");
    // The empty slot's button id is -1, and picking it must leave slot 0 in hand.
    chooser.pick(chooser.buttons[7]->buttonId);
    EXPECT_EQ(me->currentWeapon, 0);
}

TEST_F(WeaponsTest, TheChooserHooksRunInPlaceOfTheKitsSteps) {
    begin();
    std::vector<std::string> calls;
    auto& chooser = *hud.chooser;
    chooser.setUpHook = [&](kit::WeaponChooser& c) {
        calls.emplace_back("setUp");
        c.selectedGun = 6;
    };
    // Replaces the kit's show step, so it has to call refreshButtons() itself or the icon hook
    // below would not run.
    chooser.showHook = [&](kit::WeaponChooser& c) {
        calls.emplace_back("show");
        c.selectedButtonId = -1;
        c.refreshButtons();
    };
    chooser.setIconHook = [&](kit::WeaponChooser&, kit::WeaponButton& b, const std::string& icon, int gun) {
        // The text is set before the icon, the id after it.
        calls.push_back(std::to_string(gun) + ":" + icon + ":" + b.infoText->text + ":" +
                        std::to_string(b.buttonId));
        b.disabledWeaponImage->object().setActive(gun % 2 == 1);
    };
    // Three buttons keep the expected list short: three icon entries per opening.
    chooser.buttons.resize(3);
    chooser.open();
    chooser.close();
    chooser.open();
    // Set-up appears once for two openings. In the first the ids are still -1 when the icon hook
    // runs; in the second they hold 0, 1 and 2 from the time before.
    EXPECT_THAT(calls, ElementsAre("setUp", "show", "0:icon_minigun:2000:-1", "1:icon_sniper:35:-1",
                                   "2:icon_m4:240:-1", "show", "0:icon_minigun:2000:0", "1:icon_sniper:35:1",
                                   "2:icon_m4:240:2"));
    EXPECT_EQ(chooser.selectedGun, 6);
    EXPECT_TRUE(chooser.buttons[1]->disabledWeaponImage->object().activeSelf());

    calls.clear();
    // The show hook still calls refreshButtons(), but that now ends in this hook, so no icon
    // entries follow.
    chooser.refreshHook = [&](kit::WeaponChooser&) { calls.emplace_back("refresh"); };
    chooser.open();
    EXPECT_THAT(calls, ElementsAre("show", "refresh"));
}

TEST_F(WeaponsTest, TheAutomaticFireSettingComesFromTheHooks) {
    begin();
    struct Case {
        bool useSaved;
        bool saved;
        bool expected;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        auto& o = engine.createObject("AutoFire");
        // Inactive while the fields and the hook are filled in, because the setting is read on
        // activation.
        o.setActive(false);
        auto& af = o.addComponent<kit::AutoFire>();
        af.player = me;
        af.useSavedData = c.useSaved;
        int reads = 0;
        af.savedSettingHook = [&reads, saved = c.saved] {
            ++reads;
            return saved;
        };
        o.setActive(true);
        EXPECT_EQ(af.autoFire, c.expected);
        EXPECT_EQ(reads, c.useSaved ? 1 : 0);
        // Opening the settings reads the saved value a second time, unless saved data is switched
        // off, when the count stays 0.
        af.openSettings();
        EXPECT_EQ(reads, c.useSaved ? 2 : 0);
        // The object outlives this pass of the loop, while the hook refers to the local counter,
        // so the hook must be dropped here.
        af.savedSettingHook = nullptr;
    }
    auto& af = *me->getComponent<kit::AutoFire>();
    std::vector<bool> saved;
    af.saveSettingHook = [&](bool on) { saved.push_back(on); };
    af.setAutoFire(true);
    af.setAutoFire(false);
    EXPECT_THAT(saved, ElementsAre(true, false));
}

TEST_F(WeaponsTest, AutomaticFireShootsALiveEnemyUnderTheAimOnly) {
    begin();
    auto& target = soldier(engine, {0, 0, 10});
    auto& cover = wall(engine, {5, 1.5f, 5}, {1, 3, 1});
    frames(1);
    kit::Arena::setAutonomous(true);
    target.sightRange = 0;  // it stands and takes it
    auto& af = *me->getComponent<kit::AutoFire>();
    kit::Weapon& gun = *me->drawnWeapon();
    // Ammunition is the measure of shooting: an unchanged magazine means that no shot was fired.
    const int full = gun.magazineBullets;

    me->pinAim(&cover.object());
    seconds(1);
    EXPECT_EQ(gun.magazineBullets, full) << "off";
    af.autoFire = true;
    seconds(1);
    EXPECT_EQ(gun.magazineBullets, full) << "a wall";
    // The aim rests on a child object, so the enemy has to be recognised from its arm.
    me->pinAim(target.object().findChild("Arm"));
    seconds(1);
    EXPECT_LT(gun.magazineBullets, full - 5) << "an enemy's arm";
    target.enterDeathState();
    // Read after the death, so shots fired while the target lived do not count.
    const int left = gun.magazineBullets;
    seconds(1);
    EXPECT_EQ(gun.magazineBullets, left) << "a dead enemy";
}

}  // namespace
}  // namespace kittest
