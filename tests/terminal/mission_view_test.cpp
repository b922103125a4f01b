// The mission view on the kit's training ground: the top-down picture (who is where,
// following the player, the walls, the crosshair's look, the map) and the mission keys
// and the mouse reaching the player character.
#include "engine/widgets.hpp"
#include "kit/grenade.hpp"
#include "kit/prefabs.hpp"
#include "kit/weapon_chooser.hpp"

#include "tests/terminal/mission_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using view::InputEvent;
using view::KeyCode;

constexpr char32_t kWall = U'\u2588';
constexpr char32_t kLowWall = U'\u2592';
constexpr char32_t kVehicle = U'\u2593';

class MissionViewTest : public MissionTest {};

// [SECTION] The picture

TEST_F(MissionViewTest, DrawsWhoIsWhereAroundThePlayerAndFollowsThem) {
    build();
    soldier(0).placeAt({6, 0, -10});
    soldier(1).placeAt({0, 0, -6});
    frames(1);
    EXPECT_EQ(near(0, 0), U'@');
    EXPECT_EQ(near(6, 0), U's');  // on patrol: lower case
    EXPECT_EQ(near(0, 4), U's') << text();
    EXPECT_EQ(near(0, 10), kWall);  // the long cover wall, 10 m north
    EXPECT_NE(near(0, 8), kWall);   // and nothing of it a row nearer
    EXPECT_EQ(near(10, 0), kWall);  // the short wall 10 m east

    // Walking 4 m east: the player stays in the middle, the world moves 4 columns west.
    player().placeAt({4, 0, -10});
    frames(1);
    EXPECT_EQ(near(0, 0), U'@');
    EXPECT_EQ(near(2, 0), U's');
    EXPECT_EQ(near(-4, 4), U's');
    EXPECT_EQ(near(6, 0), kWall);

    // A soldier that has noticed the player turns upper case; a dead one is a body.
    soldier(0).alert(player().position());
    soldier(1).enterDeathState();
    frames(1);
    EXPECT_EQ(near(2, 0), U'S');
    EXPECT_EQ(near(-4, 4), U'x');
}

TEST_F(MissionViewTest, BulletsGrenadesVehiclesAndLowWallsEachHaveTheirGlyph) {
    kit::TrainingGroundOptions options;
    options.vehicle = true;
    build(options);
    kit::buildWall(engine, nullptr, {-6, 0.5f, -10}, {1, 1, 1});  // waist high
    kit::Arena& arena = kit::Arena::of(engine);
    frames(1);
    arena.fire(kit::Side::Enemy, {8, 1.45f, -14}, {0, 0, 1}, 1, 1, 50);
    arena.fire(kit::Side::Player, {-8, 1.45f, -14}, {0, 0, 1}, 1, 1, 50);
    engine::Object& thrown = engine.instantiate(kit::buildGrenade, {4, 0, -12}, engine::kIdentityRotation);
    thrown.getComponent<kit::Grenade>()->launch({4, 0, -12});
    frames(1);
    EXPECT_EQ(near(-6, 0), kLowWall);
    EXPECT_EQ(near(-17, -2), kVehicle);  // where the yard keeps it, (-17, -12)
    EXPECT_EQ(near(8, -4), U'\u25E6');   // an enemy's bullet
    EXPECT_EQ(near(-8, -4), U'\u2022');  // the player's
    EXPECT_EQ(near(4, -2), U'\u25C6');

    // The grenade goes off: its blast covers the ground around it for a moment.
    thrown.getComponent<kit::Grenade>()->explode();
    frames(1);
    EXPECT_EQ(near(4, -2), U'*');
    EXPECT_EQ(near(6, -2), U'*');
    frames(60);
    EXPECT_NE(near(6, -2), U'*');
}

TEST_F(MissionViewTest, AsciiGlyphsWhenTheTerminalHasNoUnicode) {
    kit::TrainingGroundOptions options;
    options.vehicle = true;
    view::UiOptions ascii;
    ascii.glyphs = view::Glyphs::Ascii;
    build(options, ascii);
    soldier(0).placeAt({6, 0, -10});
    frames(1);
    EXPECT_EQ(near(0, 0), U'@');
    EXPECT_EQ(near(6, 0), U's');
    EXPECT_EQ(near(0, 10), U'#');
    EXPECT_EQ(near(-17, -2), U'%');
    for (char c : text()) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a glyph outside ASCII";
}

