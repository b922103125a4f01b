// A running copy of the game for the menu, splash and progress tests: the real scenes on
// a virtual clock, with a scratch save. Statics are put back after each test, as a new
// start of the application would.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/prefs_store.hpp"
#include "engine/reflection.hpp"
#include "engine/save_store.hpp"
#include "platform/platform.hpp"
#include "scenes/install.hpp"

namespace gametest {

class ScratchSave {
public:
    ScratchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ScratchSave(const ScratchSave&) = delete;
    ScratchSave& operator=(const ScratchSave&) = delete;
    ~ScratchSave() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    [[nodiscard]] std::filesystem::path file() const { return dir_ / "save.sqlite3"; }

private:
    std::filesystem::path dir_;
};

// One run of the application after another on the same save.
class GameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scenes::registerTypes(); }

    void SetUp() override { store = engine::SaveStore::open(save.file()); }

    void TearDown() override { stop(); }

    // A new run of the application on `scene`; its created and enabled callbacks have run.
    engine::Engine& start(const std::string& scene) {
        stop();
        game = std::make_unique<engine::Engine>(clock);
        game->setStore(store.get());
        platform = std::make_unique<platform::Platform>();
        scenes::install(*game, *platform);
        game->startScene(scene);
        return *game;
    }

    // An orderly quit; statics go back to their start values with the application.
    void stop() {
        if (!game) return;
        game->shutdown();
        platform.reset();
        game.reset();
        engine::Registry::global().resetStatics();
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.advance(dt);
            game->frame();
        }
    }

    // Frames until the scene is active; false if it is not within `seconds` of real time.
    bool runUntilScene(const std::string& name, double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds; t += dt) {
            if (game->activeSceneName() == name) return true;
            frames(1, dt);
        }
        return game->activeSceneName() == name;
    }

    engine::VirtualClock clock;
    ScratchSave save;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<platform::Platform> platform;
};

}  // namespace gametest
