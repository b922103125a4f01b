// The mission's status strip: the numbers with their words above the world, the health bar
// and the enemy counter it replaces no longer drawn over the ground, warnings as words, the
// short cues of a hit and a headshot, and the legend of the world's glyphs on its key.
#include <string>

#include "engine/widgets.hpp"
#include "kit/weapon.hpp"

#include "tests/terminal/mission_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class HudStripTest : public MissionTest {
protected:
    engine::Image* healthBar = nullptr;
    engine::Text* counter = nullptr;

    // The two widgets a game's HUD puts on the battlefield, with their roles.
    void addHud() {
        engine::Object& bar = engine.createObject("HealthBar");
        auto& barLayout = bar.addComponent<engine::Layout>();
        barLayout.x = 2, barLayout.y = 30, barLayout.width = 40, barLayout.height = 3;
        barLayout.roles = engine::Role::HealthBar | engine::Role::Bar;
        healthBar = &bar.addComponent<engine::Image>();
        healthBar->sprite = "health_bar";
        healthBar->setFillAmount(0.5f);
        engine::Object& count = engine.createObject("EnemyCounter");
        auto& countLayout = count.addComponent<engine::Layout>();
        countLayout.x = 70, countLayout.y = 40, countLayout.width = 20, countLayout.height = 4;
        countLayout.roles = engine::Role::Counter;
        countLayout.label = "Kills";
        counter = &count.addComponent<engine::Text>();
        counter->text = "3/10";
        frames(1);
    }
    std::string row(int y) { return picture().row(y); }
};

TEST_F(HudStripTest, TheNumbersHaveTheirWordsAboveTheWorld) {
    build();
    addHud();
    player().hp = 87.2f;
    frames(1);
    EXPECT_THAT(row(0), StartsWith("HP 88 "));
    EXPECT_THAT(row(0), HasSubstr("Kills 3/10"));
    const kit::Weapon* w = player().drawnWeapon();
    ASSERT_NE(w, nullptr);
    EXPECT_THAT(row(0), HasSubstr(w->object().name + " " + std::to_string(w->magazineBullets) + "/" +
                                  std::to_string(w->reserveBullets)));
    // The counter and the bar it replaces are not drawn over the world any more.
    const std::string s = picture().text();
    EXPECT_EQ(s.find("3/10"), s.rfind("3/10")) << s;
    const int bar = ui().scene().find(healthBar);
    ASSERT_GE(bar, 0);
    const view::CellRect r = ui().scene()[bar].rect;
    for (int x = r.x; x < r.right(); ++x) EXPECT_NE(picture().at(x, r.y).glyph, U'\u2591') << x;
    // The mission's time, from when its player came.
    frames(90);
    EXPECT_THAT(row(1), HasSubstr("Time 0:01"));
    // The player is under the strip, in the middle of the world.
    EXPECT_EQ(at(kPlayerX, kPlayerY), U'@');
}

TEST_F(HudStripTest, WarningsAreWordsAsWellAsColours) {
    build();
    addHud();
    EXPECT_THAT(row(1), Not(HasSubstr("LOW")));
    player().hp = 0.2f * player().maxHp;
    kit::Weapon* w = player().drawnWeapon();
    ASSERT_NE(w, nullptr);
    // Low ammo is the kit's: the last magazine, however full it still is.
    w->magazineBullets = 1;
    w->reserveBullets = w->magazineSize;
    frames(1);
    EXPECT_THAT(row(1), HasSubstr("LOW HEALTH"));
    EXPECT_THAT(row(1), Not(HasSubstr("LOW AMMO")));
    EXPECT_EQ(picture().at(0, 0).style.ink, terminal::Ink::Red);
    w->magazineBullets = w->magazineSize;
    w->reserveBullets = 0;
    frames(1);
    EXPECT_THAT(row(1), HasSubstr("LOW AMMO"));
    w->magazineBullets = 0;
    w->reserveBullets = 0;
    frames(1);
    EXPECT_THAT(row(1), HasSubstr("OUT OF AMMO"));
    EXPECT_THAT(row(1), Not(HasSubstr("LOW AMMO")));
}

TEST_F(HudStripTest, WithoutColoursTheWordsAreThere) {
    view::UiOptions plain;
    plain.colors = false;
    build({}, plain);
    addHud();
    player().hp = 0.2f * player().maxHp;
    frames(1);
    EXPECT_THAT(row(1), HasSubstr("LOW HEALTH"));
    EXPECT_EQ(picture().at(0, 0).style.ink, terminal::Ink::Default);
}

TEST_F(HudStripTest, AHitAndAHeadshotEachGiveAShortCue) {
    build();
    addHud();
    player().takeDamage(13);
    frames(1);
    EXPECT_THAT(row(1), HasSubstr("HIT -13"));
    frames(120);  // two seconds later it is gone
    EXPECT_THAT(row(1), Not(HasSubstr("HIT")));
    soldier(0).reportHeadHit();  // a bullet of the player struck its head
    frames(1);
    EXPECT_THAT(row(1), HasSubstr("HEADSHOT"));
    frames(120);
    EXPECT_THAT(row(1), Not(HasSubstr("HEADSHOT")));
}

TEST_F(HudStripTest, TheLegendKeyShowsWhatTheGlyphsAreAndHidesItAgain) {
    build();
    EXPECT_THAT(row(1), HasSubstr("m legend"));
    key(U'm');
    std::string s = picture().text();
    EXPECT_THAT(s, HasSubstr("Legend"));
    EXPECT_THAT(s, HasSubstr("soldier"));
    EXPECT_THAT(s, HasSubstr("low wall"));
    key(U'm');
    EXPECT_THAT(picture().text(), Not(HasSubstr("soldier")));
}

}  // namespace
}  // namespace terminaltest
