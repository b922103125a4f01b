// The kit's training ground (kit/training_ground.hpp) seen through the Ui with the play
// front end's mission view, on a virtual clock. Frames run as the play loop runs them:
// the events of the frame, the mission's controls, the engine's frame, a fresh picture.
//
// At 100 x 29 the scene area is 100 x 28, so the view has exactly 1 m a column and 2 m
// a row, with the player's cell at (50, 14): a ground point (x, z) metres from the player
// is at column 50 + x and row 14 - z / 2.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/kit.hpp"
#include "kit/training_ground.hpp"
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/view/kit_mission.hpp"
#include "frontend/view/ui.hpp"

namespace terminaltest {

using engine::Vector3;

class MissionTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 100, kHeight = 29;
    // The middle of the world under the two rows of the status strip.
    static constexpr int kPlayerX = 50, kPlayerY = 15;

    engine::VirtualClock clock;
    engine::Engine engine{clock};
    kit::TrainingGround ground;
    view::KitMission mission;

    void SetUp() override { kit::registerTypes(); }

    // The yard with its HUD, the player in the open south of the long cover wall facing
    // north, and the soldiers moved out of the way (tests place the ones they need).
    void build(kit::TrainingGroundOptions options = {}, view::UiOptions ui = {}) {
        engine.addScene("Ground", 0,
                        [&](engine::Engine& e) { ground = kit::buildTrainingGround(e, options); });
        engine.startScene("Ground");
        player().placeAt({0, 0, -10});
        player().face({0, 0, 1});
        for (std::size_t i = 0; i < ground.soldiers.size(); ++i) {
            ground.soldiers[i]->placeAt({-16.0f + 2.0f * static_cast<float>(i), 0, 16});
        }
        ui_.emplace(std::move(ui));
        mission.setStatusStrip(true);
        this->ui().setMissionView(&mission);
        this->ui().resize(kWidth, kHeight);
        frames(1);
    }

    kit::PlayerCharacter& player() { return *ground.player; }
    kit::EnemySoldier& soldier(int i) { return *ground.soldiers[static_cast<std::size_t>(i)]; }
    view::Ui& ui() { return *ui_; }
    // The terminal's picture of the Ui at `now`, as the play loop presents it.
    const terminal::CellBuffer& cells(double now) {
        ui().age(now);
        return cells_.paint(ui(), now);
    }

    // One frame of the play loop, with these events first.
    void frame(std::initializer_list<view::InputEvent> events = {}, double dt = 1.0 / 60) {
        const double now = clock.realSeconds();
        for (const view::InputEvent& e : events) ui().handle(engine, e, now);
        ui().beforeFrame(engine, now);
        clock.advance(dt);
        engine.frame();
        ui().setFacts(facts_.take(engine));
        ui().refresh(engine);
        cells(clock.realSeconds());  // presented, as the loop does: the view draws the world
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) frame({}, dt);
    }
    void key(char32_t c) { frame({view::InputEvent::character(c)}); }
    void key(view::KeyCode code) { frame({view::InputEvent::of(code)}); }

    const terminal::CellBuffer& picture() { return cells(clock.realSeconds()); }
    char32_t at(int x, int y) { return picture().at(x, y).glyph; }
    // The glyph `dx` metres east and `dz` metres north of the player.
    char32_t near(float dx, float dz) {
        return at(kPlayerX + static_cast<int>(dx), kPlayerY - static_cast<int>(dz / 2));
    }
    std::string text() { return picture().text(); }

private:
    std::optional<view::Ui> ui_;
    kit::FactFeed facts_;
    terminal::CellScreen cells_;
};

}  // namespace terminaltest
