#include "frontend/runner/platform_steps.hpp"

#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

[[noreturn]] void unavailable(const char* what) {
    throw ScriptError(std::string(what) + " are not part of this build yet");
}

}  // namespace

void runStep(StepContext&, const script::AdPrimaryInit&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdPrimaryEvent&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdPrimaryEarned&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdSecondaryLoaded&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdSecondaryLoadError&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdSecondaryShow&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdSecondaryShowFailed&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdSecondaryResult&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdMode&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::AdThread&) { unavailable("the ad networks"); }
void runStep(StepContext&, const script::CalendarClaim&) { unavailable("the daily-reward calendar's commands"); }
void runStep(StepContext&, const script::CalendarNotify&) { unavailable("the daily-reward calendar's commands"); }
void runStep(StepContext&, const script::CalendarAmount&) { unavailable("the daily-reward calendar's commands"); }
void runStep(StepContext&, const script::CalendarNextDay&) { unavailable("the daily-reward calendar's commands"); }
void runStep(StepContext&, const script::ExpectToast&) { unavailable("toast checks"); }
void runStep(StepContext&, const script::ExpectNoToast&) { unavailable("toast checks"); }

std::vector<std::string> sdkCalls(StepContext&) { unavailable("ad network call checks"); }
std::vector<std::string> sharedTexts(StepContext&) { unavailable("share sheet checks"); }

}  // namespace frontend
