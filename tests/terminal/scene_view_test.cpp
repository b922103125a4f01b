// Reading the scene tree: where each object's rectangle lands on terminals of different
// sizes, what inherits or flows when there is no layout, and what is drawn as what.
#include "frontend/view/scene_view.hpp"

#include <memory>

#include "frontend/terminal/cell_screen.hpp"

#include "terminal_fixture.hpp"

namespace terminaltest {
namespace {

using view::CellRect;
using view::ElementKind;
using view::SceneView;

class SceneViewTest : public TerminalTest {
protected:
    SceneView view;

    const view::Element& drawn(const engine::Component& widget) {
        const int i = view.find(&widget);
        EXPECT_GE(i, 0) << "not drawn";
        return view[std::max(i, 0)];
    }
};

TEST_F(SceneViewTest, RectanglesScaleToTheTerminalAndNestInTheParent) {
    // A consent dialog as the splash scene builds it.
    engine::Object& dialog = panel(root, "Dialog", {30, 14, 100, 62}, "Privacy notice");
    engine::Text& title = text(dialog, "Privacy Policy", {5, 3, 90, 8});
    engine::Button& accept = button(dialog, "Accept", {55, 46, 38, 11});
    engine::Button& corner = button(root, "Corner", {159.8f, 89.8f, 0.1f, 0.1f});
    // One unit below the panel's top is its frame at 80 x 24: moved inside it.
    engine::Text& onFrame = text(dialog, "close to the top", {1, 1, 10, 4});

    struct Case {
        int width, height;
        CellRect dialog, title, accept, corner;
    };
    const Case cases[] = {
        // 80 x 24: half a column and 0.27 rows a grid unit.
        {80, 24, {15, 4, 50, 16}, {18, 5, 45, 2}, {43, 16, 19, 3}, {79, 23, 1, 1}},
        {200, 60, {38, 9, 125, 42}, {44, 11, 112, 6}, {106, 40, 48, 7}, {199, 59, 1, 1}},
    };
    for (const Case& c : cases) {
        view.build(engine, {0, 0, c.width, c.height});
        EXPECT_EQ(view[view.find(dialog.getComponent<engine::Image>())].rect, c.dialog) << c.width;
        EXPECT_EQ(drawn(title).rect, c.title) << c.width;
        EXPECT_EQ(drawn(accept).rect, c.accept) << c.width;
        // Nothing is smaller than one cell, even a sliver at the far corner.
        EXPECT_EQ(drawn(corner).rect, c.corner) << c.width;
        EXPECT_EQ(drawn(onFrame).rect.y, c.dialog.y + 1) << c.width;
        EXPECT_EQ(drawn(onFrame).rect.x, c.dialog.x + 1) << c.width;
    }
    // The area's corner moves everything.
    view.build(engine, {3, 2, 80, 24});
    EXPECT_EQ(drawn(accept).rect, (CellRect{46, 18, 19, 3}));
}

TEST_F(SceneViewTest, ObjectsWithoutLayoutInheritOrFlow) {
    engine::Object& box = placed(root, "Box", {0, 45, 80, 45});
    // A plain container passes the box's rectangle on to its children...
    engine::Object& group = engine.createObject("Group", &box);
    engine::Button& inGroup = button(group, "Inner", {10, 0, 20, 10});
    // ...and widgets without a layout take one row each, down the box.
    auto& first = engine.createObject("First", &box).addComponent<engine::Text>();
    first.text = "first line";
    auto& second = engine.createObject("Second", &box).addComponent<engine::Toggle>();
    auto& third = engine.createObject("Third", &box).addComponent<engine::Text>();
    third.text = "a text that is long enough to wrap onto two rows";

    view.build(engine, {0, 0, 80, 24});
    EXPECT_EQ(drawn(inGroup).rect, (CellRect{5, 12, 10, 3}));
    EXPECT_EQ(drawn(first).rect, (CellRect{0, 12, 40, 1}));
    EXPECT_EQ(drawn(second).rect, (CellRect{0, 13, 40, 1}));
    EXPECT_EQ(drawn(third).rect, (CellRect{0, 14, 40, 2}));
}

// Objects kept across scene loads (a fade over every scene) are drawn after the scene's
// own, whenever they were made, so they stay on top; every top-level object is read.
TEST_F(SceneViewTest, ObjectsKeptAcrossLoadsAreDrawnOverTheScene) {
    engine::Object& fade = placed(engine.createObject("FadeCanvas"), "Fade", {0, 0, 160, 90});
    fade.parent()->keepOnLoad();
    withRoles(fade, engine::Role::Fade);
    auto& curtain = fade.addComponent<engine::Image>();
    curtain.sprite = "fade";
    engine::Object& later = engine.createObject("LaterRoot");
    engine::Button& late = button(later, "Late", {10, 10, 20, 10});
    engine::Button& early = button(root, "Early", {40, 10, 20, 10});

    view.build(engine, {0, 0, 80, 24});
    ASSERT_GE(view.find(&curtain), 0);
    EXPECT_GT(view.find(&curtain), view.find(&late));
    EXPECT_GT(view.find(&late), view.find(&early));
}

TEST_F(SceneViewTest, WhatIsDrawnAndWhatIsLeftOut) {
    engine::Object& dialog = panel(root, "Dialog", {10, 10, 100, 60}, "Settings");
    engine::Button& level = button(dialog, "2", {5, 5, 12, 10});
    auto& lock = withRoles(placed(level.object(), "Lock", {0, 0, 12, 10}, "locked"), engine::Role::Icon)
                     .addComponent<engine::Image>();
    lock.sprite = "lock_icon";
    auto& hiddenShine =
        placed(level.object(), "Shine", {0, 0, 12, 10}, "chosen").addComponent<engine::Image>();
    hiddenShine.sprite = "shine";
    hiddenShine.object().setActive(false);
    // A decoration says nothing: its sprite's name is not a word for the player.
    placed(level.object(), "Sparkle", {0, 0, 4, 4}).addComponent<engine::Image>().sprite = "sparkle_fx";
    engine::Button& profile = button(dialog, "Profile", {20, 5, 30, 10});
    text(profile.object(), "Alex", {10, 2, 20, 6});
    withRoles(placed(profile.object(), "Face", {1, 1, 8, 8}), engine::Role::Avatar, 3)
        .addComponent<engine::Image>()
        .sprite = "avatar_3";
    engine::Button& unlabelled = button(dialog, "", {55, 5, 20, 10});
    text(unlabelled.object(), "Start", {0, 0, 20, 10});
    // Neither a label nor a text: no caption at all, never the object's name.
    engine::Button& nameless = button(dialog, "", {80, 5, 15, 10});

    auto& bar = placed(dialog, "Loading", {5, 20, 90, 4}).addComponent<engine::Image>();
    bar.sprite = "loading_bar";
    bar.setFillAmount(0.25f);
    auto& health = withRoles(placed(dialog, "Health", {5, 26, 90, 4}), engine::Role::HealthBar)
                       .addComponent<engine::Image>();
    health.sprite = "health_full";
    auto& avatar = withRoles(placed(dialog, "Avatar", {5, 32, 10, 10}), engine::Role::Avatar, 2)
                       .addComponent<engine::Image>();
    avatar.sprite = "avatar_2";
    auto& art = placed(dialog, "Art", {20, 32, 10, 10}).addComponent<engine::Image>();
    art.sprite = "backdrop_art";
    auto& faded = placed(dialog, "Fade", {0, 0, 100, 60}).addComponent<engine::Image>();
    faded.color.a = 0.2f;
    // A model in the world: no Image, drawn from its role; its worn item with its number.
    engine::Object& figure =
        withRoles(placed(dialog, "Figure", {40, 30, 20, 28}, "You"), engine::Role::Character);
    engine::Object& shirt = withRoles(placed(figure, "Shirt4", {2, 8, 16, 8}), engine::Role::Shirt, 4);
    engine::Object& plainGroup = placed(figure, "Group", {0, 0, 20, 28}, "Shirts");

    engine::Button& inactive = button(dialog, "Gone", {5, 45, 20, 10});
    inactive.object().setActive(false);
    engine::Object& offCanvas = placed(root, "Overlay", {0, 0, 160, 90});
    offCanvas.addComponent<engine::Canvas>().setEnabled(false);
    engine::Button& underOffCanvas = button(offCanvas, "Hidden", {0, 0, 20, 10});
    engine::Text& disabledText = text(dialog, "not shown", {5, 50, 50, 6});
    disabledText.setEnabled(false);
    engine::Button& locked = button(dialog, "Locked", {30, 45, 20, 10});
    locked.interactable = false;

    view.build(engine, {0, 0, 100, 30});
    const view::Element& panelElement = view[view.find(dialog.getComponent<engine::Image>())];
    EXPECT_EQ(panelElement.kind, ElementKind::Panel);
    EXPECT_EQ(panelElement.caption, "Settings");

    EXPECT_EQ(drawn(level).kind, ElementKind::Button);
    EXPECT_EQ(drawn(level).caption, "2");
    EXPECT_EQ(drawn(level).detail, "locked");  // the visible icon's word, not the hidden one's
    EXPECT_FALSE(drawn(level).roles.any());    // an icon marks a button, it is not what it shows
    EXPECT_EQ(drawn(profile).detail, "Alex");
    EXPECT_TRUE(drawn(profile).roles.has(engine::Role::Avatar));  // the picture on it
    EXPECT_EQ(drawn(profile).item, 3);
    EXPECT_EQ(drawn(unlabelled).caption, "Start");
    EXPECT_EQ(drawn(unlabelled).detail, "");  // not repeated
    EXPECT_EQ(drawn(nameless).caption, "");
    EXPECT_EQ(drawn(level).panel, view.find(dialog.getComponent<engine::Image>()));

    EXPECT_EQ(drawn(bar).kind, ElementKind::Bar);
    EXPECT_FLOAT_EQ(drawn(bar).fill, 0.25f);
    EXPECT_EQ(drawn(health).kind, ElementKind::Bar);  // a bar by its role, though full
    EXPECT_EQ(drawn(avatar).kind, ElementKind::Picture);
    EXPECT_EQ(drawn(avatar).caption, "");  // drawn by its role and item, never by its sprite
    EXPECT_TRUE(drawn(avatar).roles.has(engine::Role::Avatar));
    EXPECT_EQ(drawn(avatar).item, 2);
    EXPECT_EQ(drawn(art).kind, ElementKind::Picture);  // it still covers what is under it...
    EXPECT_EQ(drawn(art).caption, "");                 // ...and says nothing of its sprite
    EXPECT_TRUE(drawn(level).enabled);
    EXPECT_FALSE(drawn(locked).enabled);

    auto elementOf = [&](const engine::Object& o) {
        for (const view::Element& e : view) {
            if (e.object == &o) return &e;
        }
        return static_cast<const view::Element*>(nullptr);
    };
    ASSERT_NE(elementOf(figure), nullptr);
    EXPECT_EQ(elementOf(figure)->kind, ElementKind::Picture);
    EXPECT_EQ(elementOf(figure)->caption, "You");
    ASSERT_NE(elementOf(shirt), nullptr);
    EXPECT_TRUE(elementOf(shirt)->roles.has(engine::Role::Shirt));
    EXPECT_EQ(elementOf(shirt)->item, 4);
    EXPECT_GT(elementOf(shirt) - view.begin(), elementOf(figure) - view.begin()) << "worn over the figure";
    EXPECT_EQ(elementOf(plainGroup), nullptr);  // a group with a label but nothing to show

    for (const engine::Component* gone : std::initializer_list<const engine::Component*>{
             &faded, &inactive, &underOffCanvas, &disabledText, &hiddenShine}) {
        EXPECT_EQ(view.find(gone), -1);
    }
    // Folded children are not drawn on their own.
    EXPECT_EQ(view.find(&lock), -1);
}

// Roles pass to the pictures of an object without a Layout (the kit's crosshair keeps its
// images on a child), and a see-through panel is a panel that keeps what is under it.
TEST_F(SceneViewTest, RolesReachPicturesWithoutALayoutAndSeeThroughPanelsKeepWhatIsBehind) {
    engine::Object& cross = withRoles(placed(root, "Crosshair", {76, 41, 8, 8}), engine::Role::Crosshair);
    engine::Object& content = engine.createObject("Content", &cross);
    auto& mark = engine.createObject("Peaceful", &content).addComponent<engine::Image>();
    mark.sprite = "crosshair_peaceful";

    engine::Object& figure = withRoles(placed(root, "Model", {40, 18, 40, 56}), engine::Role::Character);
    engine::Object& stage =
        withRoles(panel(root, "Studio", {0, 0, 160, 90}, "Studio"), engine::Role::SeeThrough);
    engine::Button& back = button(stage, "Back", {5, 77, 30, 10});

    view.build(engine, {0, 0, 80, 24});
    ASSERT_GE(view.find(&mark), 0);
    EXPECT_TRUE(drawn(mark).roles.has(engine::Role::Crosshair));
    EXPECT_EQ(drawn(mark).kind, ElementKind::Picture);

    auto ui = std::make_unique<view::Ui>();
    ui->resize(80, 24);
    ui->refresh(engine);
    terminal::CellScreen screen;
    const terminal::CellBuffer& frame = screen.paint(*ui, 0);
    const std::string picture = frame.text();
    // The figure is drawn (its head) and stays so inside the studio's frame.
    int figureElement = -1;
    for (int i = 0; i < ui->scene().size(); ++i) {
        if (ui->scene()[i].object == &figure) figureElement = i;
    }
    ASSERT_GE(figureElement, 0);
    const CellRect r = ui->scene()[figureElement].rect;
    bool head = false;
    for (int y = r.y; y < r.bottom(); ++y) head = head || frame.row(y).find("(o o)") != std::string::npos;
    EXPECT_TRUE(head) << picture;
    EXPECT_NE(picture.find("Studio"), std::string::npos) << picture;
    EXPECT_NE(picture.find("Back"), std::string::npos) << picture;
    EXPECT_EQ(ui->scene()[ui->scene().find(&back)].panel,
              ui->scene().find(stage.getComponent<engine::Image>()));
}

}  // namespace
}  // namespace terminaltest
