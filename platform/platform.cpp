/*
 * Ties the ad networks, the Android bridge and the calendar to one engine, and does the recurring
 * work in tasks posted to it. Until connect() supplies the engine, postTick() and postSettle() do
 * nothing. Each posted task holds a weak reference to alive_, so one that runs after the Platform
 * is gone returns without touching it.
 */
#include "platform/platform.hpp"

#include "engine/engine.hpp"

namespace platform {

namespace {
std::atomic<Platform*> currentPlatform{nullptr};
}

Platform::Platform(Threads threads) : threads(threads) { currentPlatform.store(this); }

Platform::~Platform() {
    // The threads first, while everything they touch is still here.
    android.shutdown();
    callbacks.setSeparate(false);
    Platform* self = this;
    // Clears the pointer only if it is still this one, so a newer Platform stays current.
    currentPlatform.compare_exchange_strong(self, nullptr);
}

Platform& Platform::current() {
    Platform* p = currentPlatform.load();
    if (!p) throw engine::EngineError("no platform is running");
    return *p;
}

Platform* Platform::find() { return currentPlatform.load(); }

void Platform::connect(engine::Engine& engine) {
    engine_ = &engine;
    calendar.connect(engine);
    auto now = [e = &engine] { return e->time().realtimeSinceStartup; };
    primary.setClock(now);
    secondary.setClock(now);
    android.setOnUiWork([this] { postSettle(); });
    if (automatic_) postTick();
}

void Platform::setAutomaticAds(std::optional<AutoAds> mode) {
    automatic_ = mode.has_value();
    primary.setAutomatic(mode);
    secondary.setAutomatic(mode);
    if (automatic_) postTick();
}

void Platform::postTick() {
    // One tick at most is pending: switching the mode off and on before it runs adds no second
    // chain.
    if (!engine_ || ticking_) return;
    ticking_ = true;
    engine_->post([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        ticking_ = false;
        primary.tick();
        secondary.tick();
        if (automatic_) postTick();
    });
}

void Platform::postSettle() {
    if (!engine_ || settlePending_.exchange(true)) return;
    engine_->post([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.expired()) return;
        settle();
    });
}

void Platform::settle() {
    // Cleared before the wait, so UI work arriving during it can post another settle and its log
    // lines are still collected.
    settlePending_ = false;
    android.waitIdle();
    if (!engine_) return;
    for (ThreadLogLine& line : android.takeLogLines()) {
        if (line.error) {
            engine_->log().error("UI thread", line.text);
        } else {
            engine_->log().write(std::move(line.text));
        }
    }
}

std::optional<AdOverlay> Platform::overlay() const {
    if (auto shown = primary.overlay()) return shown;
    return secondary.overlay();
}

void Platform::closeOverlay() {
    primary.closeOverlay();
    secondary.closeOverlay();
}

}  // namespace platform
