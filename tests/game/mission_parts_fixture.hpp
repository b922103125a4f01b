// A bare engine for the mission's parts on their own (level properties, the spawner):
// a scene built by the test, frame stepping on a virtual clock, and the log to read the
// give-up lines from. The full mission scene is mission_fixture.hpp.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/reflection.hpp"
#include "kit/prefabs.hpp"
#include "scenes/install.hpp"

namespace missiontest {

class MissionPartsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scenes::registerTypes(); }
    void TearDown() override { stop(); }

    // A fresh engine with the scene built and started: creation callbacks run at once,
    // starts in the first frame.
    void start(const std::function<void(engine::Engine&)>& build, std::uint64_t seed = 1) {
        stop();
        game = std::make_unique<engine::Engine>(clock);
        game->random().seed(seed);
        game->addScene("Test", 0, build);
        game->startScene("Test");
    }
    void stop() {
        if (!game) return;
        game->shutdown();
        game.reset();
        engine::Registry::global().resetStatics();
    }
    void frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.advance(dt);
            game->frame();
        }
    }

    [[nodiscard]] long logged(const std::string& prefix) const {
        const auto& lines = game->log().lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    static engine::Object& point(engine::Engine& e, const std::string& name, engine::Vector3 at,
                                 engine::Object* parent = nullptr) {
        engine::Object& o = e.createObject(name, parent);
        o.transform().setPosition(at);
        return o;
    }

    engine::VirtualClock clock;
    std::unique_ptr<engine::Engine> game;
};

}  // namespace missiontest
