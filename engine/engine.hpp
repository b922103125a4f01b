// The headless engine: owns the scene objects, runs the frame, and holds every facility
// game code reaches through its behaviours (time, scenes, audio, input, random numbers,
// the log, the application's switches, the main-thread queue, the save store).
//
// One Engine is one run of the application. Nothing in it knows the game: scenes come
// from builder functions registered by name, and classes describe themselves through
// reflection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/scenes.hpp"
#include "engine/services.hpp"
#include "engine/time.hpp"

namespace engine {

class SaveStore;

// A template fills a fresh object (and may add children) before it is placed.
using Template = std::function<void(Object& root)>;

class Engine {
public:
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // [SECTION] The frame
    void frame();
    // An orderly quit: every object gets its disabled and destroyed callbacks, then the
    // save store writes out. The engine is empty afterwards.
    void shutdown();

    // [SECTION] Objects
    // A new active object under `parent` (or at the top level of the current scene).
    Object& createObject(std::string name, Object* parent = nullptr);
    // Builds an object from a template at a world position and rotation; its callbacks
    // run once the whole template is built.
    Object& instantiate(const Template& build, Vector3 position, Quaternion rotation,
                        Object* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void destroy(Object& object);
    // The first object active in the hierarchy with the tag, or nullptr.
    [[nodiscard]] Object* findWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // Top-level objects: the current scene's, then those kept across loads.
    [[nodiscard]] std::vector<Object*> roots() const;
    // The same objects in the same order, handed to `visit(Object&)` one by one without
    // making a list: for readers of the whole tree every frame (a front end's drawing).
    // The visitor must not create or destroy top-level objects.
    template <class F>
    void forEachRoot(F&& visit) const {
        for (const auto& r : roots_) {
            if (!r->keptOnLoad()) visit(*r);
        }
        for (const auto& r : roots_) {
            if (r->keptOnLoad()) visit(*r);
        }
    }
    // Every live behaviour in creation order.
    [[nodiscard]] std::vector<Behaviour*> behaviours() const;
    template <class T>
    [[nodiscard]] T* findObjectOfType() const {
        for (Behaviour* b : behaviours_) {
            if (auto* match = dynamic_cast<T*>(b); match && match->object().activeInHierarchy()) return match;
        }
        return nullptr;
    }

    // [SECTION] Scenes
    void addScene(std::string name, int buildIndex, SceneBuilder build);
    [[nodiscard]] const SceneEntry* findScene(std::string_view name) const;
    [[nodiscard]] const SceneEntry* findScene(int buildIndex) const;
    // Replaces the current scene in step 1 of the next frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // Application start: builds the scene now, with its created and enabled callbacks.
    void startScene(std::string_view name);
    // How long an asynchronous load takes to reach 90%, in real seconds.
    double asyncLoadSeconds = 0.5;
    // A load asked for (at once or asynchronously) that has not taken effect yet.
    [[nodiscard]] bool sceneLoadPending() const {
        return pendingScene_ != nullptr || pendingAsync_ != nullptr;
    }
    [[nodiscard]] const std::string& activeSceneName() const { return activeScene_.name; }
    // How many scenes this run has built (the first at the start, one more at each switch):
    // a front end that keeps what it found in a scene knows by it that the scene is new.
    [[nodiscard]] std::uint64_t scenesBegun() const { return scenesBegun_; }
    [[nodiscard]] int activeSceneIndex() const { return activeScene_.buildIndex; }
    // The active scene's name, safe from any thread: what a network callback on its own
    // thread sees as the screen at the moment it reports.
    [[nodiscard]] std::string activeSceneNameFromAnyThread() const {
        const std::lock_guard lock(sceneNameMutex_);
        return sceneNameForThreads_;
    }

    // [SECTION] Facilities
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] Log& log() { return log_; }
    [[nodiscard]] Audio& audio() { return audio_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] Application& app() { return app_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Clock& clock() { return clock_; }
    // The local date and time now, read from the clock at each call (not once a frame):
    // a clock the player changes is seen by the very next read.
    [[nodiscard]] LocalInstant localNow() { return clock_.localNow(); }
    // The save store written out at the end of every frame; also bound to PrefsStore.
    void setStore(SaveStore* store);
    [[nodiscard]] SaveStore* store() const { return store_; }

    // Queues a job for step 3 of the next frame. Safe from any thread: this is how
    // callbacks from other threads reach game logic.
    void post(std::function<void()> job);

    // For a press delivered between frames (a front end's event, a script's click): runs
    // now the started callbacks that step 2 of the next frame would run, so the press
    // reaches behaviours that have started, as one in step 3 does; the next frame then
    // has none of them left to start. While a scene load is pending it does nothing: the
    // next frame may replace the scene those behaviours belong to, and they never start.
    // True when a behaviour started (its start may have changed what is on screen).
    bool runStartsBeforeInput();

    // [SECTION] The callback boundary
    // Runs f; an exception becomes one log line "ERROR: Class.operation: what" and the
    // caller goes on.
    template <class F>
    void guarded(const std::string& type, std::string_view operation, F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            reportError(type, operation, e.what());
        } catch (...) {
            reportError(type, operation, "unknown error");
        }
    }
    // Calls a reflected operation as a bound UI event or a script would.
    void callOperation(Behaviour& target, const OpInfo& op, const Value& argument);

private:
    friend class Object;
    friend class Behaviour;
    friend class Component;
    struct RoutineSlot {
        RoutineSlot() = default;
        RoutineSlot(const RoutineSlot&) = delete;
        RoutineSlot& operator=(const RoutineSlot&) = delete;
        ~RoutineSlot() {
            if (handle) handle.destroy();
        }
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        Wait wait;
        double until = 0;
        std::int64_t suspendedInFrame = 0;
        bool running = false;
        bool finished = false;
    };
    struct DelayedCall {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey = nullptr;
        const OpInfo* op = nullptr;
        double due = 0;
        double rate = -1;  // below 0: once
        std::uint64_t serial = 0;
        bool finished = false;
    };

