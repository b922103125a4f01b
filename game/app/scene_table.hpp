// The scenes of the game by name and build index. The ad service, the reward routing
// and the costume handler compare the active scene's name with these, so the names are
// binding; scenes/install.cpp registers a builder for each.
#pragma once

#include <array>

namespace app {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGamePlayScene = "GamePlay";

struct SceneSlot {
    const char* name;
    int buildIndex;
};

// The build's scene order: the application starts on index 0.
inline constexpr std::array<SceneSlot, 3> kSceneTable{{
    {kSplashScene, 0},
    {kMainMenuScene, 1},
    {kGamePlayScene, 2},
}};

}  // namespace app
