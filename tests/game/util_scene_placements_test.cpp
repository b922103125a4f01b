// Where the game's scenes use the utility behaviours and a script cannot look: a
// rotation (the gun store's stand turning).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "game/menu/main_menu.hpp"
#include "game/util/rotate_object.hpp"
#include "tests/game/menu_fixture.hpp"

namespace {

class ScenePlacements : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        store->setInt("once", 1);
        store->setInt("policy", 1);
    }
    MainMenu& menu() { return *game->findObjectOfType<MainMenu>(); }
};

TEST_F(ScenePlacements, TheGunStoresStandTurnsWhileTheStoreIsOpen) {
    start("Splash");
    ASSERT_TRUE(runUntilScene("MainMenu", 10));
    frames(1);
    engine::Object* stand = menu().storePanel->find("GunStand");
    ASSERT_NE(stand, nullptr);
    auto* turn = stand->getComponent<RotateObject>();
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->Yaxis);
    EXPECT_TRUE(turn->IsInUpdate);

    frames(30, 0.1);
    EXPECT_EQ(stand->transform().localRotation(), engine::kIdentityRotation) << "closed: not a frame of it";
    menu().SelectMode2();
    frames(1, 0.1);  // its start
    frames(30, 0.1);
    // 30 degrees a second about the upright axis.
    const float expected = turn->speed * 3.1f;
    const engine::Vector3 forward = stand->transform().forward();
    EXPECT_NEAR(forward.x, std::sin(expected * engine::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(forward.z, std::cos(expected * engine::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_EQ(game->log().errorCount(), 0);
}

}  // namespace
