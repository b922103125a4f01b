// The real game's screens as the front end reads them: every screen marks its main action
// and its way back with roles, the figures and models a front end draws itself carry
// their roles and items, and no caption shows an object's or a sprite's name.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs_store.hpp"
#include "frontend/view/focus.hpp"

#include "tests/terminal/game_fixture.hpp"

namespace terminaltest {
namespace {

using engine::Role;
using view::ElementKind;
using view::KeyCode;

class SceneRolesTest : public GameTest {
protected:
    void toMainScreen() {
        launch(1, 80, 24);
        ASSERT_TRUE(waitFor("Accept")) << screen();
        ASSERT_TRUE(press("Accept"));
        ASSERT_TRUE(waitFor("Name:", 20)) << screen();
        ASSERT_TRUE(press("Name"));
        key(KeyCode::Enter);
        type(U"Tester");
        key(KeyCode::Enter);
        ASSERT_TRUE(press("Save")) << screen();
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    }

    // The captions of the widgets with `role` a player can see and use now.
    [[nodiscard]] std::vector<std::string> usable(Role role) {
        std::vector<std::string> captions;
        const view::SceneView& scene = ui().scene();
        for (int i = 0; i < scene.size(); ++i) {
            if (scene[i].roles.has(role) && view::focusable(scene, ui().hits(), i))
                captions.push_back(scene[i].caption);
        }
        return captions;
    }

    // The element showing `role` with `item` (any item when -1), or -1.
    [[nodiscard]] int shown(Role role, int item = -1) {
        const view::SceneView& scene = ui().scene();
        for (int i = 0; i < scene.size(); ++i) {
            if (scene[i].roles.has(role) && (item < 0 || scene[i].item == item)) return i;
        }
        return -1;
    }

    // A click in the middle of the first usable button captioned `caption`.
    bool clickCaption(std::string_view caption) {
        const view::SceneView& scene = ui().scene();
        for (int i = 0; i < scene.size(); ++i) {
            if (scene[i].caption != caption || !view::focusable(scene, ui().hits(), i)) continue;
            const view::CellRect r = scene[i].rect;
            display->queue(view::InputEvent::click(r.x + r.width / 2, r.y + r.height / 2));
            step();
            return true;
        }
        return false;
    }

