// A tiny game for the runner's tests: two scenes in the build order and one outside it,
// with a probe behaviour that has a field and an operation of every kind the runner
// reaches, and one widget of each kind.
#pragma once

#include <filesystem>
#include <string>

#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "frontend/game.hpp"

namespace runnertest {

class Probe : public engine::Behaviour {
public:
    static inline engine::Ref<Probe> instance;
    static inline int visits = 0;

    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "start";
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Object> missing;
    engine::Array<engine::Ref<engine::Object>> items;

    void Increment() { ++count; }
    void Add(int n) { count += n; }
    void SetLabel(std::string text) { label = std::move(text); }
    void SetSpeed(float v) { speed = v; }
    void SetFlag(bool v) { flag = v; }
    void Click() { engine().audio().playOneShot("click"); }
    void SaveCount();
    void Fail() { throw engine::EngineError("probe failed on purpose"); }
    void Next() { engine().loadScene("Second"); }
    void Leave() { engine().app().quit(); }
    void Link() { engine().app().openURL("https://example.test/page"); }
    void Slow() { engine().time().timeScale = 0.25f; }
    void Log() { engine().log().write("PROBE: hello"); }

    static void reflect(engine::TypeBuilder<Probe>& t);

protected:
    void onCreate() override {
        instance = this;
        ++visits;
    }
    void onUpdate() override;
};

frontend::Game testGame();

}  // namespace runnertest
