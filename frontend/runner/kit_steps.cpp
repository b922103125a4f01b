/*
 * Runs the script's shooter-kit commands and checks against live objects found in the current
 * scene. Each step first obtains the player character, which doubles as the test that a kit scene
 * is loaded, then looks up any other object it needs by type. Nothing found is kept between steps,
 * so a scene change needs no reset here. Kit actions that may run game hooks go through act, while
 * plain state such as hp, flags and stick input is written directly. The checks read that same
 * state and report the wanted and the found value as text.
 */
#include "frontend/runner/kit_steps.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "kit/arena.hpp"
#include "kit/enemy_soldier.hpp"
#include "kit/grenade.hpp"
#include "kit/hud_widgets.hpp"
#include "kit/player_bot.hpp"
#include "kit/player_character.hpp"
#include "kit/wall.hpp"
#include "kit/weapon_chooser.hpp"
#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

// The kit's objects are found by type in the running scene, never by a game class: the
// first one in creation order that is active in the hierarchy, or else the first that
// exists (the player waits inactive through the mission's cut scene).
template <class T>
T* findKit(engine::Engine& e) {
    // Remembers the first inactive match while the walk goes on, because an active one later in
    // the list still wins.
    T* inactive = nullptr;
    for (engine::Behaviour* b : e.behaviours()) {
        auto* match = dynamic_cast<T*>(b);
        // An object waiting to be destroyed is still listed among the behaviours, so it is passed
        // over here.
        if (!match || match->object().destroyPending()) continue;
        if (match->object().activeInHierarchy()) return match;
        if (!inactive) inactive = match;
    }
    return inactive;
}

// Gives the player character or throws, so callers can use the reference without a null test. It
// may be inactive: a step that needs the player in play has to test that itself.
kit::PlayerCharacter& player(StepContext& ctx) {
    engine::Engine& e = ctx.engine();
    if (auto* p = findKit<kit::PlayerCharacter>(e)) return *p;
    throw ScriptError(
        "the scene \"" + e.activeSceneName() +
        "\" has no shooter kit (no player character): kit commands and checks need the mission");
}

// Enemy soldiers in play (objects active in the hierarchy), oldest first.
std::vector<engine::Ref<kit::EnemySoldier>> soldiers(engine::Engine& e, bool liveOnly) {
    // Refs are handed out instead of raw pointers because the caller acts on the list, and an
    // action may destroy a soldier that is still waiting in it.
    std::vector<engine::Ref<kit::EnemySoldier>> found;
    for (engine::Behaviour* b : e.behaviours()) {
        auto* s = dynamic_cast<kit::EnemySoldier*>(b);
        // Unlike findKit there is no fallback to inactive objects: a soldier that is not in play
        // is neither killed nor counted.
        if (!s || !s->object().activeInHierarchy() || s->object().destroyPending()) continue;
        if (liveOnly && s->dead) continue;
        found.emplace_back(s);
    }
    return found;
}

// Runs a kit action as a callback of the game would run: an error in a hook becomes a
// logged error line (counted by `expect errors`), and the script goes on.
template <class F>
void act(StepContext& ctx, const char* type, const char* operation, F&& f) {
    // The steps pass lambdas that capture their locals by reference, so the callable must be run
    // before this returns and must not be stored.
    ctx.engine().guarded(type, operation, std::forward<F>(f));
}

// Narrows to float before formatting, so a wanted value from the script and a float read from the
// kit print alike when they are the same float.
std::string number(double v) { return engine::toString(engine::Value(static_cast<float>(v))); }

const char* lookName(kit::CrosshairWidget::Look look) {
    switch (look) {
        case kit::CrosshairWidget::Look::Enemy:
            return "enemy";
        case kit::CrosshairWidget::Look::Peaceful:
            return "peaceful";
        case kit::CrosshairWidget::Look::Hidden:
            return "hidden";
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // when a new look is added and not handled.
    return "?";
}

const char* lookName(script::Crosshair c) {
    switch (c) {
        case script::Crosshair::Enemy:
            return "enemy";
        case script::Crosshair::Peaceful:
            return "peaceful";
        case script::Crosshair::Hidden:
            return "hidden";
    }
    return "?";
}

}  // namespace