TEST_F(MissionViewTest, TheCrosshairIsDrawnWhereTheAimIsInTheLookTheHudGivesIt) {
    build();
    frames(10);
    // The HUD's crosshair pictures are not drawn as pictures in the middle of the view...
    EXPECT_THAT(text(), Not(HasSubstr("crosshair")));
    // ...but as a mark 6 m ahead, where the player faces: nobody there, the peaceful look.
    EXPECT_EQ(near(0, 6), U'+');

    // A soldier on the line of the aim turns it to the enemy look.
    soldier(0).placeAt({0, 0, -2});
    frames(10);
    EXPECT_EQ(near(0, 6), U'X');

    // Unarmed, the HUD hides its crosshair, and so does the view.
    player().setUnarmed();
    frames(10);
    EXPECT_NE(near(0, 6), U'+');
    EXPECT_NE(near(0, 6), U'X');
}

// The landing and the blast's edge come from the kit's own plan of the throw, and only
// while there is an aim to throw along.
TEST_F(MissionViewTest, WhileAimingTheGrenadesLandingAndBlastAreShownFromTheKitsPlan) {
    build();
    player().placeAt({5, 0, 8});
    frames(10);
    // No aim yet: nothing of a throw.
    EXPECT_THAT(text(), Not(HasSubstr("\u25CE")));

    key(KeyCode::Right);
    frames(5);
    const kit::PlayerCharacter::ThrowPlan plan = player().planThrow();
    ASSERT_TRUE(plan.safe);
    ASSERT_GT(plan.blastRadius, 1.0f);
    const view::WorldCamera& camera = mission.camera();
    const Vector3 l = plan.landing;
    auto cell = [&](float x, float z) { return at(camera.column(x), camera.row(z)); };
    EXPECT_EQ(cell(l.x, l.z), U'\u25CE') << text();
    // The edge of the blast, just inside its radius north and south of the landing.
    const float r = plan.blastRadius - 0.3f;
    EXPECT_EQ(cell(l.x, l.z + r), U':') << text();
    EXPECT_EQ(cell(l.x, l.z - r), U':') << text();
    // Well inside the blast the ground is left as it is.
    EXPECT_NE(cell(l.x, l.z + plan.blastRadius * 0.5f), U':') << text();
    EXPECT_THAT(picture().row(1), Not(HasSubstr(kit::PlayerCharacter::kTooClose)));

    // An enemy inside the ring is drawn over it.
    soldier(0).placeAt({l.x, 0, l.z});
    frames(2);
    EXPECT_EQ(std::toupper(static_cast<int>(cell(l.x, l.z))), 'S') << text();

    // Driving, there is no throw to show.
    soldier(0).placeAt({-16, 0, 16});
    player().driving = true;
    frames(2);
    EXPECT_THAT(text(), Not(HasSubstr("\u25CE")));
    player().driving = false;
}

TEST_F(MissionViewTest, FacingANearWallTheStripSaysTooCloseAndTheKeyThrowsNothing) {
    build();
    // A step south of the long cover wall, aiming into it.
    player().placeAt({0, 0, -1.5f});
    key(KeyCode::Up);
    frames(5);
    const kit::PlayerCharacter::ThrowPlan plan = player().planThrow();
    ASSERT_FALSE(plan.safe);
    EXPECT_TRUE(plan.stoppedByWall);
    EXPECT_THAT(picture().row(1), HasSubstr(kit::PlayerCharacter::kTooClose));
    // The blast's edge is drawn round where the kit would put it, short of the wall (the
    // landing itself is under the player).
    const view::WorldCamera& camera = mission.camera();
    EXPECT_EQ(at(camera.column(plan.landing.x + plan.blastRadius - 0.3f), camera.row(plan.landing.z)), U':')
        << text();
    key(U'g');
    EXPECT_FALSE(player().throwing);

    // Turned away into the open, the warning goes.
    frames(60);
    key(KeyCode::Down);
    frames(60);
    ASSERT_TRUE(player().planThrow().safe);
    EXPECT_THAT(picture().row(1), Not(HasSubstr(kit::PlayerCharacter::kTooClose)));
}

