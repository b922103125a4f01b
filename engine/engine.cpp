// [SECTION] The frame, the scene loads and the lifecycle of objects and behaviours.
#include "engine/engine.hpp"

#include <algorithm>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

namespace engine {

Engine::Engine(Clock& clock) : clock_(clock) { startReal_ = lastReal_ = clock_.realSeconds(); }

Engine::~Engine() {
    // Without callbacks: an orderly quit calls shutdown() first. Routine frames go
    // first, since they may hold references into objects.
    routines_.clear();
    delayedCalls_.clear();
    roots_.clear();
    PrefsStore::unbindIfBound(store_);
}

// [SECTION] The frame

void Engine::frame() {
    beginFrame();
    // 1. A pending scene switch first, so the whole frame runs in the new scene.
    applySceneSwitch();
    // 2. Behaviours enabled since the last frame start, so every press and callback below finds them started.
    runStarts();
    // 3. Events queued for the main thread (input, network callbacks), before anything reads them.
    input_.beginFrame();
    drainPosted();
    // 4. Fixed physics steps catch up with scaled time, capped by the maximum frame time.
    runPhysics();
    // 5. Per-frame callbacks in creation order, over a snapshot so they may add or remove objects.
    runUpdates();
    // 6. Delayed calls that are due, then routines whose wait is over.
    runDelayedCalls();
    runRoutines();
    // 7. Deferred destruction, then the save store writes out everything this frame changed.
    endFrame();
}

void Engine::beginFrame() {
    const double now = clock_.realSeconds();
    const double real = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime = std::min(static_cast<float>(real), time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = now - startReal_;
    ++time_.frameCount;
}

void Engine::runStarts() {
    snapshot_.swap(startQueue_);
    startQueue_.clear();
    for (Behaviour* b : snapshot_) {
        b->startQueued_ = false;
        if (b->life_ != Behaviour::Life::Created || b->started_ || !b->enableCalled_) continue;
        // Destroyed before it started (its object goes at the end of this frame): it never starts.
        if (b->object().destroyPendingInHierarchy()) continue;
        b->started_ = true;
        ++startsRun_;
        awakeChanged_ = true;
        guarded(b->type().name, "onStart", [b] { b->onStart(); });
    }
    snapshot_.clear();
}

bool Engine::runStartsBeforeInput() {
    if (sceneLoadPending() || startQueue_.empty()) return false;
    const std::int64_t before = startsRun_;
    runStarts();
    return startsRun_ != before;
}

void Engine::runPhysics() {
    const double step = time_.fixedDeltaTime;
    const int maxSteps = std::max(1, static_cast<int>(time_.maximumDeltaTime / time_.fixedDeltaTime));
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < maxSteps) {
        fixedAccumulator_ -= step;
        ++steps;
        runAwake<&Behaviour::onFixedUpdate>("onFixedUpdate");
    }
    if (steps == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Engine::runUpdates() { runAwake<&Behaviour::onUpdate>("onUpdate"); }

template <void (Behaviour::*Callback)()>
void Engine::runAwake(std::string_view operation) {
    if (awakeChanged_) {
        awake_.clear();
        for (Behaviour* b : behaviours_) {
            if (b && b->started_ && b->enableCalled_) awake_.push_back(b);
        }
        awakeChanged_ = false;
    }
    // The awake list changes only above, so callbacks that add or remove objects leave it
    // as it is: no copy is needed.
    const std::vector<Behaviour*>* list = &awake_;
    wokeDuringStep_ = false;
    std::size_t i = 0;
    while (i < list->size()) {
        // Destruction is deferred to step 7, so every pointer in the list is alive; one
        // disabled by an earlier callback of this step is skipped.
        Behaviour* b = (*list)[i++];
        if (!b || !b->started_ || !b->enableCalled_) continue;
        guarded(b->type().name, operation, [b] { (b->*Callback)(); });
        if (wokeDuringStep_) {
            // The callback enabled a started behaviour, which runs in this step when it comes
            // later in creation order: the rest of the step goes over a snapshot of the whole list.
            wokeDuringStep_ = false;
            const auto next = static_cast<std::ptrdiff_t>(std::min(b->slot_ + 1, behaviours_.size()));
            snapshot_.assign(behaviours_.begin() + next, behaviours_.end());
            list = &snapshot_;
            i = 0;
        }
    }
    snapshot_.clear();
}

void Engine::endFrame() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (const Ref<Object>& ref : queue) {
            if (Object* o = ref.get()) destroyNow(*o);
        }
    }
    if (behavioursHaveHoles_) compactBehaviours();
    if (store_) store_->flush();
}

void Engine::shutdown() {
    pendingScene_ = nullptr;
    pendingAsync_.reset();
    while (!roots_.empty()) destroyNow(*roots_.back());
    compactBehaviours();
    routines_.clear();
    delayedCalls_.clear();
    if (store_) store_->save();
}

void Engine::post(std::function<void()> job) {
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(job));
}

