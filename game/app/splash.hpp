// The splash screen's controller: asks once per installation for the acceptance of the
// privacy notice, then waits on the loading screen and loads the main menu
// asynchronously while the loading bar follows the load.
//
// States: consent ("policy" 0, until Accept) -> waiting (5 s of real time) -> loading
// (the bar follows the progress) -> the main menu replaces this scene.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

class splash : public engine::Behaviour {
public:
    std::shared_ptr<engine::AsyncLoad> asyncLoad;
    engine::Ref<engine::Object> privacyPanel;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Image> loadingImg;

    // A setting of the build, set by the scene.
    std::string privacyPolicyUrl;

    void Accept();
    void PrivacyPolicy();

    engine::Routine LoadScene();
    engine::Routine LoadYourAsyncScene();

    static void reflect(engine::TypeBuilder<splash>& t);

protected:
    void onStart() override;
    void onUpdate() override;
};