TEST_F(MissionViewTest, AsciiShowsTheLandingAsO) {
    view::UiOptions options;
    options.glyphs = view::Glyphs::Ascii;
    build({}, options);
    player().placeAt({5, 0, 8});
    key(KeyCode::Right);
    frames(5);
    const Vector3 l = player().planThrow().landing;
    EXPECT_EQ(at(mission.camera().column(l.x), mission.camera().row(l.z)), U'O') << text();
}

// The HUD's buttons each have a key; over the battlefield they would only hide it. The
// pause toggle stays, and its key still presses it.
class CountingButtons : public engine::Behaviour {
public:
    int grenades = 0, pauses = 0;
    void OnGrenade() { ++grenades; }
    void OnPause() { ++pauses; }
    static void reflect(engine::TypeBuilder<CountingButtons>& t) {
        VH_OP(t, OnGrenade);
        VH_OP(t, OnPause);
    }
};

TEST_F(MissionViewTest, TheHudsButtonsLeaveTheWorldUncovered) {
    build();
    engine::Object& canvas = engine.createObject("MainCanvas");
    auto& counts = canvas.addComponent<CountingButtons>();
    auto button = [&](const char* name, float x, float y, const char* label, const char* op) {
        engine::Object& o = engine.createObject(name, &canvas);
        auto& l = o.addComponent<engine::Layout>();
        l.x = x, l.y = y, l.width = 14, l.height = 10, l.label = label;
        auto& b = o.addComponent<engine::Button>();
        b.onClick.bind(counts, op);
        return std::make_pair(&l, &b);
    };
    engine::Button* grenadeButton = button("GrenadeButton", 140, 60, "Throw it", "OnGrenade").second;
    button("ReloadButton", 120, 75, "Load up", "OnGrenade");
    button("PauseButton", 146, 0, "||", "OnPause").first->roles = engine::Role::PauseToggle;
    frames(2);

    const view::CellRect world = terminal::MissionHud::world({0, 0, kWidth, kHeight - 1});
    const std::uint8_t* claimed = ui().claimed();
    ASSERT_NE(claimed, nullptr);
    int buttons = 0;
    for (int i = 0; i < ui().scene().size(); ++i) {
        const view::Element& e = ui().scene()[i];
        if (e.kind != view::ElementKind::Button || e.panel != -1) continue;
        if (e.roles.has(engine::Role::PauseToggle)) {
            EXPECT_FALSE(claimed[i]);
            continue;
        }
        ++buttons;
        ASSERT_TRUE(e.rect.bottom() > world.y && e.rect.y < world.bottom()) << e.caption;
        EXPECT_TRUE(claimed[i]) << e.caption;
        EXPECT_THAT(text(), Not(HasSubstr(e.caption))) << e.caption;
    }
    EXPECT_EQ(buttons, 2);
    // A click where one would stand reaches the world, not the button.
    const int at = ui().scene().find(grenadeButton);
    ASSERT_GE(at, 0);
    const view::CellRect where = ui().scene()[at].rect;
    frame({InputEvent::click(where.x + 1, where.y + 1)});
    EXPECT_EQ(counts.grenades, 0);
    key(U'p');
    EXPECT_EQ(counts.pauses, 1);
}

