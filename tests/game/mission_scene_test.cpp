// The "GamePlay" scene as built: every field of the mission controller wired, the item
// and level arrays as long as the store's values can reach, every level root sound, and
// every object, panel and button drawable by a front end that knows no game class.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/reflection.hpp"
#include "engine/widgets.hpp"
#include "game/progress/keys.hpp"
#include "scenes/level_generator.hpp"

#include "tests/game/mission_fixture.hpp"

namespace missiontest {
namespace {

using ::testing::IsEmpty;

class MissionSceneTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // The save has to be written before toMenu(), which runs the splash and the menu start
        // that depend on it. The fixture stops with the cut scene still on, so a test that needs a
        // living level calls skipCutScene() itself.
        returningPlayer();
        toMenu();
        toMission(0);
    }

    // Visits the parent before its children and builds paths such as "@Root/Child", which serve to
    // locate an object in a failure message.
    void walk(const engine::Object& o, const std::string& path,
              const std::function<void(const engine::Object&, const std::string&)>& visit) {
        visit(o, path);
        for (int i = 0; i < o.childCount(); ++i) walk(o.child(i), path + "/" + o.child(i).name, visit);
    }
    void walkScene(const std::function<void(const engine::Object&, const std::string&)>& visit) {
        for (engine::Object* root : game->roots()) walk(*root, "@" + root->name, visit);
    }
};

TEST_F(MissionSceneTest, EveryFieldOfTheControllerIsWired) {
    EXPECT_EQ(game->log().errorCount(), 0);
    const engine::TypeInfo& type = play().type();
    for (const engine::FieldInfo& f : type.fields) {
        // Reflection supplies the fields, so a reference field newly registered for the controller
        // is checked without touching this test. Statics are left out because they are not wired
        // per object.
        if (f.kind != engine::FieldKind::Ref || f.isStatic) continue;
        if (!f.isArray) {
            EXPECT_NE(f.entity(&play(), 0), nullptr) << f.name;
            continue;
        }
        const int n = f.size(&play());
        // Without this an empty array would pass, since the loop below would have no entry to look
        // at.
        EXPECT_GT(n, 0) << f.name;
        for (int i = 0; i < n; ++i) EXPECT_NE(f.entity(&play(), i), nullptr) << f.name << "[" << i << "]";
    }
    // As many entries as the store's values can reach.
    EXPECT_EQ(play().levels.size(), scenes::kCampaignLevels);
    EXPECT_EQ(play().Shirts.size(), progress::kShirts.count);
    EXPECT_EQ(play().Bottoms.size(), progress::kBottoms.count);
    EXPECT_EQ(play().Caps.size(), progress::kCaps.count);
    EXPECT_EQ(play().Shoes.size(), progress::kShoes.count);
    EXPECT_EQ(play().Glasses.size(), progress::kGlasses.count);
    EXPECT_EQ(play().Gloves.size(), progress::kGloves.count);
    // The campaign levels plus one entry for the battleground, whose root is held apart from the
    // levels array.
    EXPECT_EQ(play().Vehicle_1.size(), scenes::kCampaignLevels + 1) << "one per level";
    EXPECT_NE(play().MiniMapObj->getComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(play().Ply.get(), player().object().getComponent<kit::PlayerCharacter>());
}

TEST_F(MissionSceneTest, EveryLevelRootIsSoundAndOnlyTheChosenOneComesToLife) {
    std::vector<engine::Object*> roots;
    for (const auto& l : play().levels) roots.push_back(l.get());
    roots.push_back(play().BattleGroundLevel.get());
    for (engine::Object* root : roots) {
        EXPECT_THAT(scenes::checkLevelRoot(*root), IsEmpty());
        EXPECT_FALSE(root->activeSelf()) << root->name;
    }
    // Up to here the cut scene is on and every root must be inactive; ending it is what activates
    // the level chosen in SetUp, index 0.
    skipCutScene();
    int alive = 0;
    for (engine::Object* root : roots) alive += root->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(play().levels[0]->activeInHierarchy());
    // The level properties publish themselves in a static when created, so a second root coming to
    // life could replace the instance. Checking the parents shows that both statics belong to the
    // chosen level.
    EXPECT_EQ(level().object().parent(), play().levels[0].get());
    EXPECT_EQ(spawner().object().parent(), play().levels[0].get());
    // Every root passed the check above and so has its own start point; finding a single one shows
    // that the tag search skips those in inactive levels.
    EXPECT_EQ(game->findAllWithTag("start").size(), 1u);
    EXPECT_EQ(player().position(), game->findWithTag("start")->transform().position());
}

// The terminal front end draws any scene from names, rectangles and labels.
TEST_F(MissionSceneTest, EveryObjectIsNamedAndEveryButtonAndPanelLaidOutWithALabel) {
    int buttons = 0;
    walkScene([&](const engine::Object& o, const std::string& path) {
        EXPECT_FALSE(o.name.empty()) << path;
        // A copy made at run time must be given a proper name, as the front end shows names to the
        // player.
        EXPECT_EQ(o.name.find("Clone"), std::string::npos) << path;
        const auto* layout = o.getComponent<engine::Layout>();
        if (o.getComponent<engine::Button>()) {
            ++buttons;
            // An ASSERT inside a lambda returns from that one visit only, so the walk goes on with
            // the next object while layout is not dereferenced when null.
            ASSERT_NE(layout, nullptr) << path;
            EXPECT_FALSE(layout->label.empty()) << path;
        }
        if (const auto* image = o.getComponent<engine::Image>(); image && image->sprite == "panel") {
            ASSERT_NE(layout, nullptr) << path;
            EXPECT_FALSE(layout->label.empty()) << path;
        }
    });
    // Guards against a walk that finds few or no buttons, in which case the checks inside it would
    // pass without testing anything.
    EXPECT_GE(buttons, 20);
    for (const auto& panel :
         {play().GamePlayPanel, play().PausePanel, play().FailPanel, play().CompletePanel, play().MainCanvas,
          play().PlayerCanvas, play().SkipBtnCanvas, play().MovementInput, play().PermanentInput}) {
        EXPECT_NE(panel->getComponent<engine::Layout>(), nullptr) << panel->name;
    }
}

// Every button of the mission's own panels clicks, with the menu's clip.
TEST_F(MissionSceneTest, TheMissionButtonsPlayTheClick) {
    skipCutScene();
    // The run through the menu may have played sounds already, so the test compares against this
    // count instead of zero.
    const std::size_t before = game->audio().played().size();
    ASSERT_TRUE(play().HealthBtn->click());
    ASSERT_EQ(game->audio().played().size(), before + 1);
    EXPECT_EQ(game->audio().played().back(), "click");
    // The stored value is inverted: 1 means the sound is off. It takes effect on the next press
    // without reloading the scene, and the button still reports a successful click.
    engine::PrefsStore::setInt("sound", 1);
    ASSERT_TRUE(play().HealthBtn->click());
    EXPECT_EQ(game->audio().played().size(), before + 1) << "silent while the sound is off";
}

}  // namespace
}  // namespace missiontest