    // No caption or detail holds a sprite's name (they have underscores) or the name of
    // an object on screen that reads like code ("PriceImg", "Shirt0").
    void expectNoInternalNames() {
        const view::SceneView& scene = ui().scene();
        std::set<std::string> codeNames;
        for (const view::Element& e : scene) {
            const std::string& name = e.object->name;
            const bool codeLike = std::any_of(name.begin() + (name.empty() ? 0 : 1), name.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            });
            if (codeLike) codeNames.insert(name);
        }
        for (const view::Element& e : scene) {
            for (const std::string* shown : {&e.caption, &e.detail}) {
                EXPECT_EQ(shown->find('_'), std::string::npos) << *shown;
                for (const std::string& name : codeNames) {
                    EXPECT_EQ(shown->find(name), std::string::npos) << '"' << *shown << "\" shows " << name;
                }
            }
        }
    }
};

// Each panel the main screen opens, with the main action its first focus should land on
// and the button Escape should press.
struct Panel {
    const char* entry;  // the main screen's button, as it reads at 80 columns
    const char* shows;
    const char* mainAction;  // "" for a panel that has none
    const char* back;
};

constexpr Panel kPanels[] = {
    {"Play", "Choose a mode", "Campaign", "Back"},
    {"Settings", "Graphics quality", "", "Back"},
    {"Quit", "Quit the game?", "", "No"},
    {"Wardrobe", "Costume studio", "", "Back"},
    {"Vehicles", "Vehicle store", "Choose", "Back"},
    {"Daily Reward", "Daily Rewards", "Claim", "Back"},
    {"Shop", "Watch a video: 2 Grenades", "", "Back"},
    {"Profile Tester", "Your name", "Save", "Back"},
};

TEST_F(SceneRolesTest, EveryScreenMarksItsMainActionAndItsWayBack) {
    ASSERT_NO_FATAL_FAILURE(toMainScreen());
    EXPECT_THAT(usable(Role::MainAction), ::testing::ElementsAre("Play"));
    EXPECT_THAT(usable(Role::Back), ::testing::IsEmpty()) << "the main screen's back is the game's own";
    expectNoInternalNames();

    for (const Panel& p : kPanels) {
        SCOPED_TRACE(p.entry);
        ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
        if (shows("\xe2\x94\x80 Pop-up \xe2\x94\x80")) {
            // The main screen's pop-up holds the focus: its OK is the way back.
            EXPECT_THAT(usable(Role::Back), ::testing::ElementsAre("OK"));
            key(KeyCode::Escape);
            ASSERT_FALSE(shows("\xe2\x94\x80 Pop-up \xe2\x94\x80")) << screen();
        }
        ASSERT_TRUE(press(p.entry)) << screen();
        ASSERT_TRUE(waitFor(p.shows, 20)) << screen();
        if (*p.mainAction) {
            EXPECT_THAT(usable(Role::MainAction), ::testing::ElementsAre(p.mainAction)) << screen();
        } else {
            EXPECT_THAT(usable(Role::MainAction), ::testing::IsEmpty()) << screen();
        }
        EXPECT_THAT(usable(Role::Back), ::testing::ElementsAre(p.back)) << screen();
        expectNoInternalNames();
        ASSERT_TRUE(press(p.back)) << screen();
    }

    // Down to the mission: the level selection, the gun store, the cut scene, the HUD.
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    ASSERT_TRUE(press("Play"));
    ASSERT_TRUE(waitFor("Choose a mode", 20)) << screen();
    ASSERT_TRUE(press("Campaign"));
    ASSERT_TRUE(waitFor("Select a level", 20)) << screen();
    EXPECT_THAT(usable(Role::Back), ::testing::ElementsAre("Back"));
    expectNoInternalNames();
    ASSERT_TRUE(press("1"));
    EXPECT_THAT(usable(Role::MainAction), ::testing::ElementsAre("Next")) << "once a level is chosen";
    ASSERT_TRUE(press("Next"));
    ASSERT_TRUE(waitFor("Gun store", 20)) << screen();
    EXPECT_THAT(usable(Role::MainAction), ::testing::ElementsAre("Start"));
    EXPECT_THAT(usable(Role::Back), ::testing::ElementsAre("Back"));
    EXPECT_GE(shown(Role::GunModel, 0), 0) << "the gun on show, by its place in the store";
    int statBars = 0;
    for (const view::Element& e : ui().scene())
        statBars += e.kind == ElementKind::Bar && e.roles.has(Role::Bar);
    EXPECT_EQ(statBars, 3);
    expectNoInternalNames();
    ASSERT_TRUE(press("Start"));
    ASSERT_TRUE(waitFor("Skip", 30)) << screen();
    EXPECT_THAT(usable(Role::MainAction), ::testing::ElementsAre("Skip"));
    EXPECT_THAT(usable(Role::Back), ::testing::ElementsAre("Skip"));
    ASSERT_TRUE(press("Skip"));
    ASSERT_TRUE(waitFor("MiniGun", 10)) << screen();
    frames(5);
    EXPECT_THAT(usable(Role::PauseToggle), ::testing::ElementsAre("Pause"));
    for (Role hud : {Role::HealthBar, Role::Minimap, Role::Stick, Role::Crosshair}) {
        EXPECT_GE(shown(hud), 0) << "a HUD part is missing its role";
    }
    expectNoInternalNames();
}

TEST_F(SceneRolesTest, FiguresAndModelsCarryWhatTheyShow) {
    ASSERT_NO_FATAL_FAILURE(toMainScreen());
    const int figure = shown(Role::Character);
    ASSERT_GE(figure, 0) << "the main screen's character";
    EXPECT_EQ(ui().scene()[figure].kind, ElementKind::Picture);
    // The profile button shows the avatar chosen, by its number.
    const int profile = shown(Role::Avatar);
    ASSERT_GE(profile, 0);
    EXPECT_EQ(ui().scene()[profile].item, 0);

    // In the studio the costume model stands behind the panel, and a preview dresses it
    // at once: the second shirt, worn over the figure.
    ASSERT_TRUE(press("Wardrobe"));
    ASSERT_TRUE(waitFor("Costume studio", 20)) << screen();
    closeAd();
    const int model = shown(Role::Character);
    ASSERT_GE(model, 0);
    const view::CellRect r = ui().scene()[model].rect;
    // Drawn as a figure, its head among the cells the panel would otherwise cover.
    EXPECT_NE(picture().row(r.y + (r.height - 7) / 2 + 1).find("(o o)"), std::string::npos) << screen();
    ASSERT_TRUE(clickCaption("Shirt 2")) << screen();
    const int shirt = shown(Role::Shirt, 1);
    ASSERT_GE(shirt, 0) << screen();
    EXPECT_GT(shirt, shown(Role::Character)) << "worn over the figure";
    ASSERT_TRUE(press("Back"));

    // The vehicle store's model, by its number.
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    ASSERT_TRUE(press("Vehicles"));
    ASSERT_TRUE(waitFor("Vehicle store", 20)) << screen();
    closeAd();
    EXPECT_GE(shown(Role::VehicleModel, 0), 0) << screen();
    ASSERT_TRUE(press("Back"));

    // A new avatar chosen in the profile shows on the main screen by its number.
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    ASSERT_TRUE(press("Profile Tester"));
    ASSERT_TRUE(waitFor("Your name", 20)) << screen();
    ASSERT_TRUE(clickCaption("Avatar 4")) << screen();
    frames(1);
    const int chosen = shown(Role::Avatar);  // the big picture comes first
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(ui().scene()[chosen].item, 3);
    ASSERT_TRUE(press("Save"));
    ASSERT_TRUE(waitFor("Free 1000 cash", 20)) << screen();
    frames(1);
    EXPECT_EQ(ui().scene()[shown(Role::Avatar)].item, 3);
}

// The game hides the main screen's character while the profile is open: the profile
// shows its own, wearing what the save says is worn, clear of every button.
TEST_F(SceneRolesTest, TheProfileShowsTheCharacterInWhatIsWorn) {
    ASSERT_NO_FATAL_FAILURE(toMainScreen());
    engine::PrefsStore::setInt("currentShirt", 4);
    engine::PrefsStore::setInt("currentCap", 0);
    ASSERT_TRUE(press("Profile Tester"));
    ASSERT_TRUE(waitFor("Your name", 20)) << screen();
    frames(20);  // the figure is dressed every half second
    const view::SceneView& scene = ui().scene();
    const int figure = shown(Role::Character);
    ASSERT_GE(figure, 0) << screen();
    EXPECT_EQ(scene[figure].kind, ElementKind::Picture);
    const view::CellRect r = scene[figure].rect;
    EXPECT_NE(screen().find("(o o)"), std::string::npos) << screen();
    EXPECT_GE(shown(Role::Shirt, 4), 0) << "the saved shirt";
    EXPECT_GE(shown(Role::Cap, 0), 0) << "the saved cap";
    EXPECT_LT(shown(Role::Shirt, 7), 0) << "a shirt not worn";
    for (int i = 0; i < scene.size(); ++i) {
        if (!view::focusable(scene, ui().hits(), i)) continue;
        const view::CellRect b = scene[i].rect;
        const bool apart =
            b.x >= r.x + r.width || r.x >= b.x + b.width || b.y >= r.y + r.height || r.y >= b.y + b.height;
        EXPECT_TRUE(apart) << "the figure covers " << scene[i].caption << "\n" << screen();
    }

    // A shirt worn from elsewhere is put on while the profile is open.
    engine::PrefsStore::setInt("currentShirt", 7);
    frames(20);
    EXPECT_GE(shown(Role::Shirt, 7), 0) << screen();
}

}  // namespace
}  // namespace terminaltest