// The phone's aim and run toggles, placed as a mission places them: each has its key, so
// neither is drawn over the battlefield, and the key flips it as a touch would.
TEST_F(MissionViewTest, TheAimAndRunTogglesHaveKeysAndLeaveTheWorldUncovered) {
    build();
    engine::Object& canvas = engine.createObject("MainCanvas");
    engine::Object& controls = engine.createObject("Controls", &canvas);
    auto toggle = [&](const char* name, float x, const char* label, engine::Role role, const char* op) {
        engine::Object& o = engine.createObject(name, &controls);
        auto& l = o.addComponent<engine::Layout>();
        l.x = x, l.y = 60, l.width = 18, l.height = 12, l.label = label, l.roles = role;
        auto& t = o.addComponent<engine::Toggle>();
        t.onValueChanged.bindValue(player(), op);
        return &t;
    };
    engine::Toggle* aim = toggle("AimToggle", 19, "Aim", engine::Role::AimToggle, "setAiming");
    engine::Toggle* run = toggle("RunToggle", 38, "Run", engine::Role::RunToggle, "setRunning");
    frames(2);

    const view::CellRect world = terminal::MissionHud::world({0, 0, kWidth, kHeight - 1});
    int toggles = 0;
    for (int i = 0; i < ui().scene().size(); ++i) {
        const view::Element& e = ui().scene()[i];
        if (e.kind != view::ElementKind::Toggle) continue;
        ++toggles;
        ASSERT_TRUE(e.rect.bottom() > world.y && e.rect.y < world.bottom()) << e.caption;
        EXPECT_TRUE(ui().claimed()[i]) << e.caption;
    }
    EXPECT_EQ(toggles, 2);
    EXPECT_THAT(text(), Not(HasSubstr("Aim"))) << text();
    EXPECT_THAT(text(), Not(HasSubstr("Run"))) << text();
    EXPECT_THAT(ui().statusText(), HasSubstr("z aim  c run"));
    // At 80 columns the line has no room for them; the way to the help is kept whole.
    ui().resize(80, 24);
    EXPECT_THAT(ui().statusText(), Not(HasSubstr("aim")));
    EXPECT_THAT(ui().statusText(), HasSubstr("? help"));
    ui().resize(kWidth, kHeight);
    EXPECT_THAT(ui().statusText(), HasSubstr("z aim  c run"));

    key(U'z');
    EXPECT_TRUE(aim->isOn());
    EXPECT_TRUE(player().aiming);
    EXPECT_FALSE(run->isOn());
    key(U'c');
    EXPECT_TRUE(run->isOn());
    EXPECT_TRUE(player().running);
    key(U'z');
    EXPECT_FALSE(aim->isOn());
    EXPECT_FALSE(player().aiming);
    EXPECT_TRUE(player().running);

    // Over the help (the mission's time stopped) the keys flip nothing.
    key(U'?');
    EXPECT_THAT(text(), HasSubstr("aim without firing / run")) << text();
    key(U'c');
    EXPECT_TRUE(run->isOn());
}

TEST_F(MissionViewTest, TheMinimapPictureShowsTheWholeYard) {
    build();
    engine::Object& map = engine.createObject("MiniMap");
    auto& layout = map.addComponent<engine::Layout>();
    layout.x = 2, layout.y = 12, layout.width = 26, layout.height = 26;
    layout.roles = engine::Role::Minimap;
    map.addComponent<engine::Image>().sprite = "minimap";
    // A picture only named like a map is not one: names say nothing to the view.
    engine::Object& poster = engine.createObject("MapPoster");
    auto& posterLayout = poster.addComponent<engine::Layout>();
    posterLayout.x = 120, posterLayout.y = 60, posterLayout.width = 20, posterLayout.height = 20;
    poster.addComponent<engine::Image>().sprite = "map_poster";
    soldier(0).placeAt({15, 0, 15});
    frames(1);
    const std::string all = text();
    EXPECT_THAT(all, HasSubstr("Map"));
    EXPECT_THAT(all, Not(HasSubstr("minimap")));
    // The map's rectangle: 26 x 26 units of the 160 x 90 grid from (2, 12).
    const view::CellRect r{1, 4, 16, 8};
    int players = 0, soldiers = 0, walls = 0;
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            players += at(x, y) == U'@';
            soldiers += at(x, y) == U's';
            walls += at(x, y) == kWall;
        }
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(soldiers, 2);
    EXPECT_GT(walls, 20);                     // the fence all round
    EXPECT_EQ(at(kPlayerX, kPlayerY), U'@');  // and the world view is still there
    const int posterElement = ui().scene().find(poster.getComponent<engine::Image>());
    ASSERT_GE(posterElement, 0);
    const view::CellRect p = ui().scene()[posterElement].rect;
    for (int y = p.y; y < p.bottom(); ++y) {
        for (int x = p.x; x < p.right(); ++x) EXPECT_EQ(at(x, y), U' ') << "no map in the poster";
    }
}