// [SECTION] Commands

void runStep(StepContext& ctx, const script::KitKill& c) {
    // Called for its exception alone: without a kit in the scene the step stops here, instead of
    // reporting that there are too few soldiers.
    player(ctx);
    const auto live = soldiers(ctx.engine(), true);
    const bool enough = static_cast<int>(live.size()) >= c.count;
    // All or nothing: asked for 3 with 2 alive, the check fails and nobody is killed.
    ctx.check(enough, std::to_string(c.count) + " live enemy soldiers to kill",
              std::to_string(live.size()) + " live enemy soldiers");
    if (!enough) return;
    for (int i = 0; i < c.count; ++i) {
        // The list was taken before the first kill. A hook run by an earlier death may have
        // removed a later soldier, whose Ref then gives null and is skipped.
        if (kit::EnemySoldier* s = live[static_cast<std::size_t>(i)].get()) {
            act(ctx, "EnemySoldier", "enterDeathState", [s] { s->enterDeathState(); });
        }
    }
}

void runStep(StepContext& ctx, const script::KitHeadshot& c) {
    player(ctx);
    // Dead soldiers still in play are included, so hits can go on landing on a body.
    const auto all = soldiers(ctx.engine(), false);
    ctx.check(!all.empty(), "an enemy soldier to take the head hits", "none in play");
    if (all.empty()) return;
    // One soldier takes every hit: a count of 3 means three reports to the oldest, not one to each
    // of three soldiers.
    const engine::Ref<kit::EnemySoldier>& oldest = all.front();
    for (int i = 0; i < c.count; ++i) {
        act(ctx, "EnemySoldier", "reportHeadHit", [&] { oldest->reportHeadHit(); });
    }
}

void runStep(StepContext& ctx, const script::KitDie&) {
    kit::PlayerCharacter& p = player(ctx);
    // Deals exactly the hp that is left, for example 35 damage at 35 hp, so death comes through
    // the kit's own damage path. The floor of zero keeps a negative hp from becoming negative
    // damage.
    act(ctx, "PlayerCharacter", "takeDamage", [&] { p.takeDamage(std::max(p.hp, 0.0f)); });
}

void runStep(StepContext& ctx, const script::KitBlast&) {
    kit::PlayerCharacter& p = player(ctx);
    // The lookup falls back to an inactive player, so being in play has to be tested before the
    // blast is centred on it.
    if (!p.object().activeInHierarchy()) {
        throw ScriptError(
            "the player character is not in play yet (its object is inactive): no blast can reach it");
    }
    act(ctx, "Grenade", "explode",
        [&] { kit::Arena::of(ctx.engine()).explode(p.position(), kit::kDefaultBlastRadius); });
}

// Sets the field without going through takeDamage, so no damage handling runs, and the value is
// stored as given with no clamping.
void runStep(StepContext& ctx, const script::KitHp& c) { player(ctx).hp = static_cast<float>(c.value); }

void runStep(StepContext& ctx, const script::KitGrenade&) {
    kit::PlayerCharacter& p = player(ctx);
    act(ctx, "PlayerCharacter", "throwGrenade", [&] { p.throwGrenade(); });
}

void runStep(StepContext& ctx, const script::KitSwap& c) {
    kit::PlayerCharacter& p = player(ctx);
    // The swap goes through the chooser when the scene has one, even an inactive one, since
    // findKit falls back to it. Only a scene without a chooser swaps on the player directly.
    if (auto* chooser = findKit<kit::WeaponChooser>(ctx.engine())) {
        act(ctx, "WeaponChooser", "pick", [&] { chooser->pick(c.weapon); });
    } else {
        act(ctx, "PlayerCharacter", "swapWeapon", [&] { p.swapWeapon(c.weapon); });
    }
}

