/*
 * Turns textual references into live objects and operations, and waiting into frames: each frame
 * first advances the virtual clock and then runs the engine, so every wait is a loop over game
 * time. A malformed reference is the caller's mistake and throws, while a well-formed one that
 * matches nothing right now gives null or false. References are resolved anew on every call,
 * because the frames in between can change the scene.
 */
#include "sim/hand.hpp"

#include <string>

#include "engine/widgets.hpp"
#include "frontend/runner/resolve.hpp"
#include "frontend/script/reference.hpp"

namespace sim {

namespace {

// A full-screen ad runs its video and closes; nothing covers the screen longer.
constexpr double kLongestAd = 120;

}  // namespace

engine::Object* Hand::find(std::string_view ref) {
    auto parsed = script::parseObjectRef(ref);
    if (auto* message = std::get_if<std::string>(&parsed))
        throw std::logic_error("sim: bad reference " + std::string(ref) + ": " + *message);
    try {
        return &frontend::resolveObject(engine(), std::get<script::ObjectRef>(parsed));
    } catch (const frontend::ScriptError&) {
        return nullptr;
    }
}

bool Hand::shown(std::string_view ref) {
    engine::Object* o = find(ref);
    return o && o->activeInHierarchy();
}

bool Hand::click(std::string_view ref) {
    // This wait runs frames, which may change what is on screen, so the object is looked up only
    // afterwards.
    untilNoAd();
    // A press between frames reaches the game after the starts the next frame would run.
    engine().runStartsBeforeInput();
    engine::Object* o = find(ref);
    if (!o || !o->activeInHierarchy()) return false;
    auto* button = o->getComponent<engine::Button>();
    if (!button || !button->enabled() || !button->interactable) return false;
    button->click();
    return true;
}

bool Hand::call(std::string_view operation, int argument) {
    auto parsed = script::parseOperationRef(operation);
    if (auto* message = std::get_if<std::string>(&parsed))
        throw std::logic_error("sim: bad operation " + std::string(operation) + ": " + *message);
    const auto& op = std::get<script::OperationRef>(parsed);
    const engine::TypeInfo* type = engine::Registry::global().find(op.className);
    const engine::OpInfo* info = type ? type->findOp(op.operation) : nullptr;
    // A non-null `info` also proves that `type` was found, so it can be dereferenced below.
    if (!info) throw std::logic_error("sim: no operation " + std::string(operation));
    engine::Behaviour* self = frontend::liveInstance(engine(), *type);
    if (!self) return false;
    const engine::Value value =
        info->argument == engine::ValueKind::Int ? engine::Value{argument} : engine::Value{};
    engine().callOperation(*self, *info, value);
    return true;
}

bool Hand::call(std::string_view operation) { return call(operation, 0); }

void Hand::frames(int count) {
    engine::Engine& e = engine();
    for (int i = 0; i < count; ++i) {
        clock_.advance(frameSeconds_);
        e.frame();
    }
}

void Hand::wait(double seconds) {
    // The small allowance keeps rounding from costing an extra frame: ten steps of 0.1 can add up
    // to just under 1.
    const double until = now() + seconds - 1e-9;
    while (now() < until) frames(1);
}

bool Hand::untilScene(std::string_view scene, double within) {
    const double until = now() + within;
    while (engine().activeSceneName() != scene && now() < until) frames(1);
    return engine().activeSceneName() == scene;
}

void Hand::untilNoAd() {
    const double until = now() + kLongestAd;
    while (session_.platform().overlay() && now() < until) frames(1);
}

int Hand::store(const char* key) const { return session_.store().getInt(key); }

}  // namespace sim