void Engine::drainPosted() {
    {
        const std::lock_guard lock(postedMutex_);
        if (posted_.empty()) return;
        draining_.swap(posted_);
    }
    for (auto& job : draining_) guarded("Engine", "main-thread job", job);
    draining_.clear();
}

void Engine::reportError(const std::string& type, std::string_view operation, const char* what) noexcept {
    try {
        log_.error(type + "." + std::string(operation), what);
    } catch (...) {
        // Out of memory while logging: nothing sensible is left to do but go on.
    }
}

void Engine::callOperation(Behaviour& target, const OpInfo& op, const Value& argument) {
    Ref<Behaviour> keep(target);
    guarded(target.type().name, op.name, [&] { op.call(*keep, argument); });
}

// [SECTION] Objects

Object& Engine::createObject(std::string name, Object* parent) {
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& created = *object;
    if (parent) {
        created.parent_ = parent;
        created.transform_.setParent(&parent->transform_, false);
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    created.activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return created;
}

Object& Engine::instantiate(const Template& build, Vector3 position, Quaternion rotation, Object* parent) {
    ++building_;
    Object* root = nullptr;
    try {
        root = &createObject("Clone", parent);
        build(*root);
    } catch (...) {
        --building_;
        if (root) destroyNow(*root);
        throw;
    }
    --building_;
    root->transform_.setPosition(position);
    root->transform_.setRotation(rotation);
    awaken(*root);
    return *root;
}

void Engine::destroy(Object& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.emplace_back(object);
}

Object* Engine::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    auto visit = [&](auto& self, Object& o) -> void {
        if (found || !o.activeInHierarchy_) return;
        if (o.tag == tag) {
            found = &o;
            return;
        }
        for (const auto& c : o.children_) self(self, *c);
    };
    for (const auto& root : roots_) visit(visit, *root);
    return found;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    auto visit = [&](auto& self, Object& o) -> void {
        if (!o.activeInHierarchy_) return;
        if (o.tag == tag) found.push_back(&o);
        for (const auto& c : o.children_) self(self, *c);
    };
    for (const auto& root : roots_) visit(visit, *root);
    return found;
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> all;
    for (const auto& r : roots_) {
        if (!r->kept_) all.push_back(r.get());
    }
    for (const auto& r : roots_) {
        if (r->kept_) all.push_back(r.get());
    }
    return all;
}

std::vector<Behaviour*> Engine::behaviours() const {
    std::vector<Behaviour*> live;
    for (Behaviour* b : behaviours_) {
        if (b) live.push_back(b);
    }
    return live;
}

void Engine::setStore(SaveStore* store) {
    store_ = store;
    PrefsStore::bind(store);
}

// [SECTION] Lifecycle

void Engine::attached(Behaviour& b) {
    b.slot_ = behaviours_.size();
    behaviours_.push_back(&b);
    if (b.object().activeInHierarchy_ && building_ == 0) wake(b);
}

void Engine::compactBehaviours() {
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    behavioursHaveHoles_ = false;
}

void Engine::hierarchyChanged(Object& o) {
    const bool active = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (active == o.activeInHierarchy_) return;
    if (active) {
        activateTree(o);
    } else {
        deactivateTree(o);
    }
}