void runStep(StepContext& ctx, const script::KitChooser&) {
    player(ctx);
    auto* chooser = findKit<kit::WeaponChooser>(ctx.engine());
    // There is no fallback as there is for a swap: opening needs the chooser itself.
    if (!chooser)
        throw ScriptError("the scene \"" + ctx.engine().activeSceneName() + "\" has no weapon chooser");
    act(ctx, "WeaponChooser", "open", [&] { chooser->open(); });
}

void runStep(StepContext& ctx, const script::KitAim& c) {
    kit::PlayerCharacter& p = player(ctx);
    engine::Engine& e = ctx.engine();
    switch (c.target) {
        case script::AimTarget::Enemy: {
            for (engine::Behaviour* b : e.behaviours()) {
                auto* enemy = dynamic_cast<kit::Enemy*>(b);
                // Dead and inactive enemies are passed over, and the first one left is pinned. The
                // return below ends the walk, so later enemies do not replace the target.
                if (!enemy || enemy->dead || !enemy->object().activeInHierarchy()) continue;
                // A limb when it has one: the crosshair looks through a part to its owner.
                engine::Object* arm = enemy->object().findChild("Arm");
                p.pinAim(arm ? arm : &enemy->object());
                return;
            }
            throw ScriptError("there is no live enemy in play to aim at");
        }
        case script::AimTarget::Wall: {
            auto* wall = e.findObjectOfType<kit::Wall>();
            if (!wall) throw ScriptError("there is no wall in play to aim at");
            p.pinAim(&wall->object());
            return;
        }
        case script::AimTarget::Nothing:
            // Null is passed as the target to stand for aiming at nothing.
            p.pinAim(nullptr);
            return;
    }
}

void runStep(StepContext& ctx, const script::KitFlag& c) {
    kit::PlayerCharacter& p = player(ctx);
    // Each case writes one field and leaves the others as they are, so flags set by earlier steps
    // stay set and combinations are built up over several steps. No kit action runs, only the
    // state changes.
    switch (c.flag) {
        case script::PlayerFlag::Running:
            p.running = c.value;
            break;
        case script::PlayerFlag::Unarmed:
            p.unarmed = c.value;
            break;
        case script::PlayerFlag::Aiming:
            p.aiming = c.value;
            break;
        case script::PlayerFlag::Throwing:
            p.throwing = c.value;
            break;
        case script::PlayerFlag::Reloading:
            p.reloading = c.value;
            break;
        case script::PlayerFlag::Swapping:
            p.swapping = c.value;
            break;
        case script::PlayerFlag::Driving:
            p.driving = c.value;
            break;
        case script::PlayerFlag::Scoped:
            p.scoped = c.value;
            break;
    }
}

void runStep(StepContext& ctx, const script::KitBot& c) {
    kit::PlayerCharacter& p = player(ctx);
    auto* bot = p.getComponent<kit::PlayerBot>();
    // Switching off a bot that was never added is a no-op, so a script may do it at any time.
    if (!c.on) {
        if (bot) bot->setEnabled(false);
        return;
    }
    act(ctx, "PlayerBot", "onEnable", [&] {
        // The component is added on first use only. Later steps find it through getComponent and
        // enable the same one again, so the player does not gather several bots.
        if (!bot) bot = &p.object().addComponent<kit::PlayerBot>();
        bot->setEnabled(true);
    });
}

// [SECTION] The controls of a played session, as the terminal's mission view gives them

void runStep(StepContext& ctx, const script::KitMove& c) {
    // The stick has two axes, which go to x and z with the height left at zero: an input of 1 and
    // -1 becomes (1, 0, -1).
    player(ctx).setMoveInput({static_cast<float>(c.x), 0.0f, static_cast<float>(c.z)});
}

