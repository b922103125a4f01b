// The script's platform events and checks whose subjects are the platform stand-ins:
// the ad networks, the daily-reward calendar, toasts and the share sheet. Each is one
// runStep overload; the runner's visitor finds them by overload resolution.
#pragma once

#include <string>
#include <vector>

#include "frontend/runner/runner.hpp"

namespace frontend {

void runStep(StepContext& ctx, const script::AdPrimaryInit& c);
void runStep(StepContext& ctx, const script::AdPrimaryEvent& c);
void runStep(StepContext& ctx, const script::AdPrimaryEarned& c);
void runStep(StepContext& ctx, const script::AdSecondaryLoaded& c);
void runStep(StepContext& ctx, const script::AdSecondaryLoadError& c);
void runStep(StepContext& ctx, const script::AdSecondaryShow& c);
void runStep(StepContext& ctx, const script::AdSecondaryShowFailed& c);
void runStep(StepContext& ctx, const script::AdSecondaryResult& c);
void runStep(StepContext& ctx, const script::AdMode& c);
void runStep(StepContext& ctx, const script::AdThread& c);
void runStep(StepContext& ctx, const script::CalendarClaim& c);
void runStep(StepContext& ctx, const script::CalendarNotify& c);
void runStep(StepContext& ctx, const script::CalendarAmount& c);
void runStep(StepContext& ctx, const script::CalendarNextDay& c);
void runStep(StepContext& ctx, const script::ExpectToast& c);
void runStep(StepContext& ctx, const script::ExpectNoToast& c);

// The banner's shown callback and a listened show completed early (recorded sessions).
void runStep(StepContext& ctx, const script::AdSecondaryBannerShown& c);
void runStep(StepContext& ctx, const script::AdSecondarySkipped& c);

// The lines `expect sdk` and `expect shared` count, since the start of the script.
std::vector<std::string> sdkCalls(StepContext& ctx);
std::vector<std::string> sharedTexts(StepContext& ctx);

}  // namespace frontend