void Engine::activateTree(Object& o) {
    o.activeInHierarchy_ = true;
    if (building_ == 0) {
        // By index: a callback may add components or children.
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
            if (auto* b = o.components_[i]->asBehaviour()) wake(*b);
        }
    }
    for (std::size_t i = 0; i < o.children_.size() && o.activeInHierarchy_; ++i) {
        Object& c = *o.children_[i];
        if (c.activeSelf_ && !c.activeInHierarchy_) activateTree(c);
    }
}

void Engine::deactivateTree(Object& o) {
    o.activeInHierarchy_ = false;
    // By index: onDisable may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {  // NOLINT(modernize-loop-convert): see above
        if (auto* b = o.components_[i]->asBehaviour()) sleep(*b, true);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {  // NOLINT(modernize-loop-convert): see above
        Object& c = *o.children_[i];
        if (c.activeInHierarchy_) deactivateTree(c);
    }
}

void Engine::wake(Behaviour& b) {
    if (b.life_ == Behaviour::Life::Destroyed) return;
    if (b.life_ == Behaviour::Life::Fresh) {
        b.life_ = Behaviour::Life::Created;
        guarded(b.type().name, "onCreate", [&b] { b.onCreate(); });
        if (!b.object().activeInHierarchy_) return;
    }
    if (b.enabled() && !b.enableCalled_) {
        b.enableCalled_ = true;
        awakeChanged_ = true;
        if (b.started_) wokeDuringStep_ = true;
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.push_back(&b);
        }
        guarded(b.type().name, "onEnable", [&b] { b.onEnable(); });
    }
}

void Engine::sleep(Behaviour& b, bool objectGoing) {
    if (objectGoing) stopRoutines(b);
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    awakeChanged_ = true;
    guarded(b.type().name, "onDisable", [&b] { b.onDisable(); });
}

void Engine::enabledChanged(Behaviour& b) {
    if (b.life_ != Behaviour::Life::Created || !b.object().activeInHierarchy_) return;
    if (b.enabled()) {
        wake(b);
    } else {
        sleep(b, false);
    }
}

void Engine::awaken(Object& root) {
    if (!root.activeInHierarchy_) return;
    for (std::size_t i = 0; i < root.components_.size() && root.activeInHierarchy_; ++i) {
        if (auto* b = root.components_[i]->asBehaviour()) wake(*b);
    }
    for (std::size_t i = 0; i < root.children_.size() && root.activeInHierarchy_; ++i) {
        awaken(*root.children_[i]);
    }
}

void Engine::disableTree(Object& o) {
    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        // By index: onDisable may add components to its own object.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {  // NOLINT(modernize-loop-convert): see above
            if (auto* b = o.components_[i]->asBehaviour()) sleep(*b, true);
        }
    }
    // By index: onDisable may add children.
    for (std::size_t i = 0; i < o.children_.size(); ++i) {  // NOLINT(modernize-loop-convert): see above
        disableTree(*o.children_[i]);
    }
}

void Engine::destroyCallbacks(Object& o) {
    // By index: onDestroy may add components to its own object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {  // NOLINT(modernize-loop-convert): see above
        auto* b = o.components_[i]->asBehaviour();
        if (!b) continue;
        stopRoutines(*b);
        cancelInvoke(*b, nullptr);
        const bool created = b->life_ == Behaviour::Life::Created;
        b->life_ = Behaviour::Life::Destroyed;
        if (created) guarded(b->type().name, "onDestroy", [b] { b->onDestroy(); });
    }
    // By index: onDestroy may add children.
    for (std::size_t i = 0; i < o.children_.size(); ++i) {  // NOLINT(modernize-loop-convert): see above
        destroyCallbacks(*o.children_[i]);
    }
}

void Engine::forget(Object& o) {
    for (const auto& c : o.components_) {
        auto* b = c->asBehaviour();
        if (!b) continue;
        if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) {
            behaviours_[b->slot_] = nullptr;
            behavioursHaveHoles_ = true;
            awakeChanged_ = true;
        }
        std::erase(startQueue_, b);
    }
    for (const auto& c : o.children_) forget(*c);
}