    void reportError(const std::string& type, std::string_view operation, const char* what) noexcept;

    // Lifecycle
    void attached(Behaviour& b);
    void compactBehaviours();
    void hierarchyChanged(Object& o);
    void activateTree(Object& o);
    void deactivateTree(Object& o);
    void wake(Behaviour& b);
    void sleep(Behaviour& b, bool objectGoing);
    void enabledChanged(Behaviour& b);
    void destroyNow(Object& o);
    void disableTree(Object& o);
    void destroyCallbacks(Object& o);
    void forget(Object& o);
    void awaken(Object& root);

    // Frame steps
    void beginFrame();
    void applySceneSwitch();
    void switchScene(const SceneEntry& scene);
    void drainPosted();
    void runStarts();
    void runPhysics();
    void runUpdates();
    // One callback (onUpdate or onFixedUpdate) on every started, enabled behaviour in
    // creation order; callbacks may add or remove objects meanwhile.
    // (The callback is a template argument so each loop calls it directly.)
    template <void (Behaviour::*Callback)()>
    void runAwake(std::string_view operation);
    void runDelayedCalls();
    void runRoutines();
    void endFrame();

    // Routines and delayed calls
    void startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);
    void resume(RoutineSlot& slot);
    void compactRoutines();
    void invoke(Behaviour& owner, const std::string& operation, double delay, double rate);
    void cancelInvoke(const Behaviour& owner, const std::string* operation);
    [[nodiscard]] bool isInvoking(const Behaviour& owner, const std::string& operation) const;

    Clock& clock_;
    double startReal_ = 0;
    double lastReal_ = 0;
    double fixedAccumulator_ = 0;
    Time time_;
    Log log_;
    Audio audio_;
    Input input_;
    Application app_;
    Random random_;
    SaveStore* store_ = nullptr;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    std::vector<Behaviour*> snapshot_;    // reused by each frame step, so idle frames do not allocate
    // The started, enabled behaviours in creation order, rebuilt only after one of them
    // changed: a scene holds many behaviours on inactive objects (levels not played).
    std::vector<Behaviour*> awake_;
    bool awakeChanged_ = true;
    // A started behaviour was enabled while a step was running over the awake list.
    bool wokeDuringStep_ = false;
    std::vector<Behaviour*> startQueue_;
    std::int64_t startsRun_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    bool behavioursHaveHoles_ = false;
    int building_ = 0;

    std::vector<SceneEntry> scenes_;
    SceneEntry activeScene_;
    std::uint64_t scenesBegun_ = 0;
    // A copy of activeScene_.name for other threads, written under the lock.
    mutable std::mutex sceneNameMutex_;
    std::string sceneNameForThreads_;
    const SceneEntry* pendingScene_ = nullptr;
    std::shared_ptr<AsyncLoad> pendingAsync_;

    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    int routinesRunning_ = 0;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<std::pair<double, std::uint64_t>> dueCalls_;  // reused: (due, serial)
    std::uint64_t delayedSerial_ = 0;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> draining_;
};

}  // namespace engine
