// Where the game's scenes use the utility behaviours and a script cannot look: rotations
// and positions (the gun store's stand turning, the mission camera's aim and shake).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "kit/arena.hpp"
#include "kit/player_character.hpp"
#include "game/menu/main_menu.hpp"
#include "game/util/camera_shake.hpp"
#include "game/util/rotate_object.hpp"

#include "tests/game/menu_fixture.hpp"
#include "tests/game/mission_fixture.hpp"

namespace {

// Loads the game's real scenes, lets a counted number of frames pass and compares the transforms
// they leave with values worked out here. The menu test measures a turn over a known time, while
// the mission test recomputes the aim from live positions, so it holds wherever the player stands.
// Both end by asking for an empty error log.
class ScenePlacements : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Both flags go in before a scene starts. A first run leaves "once" at 1, so the menu
        // finds a save that has already been used.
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

    // Three seconds with the panel closed. The comparison can be exact because a single step would
    // already turn the stand by 3 degrees.
    frames(30, 0.1);
    EXPECT_EQ(stand->transform().localRotation(), engine::kIdentityRotation) << "closed: not a frame of it";
    menu().SelectMode2();
    // This frame turns the stand too, so the angle below covers 31 steps of 0.1 s, not 30.
    frames(1, 0.1);  // its start
    frames(30, 0.1);
    // 30 degrees a second about the upright axis.
    const float expected = turn->speed * 3.1f;
    const engine::Vector3 forward = stand->transform().forward();
    // At 30 degrees a second, 3.1 s gives 93 degrees: x is about 0.9986 and z about -0.0523. The
    // sign of x fixes the direction of the turn.
    EXPECT_NEAR(forward.x, std::sin(expected * engine::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(forward.z, std::cos(expected * engine::kDeg2Rad), 1e-3f);
    EXPECT_NEAR(forward.y, 0, 1e-5f);
    EXPECT_EQ(game->log().errorCount(), 0);
}

class MissionCamera : public missiontest::MissionTest {};

TEST_F(MissionCamera, KeepsThePlayerInViewAndShakesOnABlast) {
    returningPlayer();
    toMenu();
    toMission(-1);
    skipCutScene();
    engine::Object& camera = *play().PlayerCamera;
    frames(1);
    const auto aim = [&] {
        return glm::normalize(player().object().transform().position() - camera.transform().position());
    };
    const auto expectAimed = [&] {
        const engine::Vector3 forward = camera.transform().forward();
        const engine::Vector3 want = aim();
        EXPECT_NEAR(forward.x, want.x, 1e-4f);
        EXPECT_NEAR(forward.y, want.y, 1e-4f);
        EXPECT_NEAR(forward.z, want.z, 1e-4f);
    };
    expectAimed();

    auto* shake = camera.getComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    // Copied before the blast and compared with the local position, not the world one.
    const engine::Vector3 home = shake->originalPos;
    EXPECT_EQ(camera.transform().localPosition(), home);

    // A blast far from the player: the view shakes, still on the player, then settles.
    const engine::Vector3 far = player().object().transform().position() + engine::Vector3{0, 0, 200};
    kit::Arena::of(*game).explode(far, 1);
    frames(1);
    EXPECT_GT(shake->shakeDuration, 0);
    EXPECT_NE(camera.transform().localPosition(), home);
    frames(40);
    // Both checks are exact: the timer must stop at 0 itself, and the camera must return to its
    // starting place without drift.
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(camera.transform().localPosition(), home);
    expectAimed();
    EXPECT_EQ(game->log().errorCount(), 0);
}

}  // namespace
