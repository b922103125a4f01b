#include "frontend/runner/kit_steps.hpp"

#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

[[noreturn]] void unavailable() { throw ScriptError("the shooter kit's commands and checks are not part of this build yet"); }

}  // namespace

void runStep(StepContext&, const script::KitKill&) { unavailable(); }
void runStep(StepContext&, const script::KitHeadshot&) { unavailable(); }
void runStep(StepContext&, const script::KitDie&) { unavailable(); }
void runStep(StepContext&, const script::KitBlast&) { unavailable(); }
void runStep(StepContext&, const script::KitHp&) { unavailable(); }
void runStep(StepContext&, const script::KitGrenade&) { unavailable(); }
void runStep(StepContext&, const script::KitSwap&) { unavailable(); }
void runStep(StepContext&, const script::KitChooser&) { unavailable(); }
void runStep(StepContext&, const script::KitAim&) { unavailable(); }
void runStep(StepContext&, const script::KitFlag&) { unavailable(); }
void runStep(StepContext&, const script::KitBot&) { unavailable(); }
void runStep(StepContext&, const script::ExpectKitHp&) { unavailable(); }
void runStep(StepContext&, const script::ExpectKitWeapon&) { unavailable(); }
void runStep(StepContext&, const script::ExpectKitCrosshair&) { unavailable(); }
void runStep(StepContext&, const script::ExpectKitSoldiers&) { unavailable(); }
void runStep(StepContext&, const script::ExpectKitThrowing&) { unavailable(); }

}  // namespace frontend
