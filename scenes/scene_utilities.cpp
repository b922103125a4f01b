/*
 * Attaches small behaviours to objects the scene builders pass in and connects them, so one call
 * gives a working effect. In the loading progress, one component runs the slider, and the slider's
 * change event passes its value to the percentage text. The button helpers can be run again over
 * the same objects, while the turntable and camera helpers add new components at each call.
 */
#include "scenes/scene_utilities.hpp"

#include "game/mission/blast_shake.hpp"
#include "game/util/camera_shake.hpp"
#include "game/util/circle_slider.hpp"
#include "game/util/look_at_obj.hpp"
#include "game/util/pressed_btn.hpp"
#include "game/util/rotate_object.hpp"
#include "game/util/slider_run_to1.hpp"
#include "game/util/slider_value_pass.hpp"
#include "scenes/ui_builder.hpp"

namespace scenes {

namespace {

constexpr engine::Color kHighlighted{0.9f, 0.9f, 0.9f, 1.0f};
constexpr engine::Color kPressed{0.7f, 0.7f, 0.7f, 1.0f};
// A full turn takes 360 / 30 = 12 seconds.
constexpr float kTurntableSpeed = 30;  // degrees per second

}  // namespace

void addLoadingProgress(engine::Engine& e, engine::Object& screen, float seconds) {
    engine::Image& wheel =
        withRoles(image(e, screen, "LoadingCircle", {74, 44, 12, 12}, "loading_circle"), engine::Role::Bar);
    wheel.setFillAmount(0);
    wheel.object().addComponent<CircleSlider>();

    engine::Object& track = placed(e, &screen, "LoadingSlider", {30, 78, 88, 4}, "Progress");
    auto& slider = track.addComponent<engine::Slider>();
    // It only shows progress: nobody drags it.
    slider.setEnabled(false);
    auto& run = track.addComponent<SliderRunTo1>();
    // The slider's whole run counts as 1, so the speed is the share covered per second: 5.5
    // seconds gives about 0.18. `seconds` must be above zero.
    run.speed = 1.0f / seconds;

    engine::Text& percent =
        withRoles(text(e, screen, "Percent", {120, 77, 12, 6}, "0%"), engine::Role::Counter);
    auto& pass = percent.object().addComponent<SliderValuePass>();
    slider.onValueChanged.bindValue(pass, "UpdateProgress");
}

void makePressable(engine::Button& button) {
    // PressedBtn doubles as the sign that a button is already done, so a second pass adds no
    // duplicate and leaves any colours changed since then alone.
    if (button.getComponent<PressedBtn>()) return;
    button.colors.highlighted = kHighlighted;
    button.colors.pressed = kPressed;
    button.object().addComponent<PressedBtn>();
}

void makePressableAll(engine::Object& root) {
    for (engine::Button* b : root.getComponentsInChildren<engine::Button>(true)) makePressable(*b);
}

void addTurntable(engine::Object* stand) {
    if (!stand) throw engine::EngineError("there is no display stand to turn");
    auto& turn = stand->addComponent<RotateObject>();
    turn.Yaxis = true;
    turn.IsInUpdate = true;
    turn.speed = kTurntableSpeed;
}

void addMissionCameraEffects(engine::Object& camera, engine::Object& player) {
    camera.addComponent<LookAtObj>().target = player;
    // The watcher before the shake, so the shake starts in the frame that sees the blast.
    auto& watcher = camera.addComponent<mission::BlastShake>();
    watcher.shake = camera.addComponent<CameraShake>();
}

}  // namespace scenes
