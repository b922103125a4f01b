// "Splash", the first scene of the application: the privacy-consent panel, the loading
// screen with its bar, and the two ad services, which are created here and kept for the
// whole run.
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "game/app/splash.hpp"
#include "scenes/ad_services.hpp"
#include "scenes/build_settings.hpp"
#include "scenes/game_scenes.hpp"
#include "scenes/scene_utilities.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

void buildSplash(engine::Engine& e) {
    engine::Object& canvas = placed(e, nullptr, "Canvas", kFullScreen, "Splash");
    canvas.addComponent<engine::Canvas>();
    withRoles(image(e, canvas, "Background", kFullScreen, "splash_background"), engine::Role::Backdrop);

    // Both screens start hidden: the controller shows the one the consent state asks for.
    engine::Object& privacy = panel(e, &canvas, "PrivacyPanel", {30, 14, 100, 62}, "Privacy notice", false);
    text(e, privacy, "Title", {5, 3, 90, 8}, "Privacy Policy");
    text(e, privacy, "Notice", {5, 13, 90, 28},
         "This game shows advertisements. Our ad partners may use data from your device to choose them. "
         "Please read our privacy policy and accept it to play.");
    engine::Button& accept =
        withRoles(button(e, privacy, "AcceptButton", {55, 46, 38, 11}, "Accept"), engine::Role::MainAction);
    engine::Button& policy = button(e, privacy, "PolicyButton", {7, 46, 38, 11}, "Privacy Policy");

    engine::Object& loading = panel(e, &canvas, "LoadingPanel", kFullScreen, "Loading", false);
    text(e, loading, "Logo", {50, 25, 60, 14}, "VORNHELM");
    text(e, loading, "LoadingText", {60, 62, 40, 6}, "Loading...");
    engine::Image& bar =
        withRoles(image(e, loading, "LoadingBar", {30, 70, 100, 5}, "loading_bar"), engine::Role::Bar);
    bar.setFillAmount(0);
    // The 5 s wait and the half-second load.
    addLoadingProgress(e, loading, 5.5f);

    auto& controller = e.createObject("SplashController").addComponent<splash>();
    controller.privacyPanel = privacy;
    controller.loadingPanel = loading;
    controller.loadingImg = bar;
    controller.privacyPolicyUrl = settings::kPrivacyPolicyUrl;
    accept.onClick.bind(controller, "Accept");
    policy.onClick.bind(controller, "PrivacyPolicy");

    // Both ad services begin with the first scene and keep themselves for the whole run;
    // a scene loaded again later (the menu after every mission) would make a second one.
    placeAdServices(e, {});
}

}  // namespace scenes
