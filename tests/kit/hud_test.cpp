// The crosshair's rules, the hub's showing and hiding of the HUD widgets, the health
// widget's hook and the headshot indicator.
#include <functional>
#include <string>

#include "kit/event_hub.hpp"

#include "kit_fixture.hpp"

namespace kittest {
namespace {

using Look = kit::CrosshairWidget::Look;

// Stages a player at the origin, a soldier 10 m ahead on +Z and a wall off to one side, spanning x
// from -6.5 to -5.5, so nothing stands between the two characters. SetUp builds the scene and its
// HUD and runs one frame; tests then change the player or the hub and read the widgets.
class HudTest : public KitTest {
public:
    // Public: the table of cases below reaches them through a reference to the test.
    kit::PlayerCharacter* me = nullptr;
    kit::EnemySoldier* enemy = nullptr;
    kit::Wall* cover = nullptr;
    kit::Hud hud;

protected:
    void SetUp() override {
        KitTest::SetUp();
        // Has to follow KitTest::SetUp, which turns autonomy on; left on, the characters would act
        // on their own and disturb the states set by hand.
        kit::Arena::setAutonomous(false);
        start([this](engine::Engine& e) {
            me = &player(e, {0, 0, 0});
            enemy = &soldier(e, {0, 0, 10});
            cover = &wall(e, {-6, 1.5f, 0}, {1, 3, 4});
            hud = kit::buildHud(e, e.createObject("PlayerCanvas"));
        });
        // Gives the hub its first frame, which shows the widgets, so that it can't undo a hide
        // made later by a test.
        frames(1);
    }

public:
    kit::CrosshairWidget& crosshair() { return *hud.crosshair; }
};

TEST_F(HudTest, TheCrosshairFollowsWhatIsUnderTheAimAndThePlayersState) {
    struct Case {
        const char* what;
        std::function<void(HudTest&)> set;
        Look look;
    };
    const Case cases[] = {
        {"the ray finds the soldier ahead", [](HudTest&) {}, Look::Enemy},
        {"aiming at nothing", [](HudTest& t) { t.me->pinAim(nullptr); }, Look::Peaceful},
        {"a wall", [](HudTest& t) { t.me->pinAim(&t.cover->object()); }, Look::Peaceful},
        {"an enemy's arm", [](HudTest& t) { t.me->pinAim(t.enemy->object().findChild("Arm")); }, Look::Enemy},
        {"a rifle in its hand", [](HudTest& t) { t.me->pinAim(t.enemy->object().find("Arm/Rifle")); },
         Look::Enemy},
        {"running, shown while running",
         [](HudTest& t) {
             t.me->pinAim(&t.enemy->object());
             t.me->running = true;
         },
         Look::Enemy},
        {"running, hidden while running",
         [](HudTest& t) {
             t.me->running = true;
             t.crosshair().showWhileRunning = false;
         },
         Look::Hidden},
        {"unarmed", [](HudTest& t) { t.me->setUnarmed(); }, Look::Hidden},
        {"throwing", [](HudTest& t) { t.me->throwing = true; }, Look::Hidden},
        {"driving", [](HudTest& t) { t.me->driving = true; }, Look::Hidden},
        {"scoped", [](HudTest& t) { t.me->scoped = true; }, Look::Hidden},
        {"aiming the Sniper",
         [](HudTest& t) {
             // Index 1 is the Sniper and index 0, restored before each case, the MiniGun, so the
             // last two cases differ in the weapon alone.
             t.me->setCurrentWeapon(1);
             t.me->aiming = true;
         },
         Look::Hidden},
        {"aiming the MiniGun", [](HudTest& t) { t.me->aiming = true; }, Look::Enemy},
    };
    for (const Case& c : cases) {
        // Undoes what earlier cases left: a pinned aim, state flags, an empty hand
        // (setCurrentWeapon rearms after setUnarmed) and showWhileRunning. Without it the final
        // case would still be scoped and come out Hidden.
        me->releaseAim();
        me->running = me->throwing = me->driving = me->scoped = me->aiming = false;
        me->setCurrentWeapon(0);
        me->aimAt(enemy->chest());
        crosshair().showWhileRunning = true;
        frames(1);
        c.set(*this);
        frames(10);
        EXPECT_EQ(crosshair().look(), c.look) << c.what;
    }
}

TEST_F(HudTest, ADeadPlayersCrosshairKeepsItsLookWhileTheHubHidesTheWidgets) {
    me->pinAim(&enemy->object());
    frames(1);
    ASSERT_EQ(crosshair().look(), Look::Enemy);
    me->die();
    EXPECT_EQ(crosshair().look(), Look::Hidden);
    EXPECT_FALSE(hud.health->shown);
    // On a living player this turns the look Peaceful; the enemy image staying on shows that the
    // look is no longer worked out after death.
    me->pinAim(nullptr);
    seconds(1);
    EXPECT_TRUE(crosshair().enemy->object().activeSelf()) << "the images keep their last state";
    EXPECT_FALSE(crosshair().content->activeSelf()) << "faded out";
    EXPECT_FALSE(hud.health->content->activeSelf());
}

TEST_F(HudTest, TheKitsPauseHidesTheWidgetsAndATimeScaleChangeDoesNot) {
    kit::EventHub& hub = kit::EventHub::of(engine);
    // Nearly stopped but not paused: hiding depends on the hub's pause, not on how slowly time
    // runs.
    engine.time().timeScale = 0.00001f;
    seconds(1);
    EXPECT_TRUE(crosshair().shown);
    EXPECT_TRUE(hud.health->content->activeSelf());
    // Back to 1 before the pause, so the 1 expected after resumeGame holds whether the hub
    // restores the old scale or sets a fixed one.
    engine.time().timeScale = 1;

    hub.pauseGame();
    EXPECT_EQ(engine.time().timeScale, 0);
    EXPECT_FALSE(crosshair().shown);
    EXPECT_FALSE(hud.health->shown);
    // The time scale is 0 here, yet alpha still has to move, so the fade must run on unscaled
    // time.
    seconds(crosshair().fadeSeconds * 0.5);
    EXPECT_TRUE(crosshair().content->activeSelf()) << "still fading";
    EXPECT_GT(crosshair().alpha, 0);
    EXPECT_LT(crosshair().alpha, 1);
    seconds(crosshair().fadeSeconds);
    EXPECT_FALSE(crosshair().content->activeSelf());

    hub.resumeGame();
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_TRUE(crosshair().shown);
    EXPECT_TRUE(crosshair().content->activeSelf());
    seconds(1);
    EXPECT_EQ(crosshair().alpha, 1);
    EXPECT_EQ(crosshair().peaceful->color.a + crosshair().enemy->color.a, 2);
}

TEST_F(HudTest, TheSceneLoadedEventShowsWidgetsHiddenBeforeIt) {
    // A fresh scene: the widget is hidden at creation, before the hub's first frame.
    engine.addScene("Second", 1, [this](engine::Engine& e) {
        player(e, {0, 0, 0});
        // From here hud points at the new scene's widgets; me, enemy and cover still refer to the
        // scene from SetUp and are not used in this test.
        hud = kit::buildHud(e, e.createObject("PlayerCanvas"));
        hud.crosshair->hide();
    });
    engine.loadScene("Second");
    frames(1);
    EXPECT_TRUE(hud.crosshair->shown);
}

TEST_F(HudTest, TheHealthBarFollowsDamageUnlessTheHookReplacesIt) {
    me->takeDamage(125);
    EXPECT_FLOAT_EQ(hud.health->bar->fillAmount(), 375.0f / 500.0f);
    me->hp = 500;  // a direct write, as a health kit does: no event
    EXPECT_FLOAT_EQ(hud.health->bar->fillAmount(), 375.0f / 500.0f);

    std::vector<float> seen;
    hud.health->hpChangedHook = [&](kit::HealthWidget&, float hp) { seen.push_back(hp); };
    // Leaves 400 hp, which would fill the bar to 0.8; it stays at 0.75 because the hook took over
    // the update. The hook gets the new hp, not the damage.
    me->takeDamage(100);
    EXPECT_FLOAT_EQ(hud.health->bar->fillAmount(), 375.0f / 500.0f);
    EXPECT_THAT(seen, ::testing::ElementsAre(400.0f));
}

TEST_F(HudTest, TheHeadshotIndicatorFlashesForEachReport) {
    kit::HeadshotIndicator& indicator = *hud.headshot;
    EXPECT_FALSE(indicator.content->activeSelf());
    enemy->reportHeadHit();
    enemy->reportHeadHit();
    EXPECT_EQ(indicator.reports, 2);
    EXPECT_TRUE(indicator.content->activeSelf());
    seconds(indicator.showSeconds + 0.1);
    EXPECT_FALSE(indicator.content->activeSelf());
}

}  // namespace
}  // namespace kittest
