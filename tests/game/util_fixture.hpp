// A small world for the scene utilities and the daily-reward grants: an engine on a
// virtual clock with a scratch save bound, a connected platform (the current one, so the
// game's code finds its calendar and its toasts), and a scene built from a lambda.
// Statics go back to their start values after each test, as at a new start.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/reflection.hpp"
#include "engine/save_store.hpp"
#include "platform/platform.hpp"
#include "scenes/install.hpp"

namespace utiltest {

class UtilTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { scenes::registerTypes(); }

    UtilTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhelm-util-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        store = engine::SaveStore::open(file());
        game = std::make_unique<engine::Engine>(clock);
        game->setStore(store.get());
        phone = std::make_unique<platform::Platform>();
        phone->connect(*game);
    }
    ~UtilTest() override {
        if (game) game->shutdown();
        phone.reset();
        game.reset();
        store.reset();
        engine::Registry::global().resetStatics();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    [[nodiscard]] std::filesystem::path file() const { return dir / "save.sqlite3"; }

    // Builds the scene and runs its created and enabled callbacks.
    void startWith(engine::SceneBuilder build) {
        game->addScene("UtilScene", 0, std::move(build));
        game->startScene("UtilScene");
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.advance(dt);
            game->frame();
        }
    }

    std::vector<std::string> toasts() {
        phone->android.waitIdle();
        std::vector<std::string> texts;
        for (const auto& t : phone->android.toasts()) texts.push_back(t.text);
        return texts;
    }

    std::filesystem::path dir;
    engine::VirtualClock clock;
    std::unique_ptr<engine::SaveStore> store;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<platform::Platform> phone;
};

}  // namespace utiltest
