// The splash screen's timing: the consent wait counts real time whatever the time scale,
// and the loading bar moves at most twice the (scaled) frame time toward the progress.
#include "game/app/splash.hpp"

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"

#include "tests/game/menu_fixture.hpp"

namespace {

using engine::PrefsStore;

class SplashTest : public gametest::GameTest {
protected:
    splash& controller() { return *game->findObjectOfType<splash>(); }
};

TEST_F(SplashTest, WaitEndsAfterFiveRealSecondsEvenWithTimeStopped) {
    start("Splash");
    frames(1);
    game->time().timeScale = 0;
    const double scaledAtAccept = game->time().time;
    controller().Accept();
    EXPECT_EQ(PrefsStore::getInt("policy"), 1);

    frames(4, 1.0);  // no scaled time passes at all
    EXPECT_EQ(game->activeSceneName(), "Splash");
    EXPECT_FALSE(controller().asyncLoad);
    frames(1, 1.0);
    ASSERT_TRUE(controller().asyncLoad) << "the load begins once 5 s of real time have passed";
    EXPECT_EQ(game->time().time, scaledAtAccept);
    EXPECT_TRUE(runUntilScene("MainMenu", 1.0));
}

TEST_F(SplashTest, BarLagsBehindTheLoadWhenFrameTimeIsSmall) {
    store->setInt("policy", 1);
    start("Splash");
    // Wait out the 5 s, then slow the game: the load still runs on real time, the bar on
    // scaled frame time.
    while (!controller().asyncLoad) frames(1);
    engine::Image& bar = *controller().loadingImg;
    ASSERT_EQ(bar.fillAmount(), 0.0f);
    game->time().timeScale = 0.1f;

    float previous = 0;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        const float progress = controller().asyncLoad->progress();
        const float step = bar.fillAmount() - previous;
        EXPECT_NEAR(step, 2 * game->time().deltaTime, 1e-6) << "frame " << i;
        EXPECT_LT(bar.fillAmount(), progress);
        previous = bar.fillAmount();
    }
    EXPECT_NEAR(previous, 10 * 2 * 0.1f / 60, 1e-5);
}

}  // namespace
