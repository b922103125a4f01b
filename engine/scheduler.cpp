// [SECTION] Routines and delayed calls: steps 6 of the frame.
#include <algorithm>

#include "engine/engine.hpp"

namespace engine {

// Cuts at the first '(' before searching backwards, so a "::" inside the parameter types cannot be
// matched. For example, "Routine game::Door::open(std::string)" becomes "Routine
// game::Door::open", then "open". The cut at a space serves free functions: "Routine blink()"
// gives "blink".
std::string routineName(const char* function) {
    std::string_view f(function);
    const auto open = f.find('(');
    if (open != std::string_view::npos) f = f.substr(0, open);
    const auto colon = f.rfind("::");
    if (colon != std::string_view::npos) f = f.substr(colon + 2);
    const auto space = f.rfind(' ');
    if (space != std::string_view::npos) f = f.substr(space + 1);
    return std::string(f);
}

// Runs the routine up to its first suspension before returning, so its opening steps happen inside
// the caller's frame step.
void Engine::startRoutine(Behaviour& owner, Routine routine) {
    if (owner.life_ == Behaviour::Life::Destroyed || !owner.object().activeInHierarchy_) {
        throw EngineError("a routine cannot start on " + owner.object().name +
                          ", which is not active in the hierarchy");
    }
    // Each slot has its own heap allocation, so the reference held during resume stays valid when
    // a nested start makes routines_ grow.
    auto slot = std::make_unique<RoutineSlot>();
    slot->handle = routine.release();
    slot->owner = &owner;
    RoutineSlot& started = *slot;
    routines_.push_back(std::move(slot));
    resume(started);
}

// Runs one stretch of the coroutine, then either frees it or records what it waits for. Calls can
// nest, since a running routine may start another; hence a counter rather than a single flag.
void Engine::resume(RoutineSlot& slot) {
    slot.running = true;
    ++routinesRunning_;
    slot.handle.resume();
    --routinesRunning_;
    slot.running = false;
    auto& promise = slot.handle.promise();
    if (promise.error) {
        const std::exception_ptr error = std::exchange(promise.error, nullptr);
        const std::string where = routineName(promise.function);
        guarded(slot.owner->type().name, where, [&] { std::rethrow_exception(error); });
    }
    // finished may have been set by stopRoutines while the routine was running. Its frame could
    // not be destroyed then, so it is destroyed here, now that control has left it.
    if (slot.finished || slot.handle.done()) {
        slot.finished = true;
        slot.handle.destroy();
        slot.handle = {};
        return;
    }
    // Taking the wait out resets the promise, so an old wait cannot carry over to the next
    // suspension.
    slot.wait = std::exchange(promise.wait, Wait{});
    slot.suspendedInFrame = time_.frameCount;
    switch (slot.wait.kind) {
        case WaitKind::ScaledSeconds:
            slot.until = time_.time + slot.wait.seconds;
            break;
        case WaitKind::RealSeconds:
            slot.until = time_.realtimeSinceStartup + slot.wait.seconds;
            break;
        default:
            break;
    }
}

void Engine::stopRoutines(const Behaviour& owner) {
    for (auto& slot : routines_) {
        if (slot->owner != &owner || slot->finished) continue;
        slot->finished = true;
        // A routine that stops its own object is destroyed once it has suspended.
        if (!slot->running) {
            slot->handle.destroy();
            slot->handle = {};
        }
    }
}

// Erasing a slot while a routine runs could free the one that resume still refers to, so removal
// waits until the count is back to 0.
void Engine::compactRoutines() {
    if (routinesRunning_ == 0) std::erase_if(routines_, [](const auto& slot) { return slot->finished; });
}

void Engine::runRoutines() {
    // By index over the count at the start: routines started now wait for a later frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = *routines_[i];
        // A routine that suspended in frame 10 is eligible from frame 11 at the earliest, even if
        // its wait has already elapsed.
        if (slot.finished || slot.suspendedInFrame >= time_.frameCount) continue;
        bool due = false;
        switch (slot.wait.kind) {
            case WaitKind::None:
            case WaitKind::Frame:
                due = true;
                break;
            case WaitKind::ScaledSeconds:
                due = time_.time >= slot.until;
                break;
            case WaitKind::RealSeconds:
                due = time_.realtimeSinceStartup >= slot.until;
                break;
        }
        if (due) resume(slot);
    }
    compactRoutines();
}

