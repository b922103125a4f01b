// The developer's ad test screen: buttons that try the primary network's ads by hand,
// each forwarding to the ad service. Not part of the player's menus; it lives in the
// developer scene "AdTest", which holds its own ad services as a first scene must.
#pragma once

#include <string>

#include "engine/engine.hpp"

class test : public engine::Behaviour {
public:
    void bannerShow();
    void bannerhide();
    void interstitialshow();
    void rewardedVideo();
    void ShowMediationTestSuite();
    // The mediation test suite's dismissed handler; nothing attaches it.
    void HandleMediationTestSuiteDismissed(const engine::Entity* sender, const std::string& args);

    static void reflect(engine::TypeBuilder<test>& t);
};
