/*
 * Builds the ad test screen: the ad services first, then a canvas carrying the test component,
 * then a button per table row, bound to an operation of that component.
 */
#include "scenes/ad_test_scene.hpp"

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "game/ads/ad_test_screen.hpp"
#include "scenes/ad_services.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

void buildAdTest(engine::Engine& e) {
    placeAdServices(e, {.testAds = true, .debugLogs = true});

    engine::Object& canvas = placed(e, nullptr, "Canvas", kFullScreen, "Ad test");
    canvas.addComponent<engine::Canvas>();
    auto& screen = canvas.addComponent<test>();
    text(e, canvas, "Title", {40, 4, 80, 8}, "Ad test");

    struct Entry {
        const char* name;
        const char* label;
        const char* operation;
    };
    constexpr Entry kButtons[] = {
        {"BannerShow", "Show banner", "bannerShow"},
        {"BannerHide", "Hide banner", "bannerhide"},
        {"Interstitial", "Interstitial", "interstitialshow"},
        {"RewardedVideo", "Rewarded video", "rewardedVideo"},
        {"MediationTestSuite", "Mediation test suite", "ShowMediationTestSuite"},
    };
    // The five rows land at y = 16, 30, 44, 58 and 72; a step of 14 over a height of 10 leaves a
    // gap of 4.
    float y = 16;
    // Bound by reference, because the first row is recognised by its address; a copy would never
    // match.
    for (const Entry& entry : kButtons) {
        engine::Button& b = button(e, canvas, entry.name, {50, y, 60, 10}, entry.label);
        b.onClick.bind(screen, entry.operation);
        // The screen is there to show ads: the first button is where it starts.
        if (&entry == &kButtons[0]) withRoles(b, engine::Role::MainAction);
        y += 14;
    }
}

}  // namespace scenes