void runStep(StepContext& ctx, const script::KitAimAt& c) {
    player(ctx).aimAt({static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)});
}

// Sets whether the trigger is held, as a state that stays until another step changes it; the pull
// step below is a single call instead.
void runStep(StepContext& ctx, const script::KitTrigger& c) { player(ctx).setTrigger(c.held); }

void runStep(StepContext& ctx, const script::KitPull&) { player(ctx).pullTrigger(); }

void runStep(StepContext& ctx, const script::KitReload&) {
    kit::PlayerCharacter& p = player(ctx);
    act(ctx, "PlayerCharacter", "reload", [&] { p.reload(); });
}

void runStep(StepContext& ctx, const script::KitVehicle& c) {
    kit::PlayerCharacter& p = player(ctx);
    if (c.enter) {
        act(ctx, "PlayerCharacter", "enterVehicle", [&] { p.enterVehicle(); });
    } else {
        act(ctx, "PlayerCharacter", "exitVehicle", [&] { p.exitVehicle(); });
    }
}

void runStep(StepContext& ctx, const script::KitDraw& c) {
    kit::PlayerCharacter& p = player(ctx);
    // Calls the player directly even when the scene has a weapon chooser, which is where this
    // differs from the swap step.
    act(ctx, "PlayerCharacter", "swapWeapon", [&] { p.swapWeapon(c.weapon); });
}

// [SECTION] Checks

void runStep(StepContext& ctx, const script::ExpectKitHp& c) {
    const float hp = player(ctx).hp;
    // Compares within a tolerance because hp is a float. The extra 1e-9 keeps a difference right
    // at the tolerance from failing through rounding.
    ctx.check(std::fabs(hp - c.value) <= script::kDefaultTolerance + 1e-9, "kit hp = " + number(c.value),
              number(hp));
}

void runStep(StepContext& ctx, const script::ExpectKitWeapon& c) {
    const kit::PlayerCharacter& p = player(ctx);
    // Two states count as unarmed: the flag being set, or no weapon being drawn. Otherwise the
    // weapon number is used, and both sides are compared as text so one comparison covers numbers
    // and the unarmed case.
    const std::string drawn = p.unarmed || !p.drawnWeapon() ? "unarmed" : std::to_string(p.currentWeapon);
    const std::string wanted = c.weapon ? std::to_string(*c.weapon) : "unarmed";
    ctx.check(drawn == wanted, "kit weapon = " + wanted, drawn);
}

void runStep(StepContext& ctx, const script::ExpectKitCrosshair& c) {
    player(ctx);
    auto* crosshair = findKit<kit::CrosshairWidget>(ctx.engine());
    if (!crosshair)
        throw ScriptError("the scene \"" + ctx.engine().activeSceneName() + "\" has no crosshair");
    // The widget's own look counts only while its object is active. An inactive crosshair is
    // reported as hidden whatever look it holds, since the player would not see it.
    const char* look = crosshair->object().activeInHierarchy() ? lookName(crosshair->look()) : "hidden";
    ctx.check(std::string(look) == lookName(c.crosshair),
              std::string("kit crosshair = ") + lookName(c.crosshair), look);
}

void runStep(StepContext& ctx, const script::ExpectKitSoldiers& c) {
    player(ctx);
    // Live soldiers only, the same selection the kill step draws from, so killing 2 of 5 leaves 3
    // here unless the deaths bring in others.
    const auto live = soldiers(ctx.engine(), true);
    ctx.check(static_cast<std::int64_t>(live.size()) == c.count, "kit soldiers = " + std::to_string(c.count),
              std::to_string(live.size()));
}

void runStep(StepContext& ctx, const script::ExpectKitThrowing&) {
    ctx.check(player(ctx).throwing, "kit throwing (a grenade throw in progress)", "no throw in progress");
}

}  // namespace frontend