void Engine::destroyNow(Object& o) {
    o.destroyPending_ = true;
    // Disabled callbacks for the whole tree first, then destroyed callbacks: a destroyed
    // callback may still look at its siblings.
    disableTree(o);
    destroyCallbacks(o);
    forget(o);
    compactRoutines();
    auto& siblings = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &o; });
    if (it != siblings.end()) {
        std::unique_ptr<Object> doomed = std::move(*it);
        siblings.erase(it);
    }
}

// [SECTION] Scenes

void Engine::addScene(std::string name, int buildIndex, SceneBuilder build) {
    if (findScene(name)) throw EngineError("the scene table already has a scene named " + name);
    scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

const SceneEntry* Engine::findScene(std::string_view name) const {
    for (const SceneEntry& s : scenes_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const SceneEntry* Engine::findScene(int buildIndex) const {
    for (const SceneEntry& s : scenes_) {
        if (s.buildIndex == buildIndex && buildIndex >= 0) return &s;
    }
    return nullptr;
}

void Engine::loadScene(std::string_view name) {
    const SceneEntry* scene = findScene(name);
    if (!scene) throw EngineError("there is no scene named \"" + std::string(name) + "\"");
    pendingScene_ = scene;
    pendingAsync_.reset();
}

void Engine::loadScene(int buildIndex) {
    const SceneEntry* scene = findScene(buildIndex);
    if (!scene) throw EngineError("there is no scene of build index " + std::to_string(buildIndex));
    loadScene(scene->name);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
    const SceneEntry* scene = findScene(name);
    if (!scene) throw EngineError("there is no scene named \"" + std::string(name) + "\"");
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = scene->name;
    load->startedAt_ = time_.realtimeSinceStartup;
    pendingAsync_ = load;
    return load;
}

void Engine::startScene(std::string_view name) {
    const SceneEntry* scene = findScene(name);
    if (!scene) throw EngineError("there is no scene named \"" + std::string(name) + "\"");
    switchScene(*scene);
}

void Engine::applySceneSwitch() {
    if (pendingScene_) {
        const SceneEntry* scene = pendingScene_;
        pendingScene_ = nullptr;
        switchScene(*scene);
        return;
    }
    if (!pendingAsync_) return;
    // An asynchronous load is "read" over asyncLoadSeconds of real time up to 90%; the
    // remaining step is building the scene. The tolerance absorbs the rounding of summed
    // frame times, so 0.25 + 0.25 s counts as the full half second.
    AsyncLoad& load = *pendingAsync_;
    const double elapsed = time_.realtimeSinceStartup - load.startedAt_;
    if (elapsed + 1e-9 < asyncLoadSeconds) {
        load.progress_ = static_cast<float>(0.9 * elapsed / asyncLoadSeconds);
        return;
    }
    std::shared_ptr<AsyncLoad> keep = std::move(pendingAsync_);
    switchScene(*findScene(keep->scene_));
    keep->progress_ = 1;
    keep->done_ = true;
}

void Engine::switchScene(const SceneEntry& scene) {
    // Copy: the builder may register more scenes, moving the table.
    const SceneEntry entry = scene;
    std::vector<Object*> leaving;
    for (const auto& r : roots_) {
        if (!r->kept_) leaving.push_back(r.get());
    }
    for (Object* o : leaving) destroyNow(*o);
    activeScene_ = {entry.name, entry.buildIndex, {}};
    ++scenesBegun_;
    {
        const std::lock_guard lock(sceneNameMutex_);
        sceneNameForThreads_ = entry.name;
    }
    const std::size_t before = roots_.size();
    ++building_;
    try {
        entry.build(*this);
    } catch (const std::exception& e) {
        reportError("Scene", entry.name, e.what());
    }
    --building_;
    // Created and enabled callbacks once the whole scene exists, so that they may look
    // at any object of it.
    std::vector<Ref<Object>> built;
    for (std::size_t i = before; i < roots_.size(); ++i) built.emplace_back(*roots_[i]);
    for (const Ref<Object>& r : built) {
        if (Object* o = r.get()) awaken(*o);
    }
}

}  // namespace engine
