// The player's figure drawn in glyphs from what the scene says it wears: every item of a
// kind looks different, a preview shows at the next refresh, a dialog hides the figure,
// and models and faces are drawn as shapes, never as their sprite's name.
#include "frontend/terminal/figures.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using terminal::CostumeKind;
using ::testing::HasSubstr;
using ::testing::Not;
using view::Glyphs;

class FiguresTest : public TerminalTest {
protected:
    // A figure at 60..100 x 20..70 on the grid, with three shirts and two caps to put on.
    engine::Object& figure = withRoles(placed(root, "Model", {60, 20, 40, 50}), engine::Role::Character);
    std::vector<engine::Object*> shirts = items("Shirt", engine::Role::Shirt, 3);
    std::vector<engine::Object*> caps = items("Cap", engine::Role::Cap, 2);

    engine::Object& withRoles(engine::Object& o, engine::Roles roles, int item = -1) {
        auto* layout = o.getComponent<engine::Layout>();
        layout->roles = roles;
        layout->item = item;
        return o;
    }
    std::vector<engine::Object*> items(const std::string& name, engine::Role role, int count) {
        engine::Object& group = placed(figure, name + "s", {0, 0, 40, 50});
        std::vector<engine::Object*> out;
        for (int i = 0; i < count; ++i) {
            engine::Object& item =
                withRoles(placed(group, name + std::to_string(i), {0, 0, 40, 10}), role, i);
            item.setActive(false);
            out.push_back(&item);
        }
        return out;
    }
    static void wear(const std::vector<engine::Object*>& kind, int index) {
        for (std::size_t i = 0; i < kind.size(); ++i) kind[i]->setActive(static_cast<int>(i) == index);
    }
    // The glyphs and inks of the figure's cells.
    std::vector<std::pair<char32_t, terminal::Ink>> cells() {
        const terminal::CellBuffer& f = TerminalTest::cells(clock.realSeconds());
        std::vector<std::pair<char32_t, terminal::Ink>> out;
        for (int y = 0; y < f.height(); ++y) {
            for (int x = 0; x < f.width(); ++x) out.emplace_back(f.at(x, y).glyph, f.at(x, y).style.ink);
        }
        return out;
    }
};

TEST(FigureLooks, EveryItemOfAKindHasItsOwnGlyph) {
    for (Glyphs g : {Glyphs::Unicode, Glyphs::Ascii}) {
        for (int k = 0; k < terminal::kCostumeKinds; ++k) {
            std::set<char32_t> seen;
            // The most items a kind has is 13 (the shirts).
            for (int i = 0; i < 13; ++i)
                seen.insert(terminal::itemLook(static_cast<CostumeKind>(k), i, g).glyph);
            EXPECT_EQ(seen.size(), 13u) << "kind " << k;
            EXPECT_EQ(seen.count(U'o'), 0u) << "an item must not look like a bare hand or eye";
        }
    }
}

TEST_F(FiguresTest, TheDressIsReadFromTheActiveItems) {
    wear(shirts, 2);
    wear(caps, 0);
    const terminal::Dress dress = terminal::dressOf(figure);
    EXPECT_EQ(dress[CostumeKind::Shirt], 2);
    EXPECT_EQ(dress[CostumeKind::Cap], 0);
    EXPECT_EQ(dress[CostumeKind::Glasses], -1);
}

TEST_F(FiguresTest, APreviewChangesTheFigureAtTheNextRefresh) {
    show(80, 24);
    const auto bare = cells();
    const std::string bareText = screen();
    // The bare figure: a head, thin lines for a body.
    EXPECT_THAT(bareText, HasSubstr("(o o)"));

    wear(shirts, 0);
    frame();
    const auto first = cells();
    EXPECT_NE(first, bare);
    wear(shirts, 1);
    frame();
    const auto second = cells();
    EXPECT_NE(second, first) << "another shirt must look different";
    wear(caps, 1);
    frame();
    EXPECT_NE(cells(), second);
    // Taken off again: the bare figure.
    wear(shirts, -1);
    wear(caps, -1);
    frame();
    EXPECT_EQ(cells(), bare);
}

TEST_F(FiguresTest, ADialogOverTheFigureHidesIt) {
    wear(shirts, 0);
    engine::Object& dialog = panel(root, "Dialog", {40, 20, 80, 50}, "Quit the game?");
    text(dialog, "Do you really want to leave?", {5, 5, 70, 10});
    show(80, 24);
    EXPECT_THAT(screen(), Not(HasSubstr("(o o)")));
    dialog.setActive(false);
    frame();
    EXPECT_THAT(screen(), HasSubstr("(o o)"));
}

TEST_F(FiguresTest, ModelsAndFacesAreShapesNotSpriteNames) {
    figure.setActive(false);
    auto& gun = placed(root, "Gun3", {10, 10, 40, 20});
    gun.addComponent<engine::Image>().sprite = "gun_3";
    withRoles(gun, engine::Role::GunModel, 3);
    auto& vehicle = placed(root, "Vehicle0", {60, 10, 40, 20});
    vehicle.addComponent<engine::Image>().sprite = "vehicle_0";
    withRoles(vehicle, engine::Role::VehicleModel, 0);
    auto& avatar = placed(root, "Avatar", {110, 10, 20, 20});
    avatar.addComponent<engine::Image>().sprite = "avatar_5";
    withRoles(avatar, engine::Role::Avatar, 5);
    for (auto glyphs : {Glyphs::Unicode, Glyphs::Ascii}) {
        view::UiOptions options;
        options.glyphs = glyphs;
        show(80, 24, options);
        const std::string s = screen();
        for (const char* name : {"gun", "vehicle", "avatar"}) EXPECT_THAT(s, Not(HasSubstr(name)));
        // The vehicle's wheels, the avatar's frame.
        EXPECT_THAT(s, HasSubstr(glyphs == Glyphs::Ascii ? "(O)" : "(\xe2\x97\x8e)"));
        EXPECT_THAT(s, HasSubstr(glyphs == Glyphs::Ascii ? "/===\\" : "\xe2\x95\xad\xe2\x95\x90"));
    }
}

}  // namespace
}  // namespace terminaltest