// Queues a call on scaled time. A negative delay counts as 0, and a negative rate means the call
// fires once.
void Engine::invoke(Behaviour& owner, const std::string& operation, double delay, double rate) {
    const OpInfo* op = owner.type().findOp(operation);
    if (!op) throw EngineError(owner.type().name + " has no operation named " + operation + " to call later");
    if (op->argument != ValueKind::None) {
        throw EngineError(owner.type().name + "." + operation +
                          " takes an argument and cannot be called later");
    }
    DelayedCall call;
    call.owner = Ref<Behaviour>(owner);
    call.ownerKey = &owner;
    call.op = op;
    call.due = time_.time + std::max(0.0, delay);
    call.rate = rate;
    call.serial = delayedSerial_++;
    delayedCalls_.push_back(std::move(call));
}

// A null operation cancels all of the owner's calls. Entries are only marked, because erasing here
// would shift the list while runDelayedCalls may be working through it.
void Engine::cancelInvoke(const Behaviour& owner, const std::string* operation) {
    for (DelayedCall& call : delayedCalls_) {
        if (call.ownerKey == &owner && (!operation || call.op->name == *operation)) call.finished = true;
    }
}

bool Engine::isInvoking(const Behaviour& owner, const std::string& operation) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
        return !call.finished && call.ownerKey == &owner && call.op->name == operation;
    });
}

// Collects the due calls as keys first, then looks each one up again before firing, because an
// earlier call may have grown the list or cancelled a later entry.
void Engine::runDelayedCalls() {
    if (delayedCalls_.empty()) return;
    // Calls queued during this step wait for the next frame; each call fires at most once a frame.
    const std::uint64_t limit = delayedSerial_;
    auto& order = dueCalls_;
    order.clear();
    for (const DelayedCall& call : delayedCalls_) {
        if (!call.finished && call.serial < limit && call.due <= time_.time)
            order.emplace_back(call.due, call.serial);
    }
    // Pairs sort by due time, then by queueing order: (1.0, 7), (0.5, 9), (1.0, 3) run as 9, 3, 7.
    std::sort(order.begin(), order.end());
    for (const auto& [due, serial] : order) {
        // The list is in serial order (appended with rising serials, erased in place).
        auto it = std::lower_bound(delayedCalls_.begin(), delayedCalls_.end(), serial,
                                   [](const DelayedCall& c, std::uint64_t s) { return c.serial < s; });
        if (it == delayedCalls_.end() || it->serial != serial || it->finished) continue;
        Behaviour* owner = it->owner.get();
        if (!owner) {
            it->finished = true;
            continue;
        }
        const OpInfo* op = it->op;
        // The entry is updated before the call, so the operation sees its own one-shot as no
        // longer pending and can cancel its own repeat.
        if (it->rate < 0) {
            it->finished = true;
        } else {
            // Adding to the old due time keeps the rhythm: due 2.0 at rate 0.5, fired at 2.1, is
            // next due at 2.5. Fired at 3.2, 2.5 is already past, so the missed repeats are
            // dropped and it becomes due just after 3.2.
            it->due += std::max(it->rate, 0.0);
            if (it->due <= time_.time) it->due = time_.time + 1e-9;
        }
        // The vector may grow inside the call; `it` is not used after it.
        callOperation(*owner, *op, Value{});
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.finished; });
}

}  // namespace engine
