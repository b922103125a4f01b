// The Android side of the phone, as the game reaches it through the engine's Java
// bridge: classes found by name, their static fields read by name, and the few calls
// the game makes on them. It is a lookup table of a handful of classes, not a Java
// runtime:
//
//   org.vornhelm.player.PlayerActivity   static currentActivity -> Activity
//   android.widget.Toast                 static int LENGTH_SHORT, LENGTH_LONG; makeText
//   com.myplugin.test.ShareClass         static instance -> ShareComponent
//
// The activity's runOnUiThread hands work to a real second thread, the UI thread (or, with
// Threads::Inline, to a queue the main loop runs in waitIdle). What the player would see
// (toasts, the share sheet's texts) is handed to the front end.
// On a desktop build there is no bridge: every lookup fails.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/errors.hpp"
#include "platform/threads.hpp"

namespace platform {

enum class Device { Android, Desktop };

// A failed Java call (no such class, no such field); the engine logs it like any error.
class JavaError : public engine::EngineError {
public:
    using engine::EngineError::EngineError;
};

class JavaObject {
public:
    virtual ~JavaObject() = default;
};

class JavaString final : public JavaObject {
public:
    explicit JavaString(std::string text) : text_(std::move(text)) {}
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

class JavaClass : public JavaObject {
public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& name() const { return name_; }

    // A static field by name; a JavaError when the class has none of that name and kind.
    [[nodiscard]] virtual int getStaticInt(std::string_view field) const;
    [[nodiscard]] virtual std::shared_ptr<JavaObject> getStaticObject(std::string_view field) const;

private:
    std::string name_;
};

namespace detail {
struct AndroidState;
}

class Context final : public JavaObject {};

class Activity final : public JavaObject {
public:
    explicit Activity(std::weak_ptr<detail::AndroidState> state) : state_(std::move(state)) {}

    // Queues the runnable on the UI thread and returns at once.
    void runOnUiThread(std::function<void()> runnable) const;
    [[nodiscard]] std::shared_ptr<Context> getApplicationContext() const;

private:
    std::weak_ptr<detail::AndroidState> state_;
};

class Toast final : public JavaObject {
public:
    Toast(std::weak_ptr<detail::AndroidState> state, std::string text, int duration)
        : state_(std::move(state)), text_(std::move(text)), duration_(duration) {}
    // Puts the toast on screen: the front end gets its text.
    void show() const;

private:
    std::weak_ptr<detail::AndroidState> state_;
    std::string text_;
    int duration_;
};

class ToastClass final : public JavaClass {
public:
    static constexpr int kLengthShort = 0;
    static constexpr int kLengthLong = 1;

    explicit ToastClass(std::weak_ptr<detail::AndroidState> state)
        : JavaClass("android.widget.Toast"), state_(std::move(state)) {}
    [[nodiscard]] int getStaticInt(std::string_view field) const override;
    [[nodiscard]] std::shared_ptr<Toast> makeText(const std::shared_ptr<Context>& context,
                                                  const std::shared_ptr<JavaString>& text,
                                                  int duration) const;

private:
    std::weak_ptr<detail::AndroidState> state_;
};

// The native share component: shows the platform's share sheet for a text.
class ShareComponent final : public JavaObject {
public:
    explicit ShareComponent(std::weak_ptr<detail::AndroidState> state) : state_(std::move(state)) {}
    void ShareOnClick(const std::string& text) const;

private:
    std::weak_ptr<detail::AndroidState> state_;
};

// A log line written off the main thread, waiting for the main thread to write it.
struct ThreadLogLine {
    std::string text;
    bool error = false;  // an error caught on the UI thread
};

// A toast as the front end gets it.
struct ShownToast {
    std::string text;
    int duration = ToastClass::kLengthShort;
};

class AndroidBridge {
public:
    static constexpr const char* kPlayerActivityClass = "org.vornhelm.player.PlayerActivity";
    static constexpr const char* kCurrentActivityField = "currentActivity";
    static constexpr const char* kToastClass = "android.widget.Toast";
    static constexpr const char* kShareClass = "com.myplugin.test.ShareClass";

    explicit AndroidBridge(const Device& device, Threads threads = kDefaultThreads);
    ~AndroidBridge();
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    // [SECTION] What the game calls
    // The class of that name; a JavaError when there is none (or no bridge at all).
    [[nodiscard]] std::shared_ptr<JavaClass> findClass(std::string_view name) const;
    template <class C>
    [[nodiscard]] std::shared_ptr<C> findClass(std::string_view name) const {
        auto found = std::dynamic_pointer_cast<C>(findClass(name));
        if (!found) throw JavaError("the class " + std::string(name) + " does not offer that interface");
        return found;
    }
    // A line for the platform log from a thread other than the main one: the platform
    // writes it on the main thread once the UI thread has settled (see Platform).
    void log(std::string line) const;

    // [SECTION] What the front end reads
    [[nodiscard]] std::vector<ShownToast> toasts() const;
    [[nodiscard]] std::vector<std::string> sharedTexts() const;
    // Waits until the UI thread has run everything queued so far (inline: runs it here).
    void waitIdle() const;
    // Log lines written from other threads, each once.
    [[nodiscard]] std::vector<ThreadLogLine> takeLogLines() const;
    // Called (on the requesting thread) whenever work is queued on the UI thread.
    void setOnUiWork(std::function<void()> hook);
    // Runs what is queued, then stops the UI thread. Later work is dropped.
    void shutdown();

private:
    const Device& device_;
    std::shared_ptr<detail::AndroidState> state_;
};

}  // namespace platform
