/*
 * Backs the Java lookups with a fixed table of class objects and one state block that they and the
 * bridge share. Work handed to the activity enters a queue in that block. A thread started on the
 * first post drains it, or, in inline mode, whichever thread calls waitIdle or shutdown. Toasts,
 * shared texts and log lines collect in the same block under its mutex, where the front end reads
 * them. Shutdown stops new work first, then lets what is already queued finish.
 */
#include "platform/android_bridge.hpp"

#include <map>
#include <utility>

namespace platform {

namespace detail {

struct AndroidState {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    // True while a runnable executes. It has already left the queue by then, so an empty queue
    // alone does not mean idle.
    bool busy = false;
    bool stopped = false;
    Threads threads = kDefaultThreads;
    std::thread thread;
    std::function<void()> onUiWork;

    std::vector<ShownToast> toasts;
    std::vector<std::string> shared;
    std::vector<ThreadLogLine> logLines;

    // Filled at construction, read-only afterwards.
    std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;

    // The thread starts lazily, so a bridge that is never given work has none. The hook is copied
    // under the lock but called after it is released, because the mutex is not recursive and a
    // hook that calls back into the bridge would deadlock.
    void post(std::function<void()> runnable) {
        std::function<void()> hook;
        {
            const std::lock_guard lock(mutex);
            if (stopped) return;
            queue.push_back(std::move(runnable));
            if (threads == Threads::Real && !thread.joinable()) thread = std::thread([this] { loop(); });
            hook = onUiWork;
        }
        changed.notify_all();
        if (hook) hook();
    }

    void loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopped || !queue.empty(); });
            // The wait ended with nothing queued, so stopped must be set. Testing the queue rather
            // than the flag lets the backlog drain first: with two runnables waiting at shutdown,
            // both run before the thread returns.
            if (queue.empty()) return;
            runFront(lock);
        }
    }

    // Runs the first queued runnable with the lock released.
    void runFront(std::unique_lock<std::mutex>& lock) {
        // The caller must hold the lock and have checked that the queue is not empty. The lock is
        // held again on return.
        std::function<void()> runnable = std::move(queue.front());
        queue.pop_front();
        busy = true;
        lock.unlock();
        std::string failure;
        try {
            runnable();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        lock.lock();
        // An uncaught error would end the app on a phone; here it costs one log line.
        if (!failure.empty()) logLines.push_back({failure, true});
        busy = false;
        changed.notify_all();
    }

    // The inline UI thread's turn: everything queued, including what that queues.
    void runQueued() {
        std::unique_lock lock(mutex);
        while (!queue.empty()) runFront(lock);
    }

    // Also waits for work that running work queues. On the real thread a runnable must not call
    // this: busy stays true until it returns, so the wait would never end.
    void waitIdle() {
        if (threads == Threads::Inline) {
            runQueued();
            return;
        }
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return queue.empty() && !busy; });
    }

    void shutdown() {
        std::thread finishing;
        {
            const std::lock_guard lock(mutex);
            stopped = true;
            // Moved out so that the join happens without the mutex, which the loop needs to
            // finish. A second call, such as the destructor's after an explicit shutdown, finds no
            // thread to join.
            finishing = std::move(thread);
        }
        changed.notify_all();
        if (finishing.joinable()) finishing.join();
        // Since stopped is already set, anything these runnables post is dropped.
        if (threads == Threads::Inline) runQueued();
    }
};

}  // namespace detail

namespace {

class PlayerActivityClass final : public JavaClass {
public:
    explicit PlayerActivityClass(std::shared_ptr<Activity> activity)
        : JavaClass(AndroidBridge::kPlayerActivityClass), activity_(std::move(activity)) {}
    [[nodiscard]] std::shared_ptr<JavaObject> getStaticObject(std::string_view field) const override {
        if (field == AndroidBridge::kCurrentActivityField) return activity_;
        return JavaClass::getStaticObject(field);
    }

private:
    std::shared_ptr<Activity> activity_;
};

class ShareClass final : public JavaClass {
public:
    explicit ShareClass(std::shared_ptr<ShareComponent> instance)
        : JavaClass(AndroidBridge::kShareClass), instance_(std::move(instance)) {}
    [[nodiscard]] std::shared_ptr<JavaObject> getStaticObject(std::string_view field) const override {
        if (field == "instance") return instance_;
        return JavaClass::getStaticObject(field);
    }

private:
    std::shared_ptr<ShareComponent> instance_;
};

}  // namespace

