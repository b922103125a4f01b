// The terminal's own places for what the phone's layout leaves too small: cards of stacked
// controls become one row each, a row of sibling buttons too narrow for their labels
// becomes two rows, and anything else (and every screen when the layouts are off) stays
// where the scene put it.
#include <string>
#include <vector>

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using ::testing::HasSubstr;

class ArrangeTest : public TerminalTest {
protected:
    // A panel of five cards, four to a row as on a phone: each a name, a Buy and a Watch
    // button stacked, 17 x 14 units.
    std::vector<engine::Button*> buys;
    engine::Object& shelf = panel(root, "Shelf", {80, 10, 74, 66}, "Shirts");

    void SetUp() override {
        const char* prices[] = {"5", "40", "100", "800", "1000"};
        for (int i = 0; i < 5; ++i) {
            engine::Object& card = placed(
                shelf, "Card" + std::to_string(i),
                {1 + 18.0f * static_cast<float>(i % 4), 8 + 14.5f * static_cast<float>(i / 4), 17, 14});
            button(card, "Shirt " + std::to_string(i + 1), {0, 0, 17, 5});
            engine::Button& buy = button(card, "Buy Shirt " + std::to_string(i + 1), {0, 5, 17, 4.5f});
            text(buy.object(), prices[i], {1, 0, 11, 4.5f});
            buys.push_back(&buy);
            engine::Button& watch =
                button(card, "Watch a video for Shirt " + std::to_string(i + 1), {0, 9.5f, 17, 4.5f});
            text(watch.object(), "10", {1, 0, 11, 4.5f});
        }
    }
    view::UiOptions layouts(bool on) {
        view::UiOptions options;
        options.cellLayouts = on;
        return options;
    }
};

TEST_F(ArrangeTest, CardsBecomeOneRowEachWithEveryLabelWhole) {
    show(80, 24, layouts(true));
    const std::string s = screen();
    for (const char* price : {"Buy 5", "Buy 40", "Buy 100", "Buy 800", "Buy 1000"})
        EXPECT_THAT(s, HasSubstr(price)) << s;
    EXPECT_THAT(s, HasSubstr("Watch 10"));
    // A card's three controls on one row, the cards one under the other.
    const view::SceneView& scene = ui().scene();
    for (std::size_t i = 0; i + 1 < buys.size(); ++i) {
        const view::CellRect a = scene[scene.find(buys[i])].rect, b = scene[scene.find(buys[i + 1])].rect;
        EXPECT_EQ(a.height, 1);
        EXPECT_EQ(b.y, a.y + 1);
        EXPECT_EQ(b.x, a.x);
    }
    // The focus goes down the list as it is drawn.
    for (int i = 0; i < 20 && ui().focused() != scene.find(buys[0]); ++i) press(view::KeyCode::Tab);
    ASSERT_EQ(ui().focused(), ui().scene().find(buys[0]));
    press(view::KeyCode::Down);
    EXPECT_EQ(ui().focused(), ui().scene().find(buys[1]));
}

TEST_F(ArrangeTest, WithoutTheLayoutsTheSceneKeepsItsPlaces) {
    show(80, 24, layouts(false));
    const view::SceneView& scene = ui().scene();
    // The phone's grid: the second card beside the first.
    EXPECT_EQ(scene[scene.find(buys[1])].rect.y, scene[scene.find(buys[0])].rect.y);
}

TEST_F(ArrangeTest, ARowOfNarrowSiblingsTakesMoreRowsOnlyWhenItsLabelsDoNotFit) {
    shelf.setActive(false);
    engine::Object& row = placed(root, "Guns", {4, 65, 152, 11});
    std::vector<engine::Button*> guns;
    for (int i = 0; i < 8; ++i) {
        engine::Button& gun = button(row, "Machine Gun", {19.0f * static_cast<float>(i), 0, 18, 11});
        text(gun.object(), "(15) G150", {1, 8, 12, 3});
        guns.push_back(&gun);
    }
    show(80, 24, layouts(true));
    const view::SceneView& scene = ui().scene();
    EXPECT_GT(scene[scene.find(guns[4])].rect.y, scene[scene.find(guns[0])].rect.y);
    // Every label whole, in a row of cells apiece.
    for (auto* gun : guns) EXPECT_THAT(line(*gun), HasSubstr("Machine Gun (15) G150"));

    // Short labels fit where they are: nothing moves.
    for (auto* gun : guns) gun->object().getComponent<engine::Layout>()->label = "M4";
    for (auto* gun : guns) gun->object().child(0).getComponent<engine::Text>()->text = "1";
    frame();
    EXPECT_EQ(ui().scene()[ui().scene().find(guns[4])].rect.y,
              ui().scene()[ui().scene().find(guns[0])].rect.y);
}

// A button alone whose label does not fit grows sideways into free cells, as little as
// lets the label fit whole; where something stands beside it, it stays and shortens.
TEST_F(ArrangeTest, AButtonWhoseLabelDoesNotFitGrowsIntoTheFreeCellsBesideIt) {
    shelf.setActive(false);
    engine::Button& pause = button(root, "Pause", {146, 2, 12, 3});         // against the right edge
    engine::Button& next = button(root, "Next gun", {120, 30, 12, 3});      // room on both sides
    engine::Button& settings = button(root, "Settings", {100, 60, 12, 3});  // hemmed in
    button(root, "Left", {80, 60, 20, 3});
    button(root, "Right", {112, 60, 20, 3});
    show(80, 24, layouts(true));
    const auto shown = [&](engine::Button& b) {
        std::string s = line(b);
        if (!s.empty() && s.front() == '>') s.front() = '[', s.back() = ']';
        return s;
    };
    EXPECT_EQ(shown(pause), "[Pause]");
    EXPECT_EQ(shown(next), "[Next gun]");
    EXPECT_EQ(shown(settings), "[Set.]");
    const view::SceneView& scene = ui().scene();
    EXPECT_EQ(scene[scene.find(&pause)].rect.right(), 80) << "it keeps to the edge it stood against";
    // Grown, it still covers where it stood, so a click there still finds it.
    const view::CellRect was{60, scene[scene.find(&next)].rect.y, 6, 1};
    const view::CellRect now = scene[scene.find(&next)].rect;
    EXPECT_LE(now.x, was.x);
    EXPECT_GE(now.right(), was.right());
}

}  // namespace
}  // namespace terminaltest
