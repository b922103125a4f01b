// A small world for the kit's tests: an engine on a virtual clock with the kit's
// characters acting on their own, a scene built by the test, and frame stepping.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/kit.hpp"
#include "kit/prefabs.hpp"

namespace kittest {

using engine::Vector3;

class KitTest : public ::testing::Test {
protected:
    engine::VirtualClock clock;
    engine::Engine engine{clock};

    void SetUp() override {
        kit::registerTypes();
        kit::Arena::setAutonomous(true);
    }
    void TearDown() override { kit::Arena::setAutonomous(false); }

    // Builds the scene and starts it (creation callbacks run at once).
    void start(const std::function<void(engine::Engine&)>& build, std::uint64_t seed = 1) {
        engine.random().seed(seed);
        engine.addScene("Test", 0, build);
        engine.startScene("Test");
    }

    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            clock.advance(dt);
            engine.frame();
        }
    }
    void seconds(double s, double dt = 1.0 / 60) { frames(static_cast<int>(std::lround(s / dt)), dt); }

    // Runs frames until `done` holds or `limit` seconds have passed; the seconds it took.
    double until(const std::function<bool()>& done, double limit, double dt = 1.0 / 60) {
        double t = 0;
        while (!done() && t < limit) {
            clock.advance(dt);
            engine.frame();
            t += dt;
        }
        return t;
    }

    kit::Arena& arena() { return kit::Arena::of(engine); }

    // A player character at `at` facing +Z.
    static kit::PlayerCharacter& player(engine::Engine& e, Vector3 at) {
        auto& o = e.createObject("Player");
        o.transform().setPosition(at);
        return kit::buildPlayer(o);
    }
    static kit::EnemySoldier& soldier(engine::Engine& e, Vector3 at, const std::string& name = "Soldier") {
        auto& o = e.createObject(name);
        o.transform().setPosition(at);
        auto& s = kit::buildSoldier(o);
        o.name = name;
        return s;
    }
    static kit::Wall& wall(engine::Engine& e, Vector3 center, Vector3 size) {
        return kit::buildWall(e, nullptr, center, size);
    }
};

}  // namespace kittest
