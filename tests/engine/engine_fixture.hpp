// A small world for engine tests: an engine on a virtual clock, and a behaviour that
// writes every callback it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio_source.hpp"
#include "engine/camera.hpp"
#include "engine/colliders.hpp"
#include "engine/engine.hpp"

namespace enginetest {

using Journal = std::vector<std::string>;

// Recorders that share a journal add to it in call order, so one list shows how callbacks
// interleave across objects.
class Recorder : public engine::Behaviour {
public:
    // Not owned; while it is null, callbacks leave no trace.
    Journal* journal = nullptr;
    std::string label;
    bool throwInUpdate = false;

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Ping() { note("Ping"); }

    static void reflect(engine::TypeBuilder<Recorder>& t) { VH_OP(t, Ping); }

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        // Noted before the throw, so the journal also shows the update that failed.
        note("update");
        if (throwInUpdate) throw engine::EngineError("boom");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    // Stays above the engine, which is constructed from it, since members are built in declaration
    // order.
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    Journal journal;

    Recorder& recorder(engine::Object& o, std::string label) {
        auto& r = o.addComponent<Recorder>();
        // Set only once addComponent has returned, so a callback run inside that call is not
        // recorded.
        r.journal = &journal;
        r.label = std::move(label);
        return r;
    }

    void frame(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            // Time moves before the frame runs, so the first default frame already sees 1/60 s
            // elapsed.
            clock.advance(dt);
            engine.frame();
        }
    }

    // Empties the journal as it returns it, so the next call gives only later entries.
    Journal take() { return std::exchange(journal, {}); }
};

}  // namespace enginetest