// A phone's on-screen stick means nothing at a keyboard: where it would be, the view
// names the keys that walk, as the player bound them.
TEST_F(MissionViewTest, TheStickPictureGivesWayToTheMoveKeys) {
    view::UiOptions options;
    options.bindings =
        view::parseBindings("move-up = i\nmove-left = j\nmove-down = k\nmove-right = l\n", "keys.conf")
            .bindings;
    build({}, options);
    engine::Object& stick = engine.createObject("MovementInput");
    auto& layout = stick.addComponent<engine::Layout>();
    layout.x = 8, layout.y = 62, layout.width = 20, layout.height = 20;
    layout.roles = engine::Role::Stick;
    stick.addComponent<engine::Image>().sprite = "joystick";
    frames(1);
    EXPECT_THAT(text(), Not(HasSubstr("joystick")));
    // The stick's rectangle: 20 x 20 units from (8, 62), columns 5 to 17, rows 19 to 25.
    const terminal::CellBuffer& f = picture();
    EXPECT_THAT(f.row(21), HasSubstr(" i/j/k/l "));
    EXPECT_THAT(f.row(22), HasSubstr(" move "));
    for (int y = 19; y < 26; ++y) {
        for (int x = 5; x < 18; ++x) EXPECT_NE(f.at(x, y).glyph, U'\u2591') << "shade at " << x << "," << y;
    }
}

// A bar of the HUD drawn over the world is set apart from a wall beside it.
TEST_F(MissionViewTest, AHudBarKeepsABlankCellAtEitherEndOverTheWorld) {
    build();
    engine::Object& holder = engine.createObject("Bar");
    auto& layout = holder.addComponent<engine::Layout>();
    // Over the long cover wall 10 m north (row 10), columns 40 to 49: the wall goes on
    // beyond both ends.
    layout.x = 64, layout.y = 10 * 90.0f / 28, layout.width = 16, layout.height = 90.0f / 28;
    auto& bar = holder.addComponent<engine::Image>();
    bar.sprite = "health_bar";
    bar.setFillAmount(0.5f);
    frames(1);
    const int i = ui().scene().find(&bar);
    ASSERT_GE(i, 0);
    const view::CellRect r = ui().scene()[i].rect;
    ASSERT_EQ(at(r.x + 1, r.y), kWall);
    EXPECT_EQ(at(r.x - 1, r.y), U' ');
    EXPECT_EQ(at(r.right(), r.y), U' ');
    EXPECT_EQ(at(r.x - 2, r.y), kWall);  // the wall goes on beyond the margin
    EXPECT_EQ(at(r.right() + 1, r.y), kWall);
}

// [SECTION] The controls

TEST_F(MissionViewTest, MoveKeysWalkThePlayerNorthUpAndLetGoWhenReleased) {
    build();
    const Vector3 start = player().position();
    key(U'd');
    frames(20);
    EXPECT_GT(player().position().x, start.x + 0.5f);
    EXPECT_NEAR(player().position().z, start.z, 0.01f);

    const Vector3 east = player().position();
    key(U'w');
    frames(20);
    EXPECT_GT(player().position().z, east.z + 0.5f);

    // No key for a while: the hold runs out and the player stops.
    frames(40);
    const Vector3 stopped = player().position();
    frames(10);
    EXPECT_EQ(player().position(), stopped);
}

TEST_F(MissionViewTest, AnAimKeyCatchesTheEnemyThatWayInSightAndFollowsIt) {
    build();
    soldier(0).placeAt({8, 0, -10});  // east
    soldier(1).placeAt({0, 0, -18});  // south
    frames(1);
    key(KeyCode::Right);
    EXPECT_EQ(mission.target(), &soldier(0));
    frames(10);
    EXPECT_TRUE(kit::CrosshairWidget::isHostile(player().aimTarget.get()))
        << "the kit's own aim ray finds it";
    EXPECT_TRUE(picture().at(kPlayerX + 8, kPlayerY).style.attrs & terminal::attr::kReverse);

    // It walks; the aim stays on it.
    soldier(0).placeAt({6, 0, -4});
    frames(10);
    EXPECT_EQ(mission.target(), &soldier(0));
    EXPECT_TRUE(kit::CrosshairWidget::isHostile(player().aimTarget.get()));

    // Another way (once the first key's hold is over: both held aim between them), another
    // enemy; none that way: the aim points there and holds no one.
    frames(30);
    key(KeyCode::Down);
    EXPECT_EQ(mission.target(), &soldier(1));
    frames(40);
    key(KeyCode::Left);
    EXPECT_EQ(mission.target(), nullptr);

    // A dead target lets go.
    frames(40);
    key(KeyCode::Down);
    ASSERT_EQ(mission.target(), &soldier(1));
    soldier(1).enterDeathState();
    frames(1);
    EXPECT_EQ(mission.target(), nullptr);
}

