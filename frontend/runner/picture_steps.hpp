// The script's pictures: `screen`, `expect screen` / `expect noscreen`, `snapshot`, and
// the two inputs only a played session makes (`typing`, `timescale`). Each is one runStep
// overload; the runner's visitor finds them by overload resolution.
#pragma once

#include "frontend/runner/runner.hpp"

namespace frontend {

void runStep(StepContext& ctx, const script::Screen& c);
void runStep(StepContext& ctx, const script::ExpectScreen& c);
void runStep(StepContext& ctx, const script::Snapshot& c);
void runStep(StepContext& ctx, const script::Typing& c);
void runStep(StepContext& ctx, const script::TimeScale& c);

}  // namespace frontend