// [SECTION] Classes and objects

int JavaClass::getStaticInt(std::string_view field) const {
    throw JavaError("the class " + name_ + " has no static int field " + std::string(field));
}

std::shared_ptr<JavaObject> JavaClass::getStaticObject(std::string_view field) const {
    throw JavaError("the class " + name_ + " has no static object field " + std::string(field));
}

void Activity::runOnUiThread(std::function<void()> runnable) const {
    // Once the bridge and its state are gone, the runnable is silently dropped.
    if (auto state = state_.lock()) state->post(std::move(runnable));
}

std::shared_ptr<Context> Activity::getApplicationContext() const { return std::make_shared<Context>(); }

// Recorded directly on the calling thread, without passing through the UI queue.
void Toast::show() const {
    auto state = state_.lock();
    if (!state) return;
    const std::lock_guard lock(state->mutex);
    state->toasts.push_back({text_, duration_});
}

int ToastClass::getStaticInt(std::string_view field) const {
    if (field == "LENGTH_SHORT") return kLengthShort;
    if (field == "LENGTH_LONG") return kLengthLong;
    return JavaClass::getStaticInt(field);
}

std::shared_ptr<Toast> ToastClass::makeText(const std::shared_ptr<Context>& context,
                                            const std::shared_ptr<JavaString>& text, int duration) const {
    if (!context) throw JavaError("Toast.makeText needs a context");
    if (!text) throw JavaError("Toast.makeText needs a text");
    return std::make_shared<Toast>(state_, text->text(), duration);
}

void ShareComponent::ShareOnClick(const std::string& text) const {
    auto state = state_.lock();
    if (!state) return;
    const std::lock_guard lock(state->mutex);
    state->shared.push_back(text);
}

// [SECTION] The bridge

AndroidBridge::AndroidBridge(const Device& device, Threads threads)
    : device_(device), state_(std::make_shared<detail::AndroidState>()) {
    state_->threads = threads;
    // The objects receive the state as a weak pointer because the state owns them through its
    // class table. Strong pointers would form a cycle and keep it alive forever.
    auto activity = std::make_shared<Activity>(state_);
    state_->classes[kPlayerActivityClass] = std::make_shared<PlayerActivityClass>(activity);
    state_->classes[kToastClass] = std::make_shared<ToastClass>(state_);
    state_->classes[kShareClass] = std::make_shared<ShareClass>(std::make_shared<ShareComponent>(state_));
}

AndroidBridge::~AndroidBridge() { shutdown(); }

std::shared_ptr<JavaClass> AndroidBridge::findClass(std::string_view name) const {
    if (device_ != Device::Android) throw JavaError("there is no Java bridge on this platform");
    const auto it = state_->classes.find(name);
    if (it == state_->classes.end()) throw JavaError("no Java class named " + std::string(name));
    return it->second;
}

void AndroidBridge::log(std::string line) const {
    const std::lock_guard lock(state_->mutex);
    state_->logLines.push_back({std::move(line), false});
}

// Returns a copy and clears nothing, so each call gives the full list so far.
std::vector<ShownToast> AndroidBridge::toasts() const {
    const std::lock_guard lock(state_->mutex);
    return state_->toasts;
}

std::vector<std::string> AndroidBridge::sharedTexts() const {
    const std::lock_guard lock(state_->mutex);
    return state_->shared;
}

void AndroidBridge::waitIdle() const { state_->waitIdle(); }

std::vector<ThreadLogLine> AndroidBridge::takeLogLines() const {
    const std::lock_guard lock(state_->mutex);
    // Taking and emptying happen under one lock, so a line logged meanwhile is neither lost nor
    // returned twice.
    return std::exchange(state_->logLines, {});
}

void AndroidBridge::setOnUiWork(std::function<void()> hook) {
    const std::lock_guard lock(state_->mutex);
    state_->onUiWork = std::move(hook);
}

void AndroidBridge::shutdown() { state_->shutdown(); }

}  // namespace platform