TEST_F(MissionViewTest, TheAimCatchesNoOneBehindAWall) {
    build();
    soldier(0).placeAt({0, 0, 4});  // north, behind the long cover wall
    frames(1);
    key(KeyCode::Up);
    EXPECT_EQ(mission.target(), nullptr);
}

TEST_F(MissionViewTest, FireReloadWeaponsGrenadeHealthKitAndVehicleKeysReachThePlayer) {
    kit::TrainingGroundOptions options;
    options.vehicle = true;
    build(options);
    kit::Weapon& gun = *player().drawnWeapon();
    const int full = gun.magazineBullets;
    key(U' ');
    frames(10);
    EXPECT_LT(gun.magazineBullets, full);
    EXPECT_FALSE(kit::Arena::of(engine).bullets().empty());
    frames(60);  // the trigger is let go

    key(U'r');
    EXPECT_TRUE(player().reloading);
    frames(60 * 4);
    EXPECT_FALSE(player().reloading);

    key(U'3');
    EXPECT_EQ(player().currentWeapon, 2);
    EXPECT_TRUE(player().swapping);
    frames(60);

    // With the chooser open, a number is a pick on it, which also closes it.
    kit::WeaponChooser& chooser = *ground.hud.chooser;
    chooser.open();
    frames(1);
    key(U'2');
    EXPECT_EQ(player().currentWeapon, 1);
    EXPECT_FALSE(chooser.isOpen());
    frames(60);

    key(U'g');
    EXPECT_TRUE(player().throwing);
    frames(60 * 4);

    // The health-kit key is the player character's kit control, which the game wires to
    // its kit button.
    int kitsUsed = 0;
    player().healthKitHook = [&](kit::PlayerCharacter&) { ++kitsUsed; };
    key(U'h');
    EXPECT_EQ(kitsUsed, 1);

    player().placeAt(ground.vehicle->position() + Vector3{2, 0, 0});
    frames(1);
    key(U'e');
    EXPECT_TRUE(player().driving);
    key(U'e');
    EXPECT_FALSE(player().driving);
}

TEST_F(MissionViewTest, AFaultInAHookIsALoggedErrorAndTheGameGoesOn) {
    build();
    player().grenadeRequestHook = [](kit::PlayerCharacter&) {
        throw engine::EngineError("no grenades here");
    };
    key(U'g');
    EXPECT_EQ(engine.log().errorCount(), 1);
    key(U'd');
    frames(10);
    EXPECT_GT(player().position().x, 0.1f);
}

TEST_F(MissionViewTest, TheMouseAimsAtTheGroundOrTheEnemyUnderItAndAClickFires) {
    build();
    soldier(0).placeAt({10, 0, -18});
    frames(1);
    // Over the open ground to the west: the aim goes there and catches nobody.
    frame({InputEvent::pointer(view::MouseKind::Move, kPlayerX - 8, kPlayerY)});
    frames(10);
    EXPECT_EQ(mission.target(), nullptr);
    EXPECT_LT(player().facing().x, -0.9f);

    // Next to the soldier (within a cell): it is the target.
    frame({InputEvent::pointer(view::MouseKind::Move, kPlayerX + 10, kPlayerY + 3)});
    EXPECT_EQ(mission.target(), &soldier(0));

    kit::Weapon& gun = *player().drawnWeapon();
    const int full = gun.magazineBullets;
    frame({InputEvent::click(kPlayerX + 10, kPlayerY + 4)});
    frames(3);
    EXPECT_LT(gun.magazineBullets, full);
}

