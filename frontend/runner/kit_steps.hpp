// The script's shooter kit commands and checks, run against the kit's objects in the
// mission scene. Each is one runStep overload; the runner's visitor finds them by
// overload resolution.
#pragma once

#include "frontend/runner/runner.hpp"

namespace frontend {

void runStep(StepContext& ctx, const script::KitKill& c);
void runStep(StepContext& ctx, const script::KitHeadshot& c);
void runStep(StepContext& ctx, const script::KitDie& c);
void runStep(StepContext& ctx, const script::KitBlast& c);
void runStep(StepContext& ctx, const script::KitHp& c);
void runStep(StepContext& ctx, const script::KitGrenade& c);
void runStep(StepContext& ctx, const script::KitSwap& c);
void runStep(StepContext& ctx, const script::KitChooser& c);
void runStep(StepContext& ctx, const script::KitAim& c);
void runStep(StepContext& ctx, const script::KitFlag& c);
void runStep(StepContext& ctx, const script::KitBot& c);
// The controls a played session recorded (the move stick, the aim, the trigger, ...).
void runStep(StepContext& ctx, const script::KitMove& c);
void runStep(StepContext& ctx, const script::KitAimAt& c);
void runStep(StepContext& ctx, const script::KitTrigger& c);
void runStep(StepContext& ctx, const script::KitPull& c);
void runStep(StepContext& ctx, const script::KitReload& c);
void runStep(StepContext& ctx, const script::KitVehicle& c);
void runStep(StepContext& ctx, const script::KitDraw& c);
void runStep(StepContext& ctx, const script::ExpectKitHp& c);
void runStep(StepContext& ctx, const script::ExpectKitWeapon& c);
void runStep(StepContext& ctx, const script::ExpectKitCrosshair& c);
void runStep(StepContext& ctx, const script::ExpectKitSoldiers& c);
void runStep(StepContext& ctx, const script::ExpectKitThrowing& c);

}  // namespace frontend
