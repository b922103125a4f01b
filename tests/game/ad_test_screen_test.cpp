// The ad test screen forwards each button to the ad service; the developer scene holds
// its own services, in test mode.
#include "game/ads/ad_test_screen.hpp"

#include "engine/widgets.hpp"
#include "scenes/ad_test_scene.hpp"

#include "ads_fixture.hpp"

namespace adstest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts the developer scene on top of the ads fixture and presses its buttons by name.
class AdTestScreen : public AdsTest {
public:
    void SetUp() override {
        AdsTest::SetUp();
        engine.addScene(scenes::kAdTestScene, -1, scenes::buildAdTest);
        engine.startScene(scenes::kAdTestScene);
        frame();
        // Drops the calls made while the scene started, so that each test sees only those its own
        // presses cause.
        takeCalls();
    }
    // The name must be that of a button under Canvas. FAIL() returns from this helper only, so the
    // calling test would carry on.
    void press(const std::string& name) {
        for (engine::Object* root : engine.roots()) {
            if (root->name != "Canvas") continue;
            root->findChild(name)->getComponent<engine::Button>()->click();
            return;
        }
        FAIL() << "no canvas";
    }
};

TEST_F(AdTestScreen, EachButtonForwardsToTheService) {
    press("BannerShow");
    // ElementsAre checks the order and allows no extra calls.
    EXPECT_THAT(takeCalls(),
                ElementsAre("primary banner create test-banner standard top",
                            "primary banner load test-banner", "primary banner hide test-banner"));
    press("BannerHide");
    EXPECT_THAT(takeCalls(), ElementsAre("primary banner hide test-banner"));
    press("RewardedVideo");
    EXPECT_THAT(takeCalls(), ElementsAre("primary rewarded load test-rewarded"));
    // This button reaches no ad network, and the error count below shows that the press did not
    // fail either.
    press("MediationTestSuite");
    EXPECT_THAT(takeCalls(), IsEmpty());
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(AdTestScreen, TheFirstInterstitialPressRequestsAndTheNextOneAfterTheLoadShows) {
    press("Interstitial");
    EXPECT_THAT(takeCalls(), ElementsAre("primary interstitial create test-interstitial",
                                         "primary interstitial load test-interstitial"));
    // With the load reported and a frame run, the second press gives a single show, without a new
    // create or load.
    phone.primary.raise("test-interstitial", platform::AdEvent::Loaded);
    frame();
    press("Interstitial");
    EXPECT_THAT(takeCalls(), ElementsAre("primary interstitial show test-interstitial"));
}

TEST_F(AdTestScreen, TheDismissedHandlerOnlyLogs) {
    test* screen = nullptr;
    for (engine::Behaviour* b : engine.behaviours()) {
        // The cast gives null for other behaviours, so only the screen itself is picked out.
        if (auto* t = dynamic_cast<test*>(b)) screen = t;
    }
    ASSERT_NE(screen, nullptr);
    // Called directly, with no sender and an empty argument.
    screen->HandleMediationTestSuiteDismissed(nullptr, "");
    EXPECT_THAT(engine.log().lines(), Contains("HandleMediationTestSuiteDismissed event received"));
    EXPECT_THAT(takeCalls(), IsEmpty());
}

}  // namespace
}  // namespace adstest