TEST_F(MissionViewTest, HelpAndATooSmallTerminalStopTheMissionsTimeAndLetGo) {
    build();
    key(U'd');
    frames(5);
    EXPECT_TRUE(player().moving);
    key(U'?');
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    frames(5);
    const Vector3 held = player().position();
    frames(30);
    EXPECT_EQ(player().position(), held);
    key(KeyCode::Escape);  // closes the help
    frames(1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    frames(10);
    EXPECT_FALSE(player().moving) << "the walk from before the help is not taken up again";

    frame({InputEvent::resize(70, 20)});
    frames(1);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    frame({InputEvent::resize(kWidth, kHeight)});
    frames(1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

// [SECTION] The mission's own buttons

// A pause the way a mission builds one: a Pause button on the HUD; the pause slows time
// almost to a stop and opens a panel with a Resume button.
class PauseButtons : public engine::Behaviour {
public:
    engine::Ref<engine::Object> hud, panel;
    int pauses = 0, resumes = 0;
    void OnPause() {
        ++pauses;
        hud->setActive(false);
        panel->setActive(true);
        engine().time().timeScale = 0.00001f;
    }
    void OnResume() {
        ++resumes;
        panel->setActive(false);
        hud->setActive(true);
        engine().time().timeScale = 1;
    }
    static void reflect(engine::TypeBuilder<PauseButtons>& t) {
        VH_OP(t, OnPause);
        VH_OP(t, OnResume);
    }
};

TEST_F(MissionViewTest, PPressesThePauseToggleAndTheArrowsServeThePausePanel) {
    build();
    engine::Object& canvas = engine.createObject("MainCanvas");
    auto& pause = canvas.addComponent<PauseButtons>();
    auto place = [&](engine::Object& o, float x, float y, float w, float h, const char* label) {
        auto& l = o.addComponent<engine::Layout>();
        l.x = x, l.y = y, l.width = w, l.height = h, l.label = label;
        return &l;
    };
    engine::Object& hud = engine.createObject("Hud", &canvas);
    // Labelled "Pause" but no pause toggle: the key does not press it.
    engine::Object& decoy = engine.createObject("PauseLikeButton", &hud);
    place(decoy, 2, 2, 12, 9, "Pause");
    decoy.addComponent<engine::Button>().onClick.bind(pause, "OnResume");
    // The toggle, whatever its caption says.
    engine::Object& pauseButton = engine.createObject("PauseButton", &hud);
    place(pauseButton, 146, 2, 12, 9, "||")->roles = engine::Role::PauseToggle;
    pauseButton.addComponent<engine::Button>().onClick.bind(pause, "OnPause");
    engine::Object& panel = engine.createObject("PausePanel", &canvas);
    place(panel, 45, 16, 70, 58, "Paused");
    panel.addComponent<engine::Image>().sprite = "panel";
    for (const char* label : {"Resume", "Home"}) {
        engine::Object& b = engine.createObject(std::string(label) + "Button", &panel);
        engine::Layout* l = place(b, 10, label[0] == 'R' ? 15.0f : 40.0f, 50, 10, label);
        if (label[0] == 'R') l->roles = engine::Role::PauseToggle | engine::Role::MainAction;
        b.addComponent<engine::Button>().onClick.bind(pause, label[0] == 'R' ? "OnResume" : "OnPause");
    }
    panel.setActive(false);
    pause.hud = hud;
    pause.panel = panel;
    frames(1);

    key(U'p');
    EXPECT_EQ(pause.pauses, 1);
    EXPECT_EQ(pause.resumes, 0);
    EXPECT_FALSE(mission.takesControls(engine));
    // The arrows move the focus on the panel now, instead of aiming.
    key(KeyCode::Down);
    EXPECT_EQ(ui().scene()[ui().focused()].caption, "Home");
    key(KeyCode::Up);
    EXPECT_EQ(ui().scene()[ui().focused()].caption, "Resume");
    key(U'p');
    EXPECT_EQ(pause.resumes, 1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    key(U'd');
    frames(10);
    EXPECT_GT(player().position().x, 0.1f) << "the keys walk again";

    // A panel over a mission whose time runs on (the results of a won mission): its
    // buttons have the arrows all the same.
    frames(60);
    panel.setActive(true);
    frames(1);
    ASSERT_TRUE(mission.takesControls(engine));
    key(KeyCode::Down);
    EXPECT_EQ(ui().scene()[ui().focused()].caption, "Home");
    EXPECT_EQ(mission.target(), nullptr);
}

}  // namespace
}  // namespace terminaltest
