// Routines: waiting code, written as C++20 coroutines and owned by a behaviour.
//
//     engine::Routine LoadScene() {
//         co_await engine::waitForRealSeconds(5);
//         startRoutine(LoadYourAsyncScene());
//     }
//
// A routine runs at once up to its first wait when it is started, and is resumed by
// the engine in step 6 of a later frame: after one frame, after seconds of scaled time
// (which never pass while the time scale is 0), or after seconds of real time.
// Deactivating the owner's object or destroying it stops the routine; its frame is
// destroyed by the engine at a point where it is not running.
#pragma once

#include <coroutine>
#include <exception>
#include <source_location>
#include <string>
#include <utility>

namespace engine {

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

class Routine {
public:
    struct promise_type {
        // The coroutine's own function name, for error messages.
#ifdef __cpp_lib_source_location
        explicit promise_type(std::source_location where = std::source_location::current())
            : function(where.function_name()) {}
#else
        // clang 14 over libstdc++ (the fuzz build) has no std::source_location.
        explicit promise_type(const char* where = __builtin_FUNCTION()) : function(where) {}
#endif

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        const char* function;
        Wait wait;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// "RoutineName" out of a compiler's function signature.
std::string routineName(const char* function);

namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
inline detail::WaitAwaiter nextFrame() { return {{WaitKind::Frame, 0}}; }
// Resume once `seconds` of scaled game time have passed.
inline detail::WaitAwaiter waitForSeconds(double seconds) { return {{WaitKind::ScaledSeconds, seconds}}; }
// Resume once `seconds` of real time have passed, whatever the time scale.
inline detail::WaitAwaiter waitForRealSeconds(double seconds) { return {{WaitKind::RealSeconds, seconds}}; }

}  // namespace engine
