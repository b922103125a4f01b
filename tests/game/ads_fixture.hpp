// A small world for the ad services' tests: an engine on a virtual clock with a
// connected platform (the newest one, so the services find it), scenes built from a
// lambda, and helpers to read the network's call lines and the log. Statics go back to
// their start values after each test, as they do when the application starts again.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/reflection.hpp"
#include "platform/platform.hpp"
#include "game/ads/ads_manager.hpp"
#include "scenes/build_settings.hpp"
#include "scenes/install.hpp"

namespace adstest {

class AdsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { scenes::registerTypes(); }

    engine::VirtualClock clock;
    engine::Engine engine{clock};
    platform::Platform phone;  // after the engine: it goes first

    void SetUp() override {
        phone.connect(engine);
        phone.primary.setTestIds({scenes::settings::kTestAppId, scenes::settings::kTestBannerUnitId,
                                  scenes::settings::kTestInterstitialUnitId,
                                  scenes::settings::kTestRewardedUnitId,
                                  scenes::settings::kTestSecondaryGameId});
    }
    void TearDown() override {
        engine.shutdown();
        engine::Registry::global().resetStatics();
    }

    // An AdsManager on a top-level object, set up by `configure` before its creation.
    static engine::SceneBuilder withAds(const std::function<void(AdsManager&)>& configure = {}) {
        return [configure](engine::Engine& e) {
            auto& ads = e.createObject("AdsManager").addComponent<AdsManager>();
            ads.BannerAdID = "banner-unit";
            ads.RectBannerAdID = "rect-unit";
            ads.InterstitialMediationID = "mediation-unit";
            ads.InterstitialLoadingID = "loading-unit";
            ads.InterstitialDelayedID = "delayed-unit";
            ads.RewardedVideoAdID = "rewarded-unit";
            if (configure) configure(ads);
        };
    }

    AdsManager& startWith(engine::SceneBuilder build, const std::string& scene = "AdScene",
                          int buildIndex = 5) {
        engine.addScene(scene, buildIndex, std::move(build));
        engine.startScene(scene);
        return *AdsManager::Instance;
    }

    void frame(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.advance(dt);
            engine.frame();
        }
    }

    // The call lines made since the last take.
    std::vector<std::string> takeCalls() {
        const auto all = phone.calls.lines();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(callsTaken_), all.end());
        callsTaken_ = all.size();
        return fresh;
    }
    std::vector<std::string> takeLog() {
        const auto& all = engine.log().lines();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(logTaken_), all.end());
        logTaken_ = all.size();
        return fresh;
    }
    long count(const std::vector<std::string>& lines, const std::string& line) const {
        return std::count(lines.begin(), lines.end(), line);
    }
    std::vector<std::string> toasts() {
        phone.android.waitIdle();
        std::vector<std::string> texts;
        for (const auto& t : phone.android.toasts()) texts.push_back(t.text);
        return texts;
    }

private:
    std::size_t callsTaken_ = 0;
    std::size_t logTaken_ = 0;
};

}  // namespace adstest
