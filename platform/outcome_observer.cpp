/*
 * Keeps one observer in an atomic pointer, read once per outcome so the null test and the call
 * agree on it.
 */
#include "platform/outcome_observer.hpp"

#include <atomic>

namespace platform {

namespace {
std::atomic<OutcomeObserver*> observer_{nullptr};
}

OutcomeObserver* outcomeObserver() { return observer_.load(); }
void setOutcomeObserver(OutcomeObserver* observer) { observer_.store(observer); }

void tellOutcome(const NetworkOutcome& outcome) {
    if (OutcomeObserver* o = observer_.load()) o->outcome(outcome);
}

}  // namespace platform
