// The command model of a scenario script: one plain struct per command and per check,
// all alternatives of one std::variant, so the runner is a single std::visit and the
// compiler points at any command a visitor forgets. The parser fills these from text
// (frontend/script/parser.hpp); nothing here knows the engine. References stay as
// parts (frontend/script/reference.hpp) and values as typed literals, to be resolved
// and converted when the line runs.
//
// A script is a list of Steps: a command and the 1-based line it came from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "frontend/script/literal.hpp"
#include "frontend/script/pattern.hpp"
#include "frontend/script/reference.hpp"

namespace script {

// Floats compared by `expect value` and `expect fill` without `~ TOL`.
constexpr double kDefaultTolerance = 0.0001;
// How long `until scene` waits without `within`, in seconds of real time.
constexpr double kDefaultUntilSeconds = 60.0;

// ---------------------------------------------------------------------------------------
// [SECTION] Application and time

struct Seed {
    std::uint64_t value = 1;
    bool operator==(const Seed&) const = default;
};

enum class PlatformKind { Android, Desktop };

struct Platform {
    PlatformKind kind = PlatformKind::Android;
    bool operator==(const Platform&) const = default;
};

struct StoreInt {
    std::string key;
    std::int32_t value = 0;
    bool operator==(const StoreInt&) const = default;
};

struct StoreString {
    std::string key;
    std::string value;
    bool operator==(const StoreString&) const = default;
};

struct Start {
    std::optional<std::string> scene;  // none: the scene of build index 0
    bool operator==(const Start&) const = default;
};

struct Restart {
    bool operator==(const Restart&) const = default;
};

struct Crash {
    bool operator==(const Crash&) const = default;
};

// `dt S`: the real duration of every later frame; always > 0.
struct Dt {
    double seconds = 0;
    bool operator==(const Dt&) const = default;
};

struct Frame {
    std::int64_t count = 1;
    bool operator==(const Frame&) const = default;
};

struct Wait {
    double seconds = 0;
    bool operator==(const Wait&) const = default;
};

// A failed check when the scene is not active within the time.
struct UntilScene {
    Pattern scene;
    double within = kDefaultUntilSeconds;
    bool operator==(const UntilScene&) const = default;
};

struct Set {
    FieldRef field;
    Literal value;
    bool operator==(const Set&) const = default;
};

// A local date and time already checked for a real calendar date.
struct LocalTime {
    int year = 2030, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    bool operator==(const LocalTime&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Player input

struct Call {
    OperationRef operation;
    std::optional<Literal> argument;
    bool operator==(const Call&) const = default;
};

// A failed check when the object is not shown or its button is not interactable.
struct Click {
    ObjectRef object;
    bool operator==(const Click&) const = default;
};

struct KeyBack {
    bool operator==(const KeyBack&) const = default;
};

struct TypeText {
    ObjectRef object;
    std::string text;
    bool operator==(const TypeText&) const = default;
};

struct Toggle {
    ObjectRef object;
    bool value = false;
    bool operator==(const Toggle&) const = default;
};

struct Slide {
    ObjectRef object;
    double value = 0;
    bool operator==(const Slide&) const = default;
};

enum class PointerEvent { Down, Up, Enter, Exit };

struct Pointer {
    ObjectRef object;
    PointerEvent event = PointerEvent::Down;
    bool operator==(const Pointer&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Platform events: ad networks

struct AdPrimaryInit {
    bool operator==(const AdPrimaryInit&) const = default;
};

enum class PrimaryAdEvent { Loaded, Failed, Opened, Closed };

// Goes to the newest ad object of the unit when the line is read.
struct AdPrimaryEvent {
    std::string unit;
    PrimaryAdEvent event = PrimaryAdEvent::Loaded;
    bool operator==(const AdPrimaryEvent&) const = default;
};

struct AdPrimaryEarned {
    std::string unit;
    double amount = 0;
    std::string type;
    bool operator==(const AdPrimaryEarned&) const = default;
};

// Banner load callbacks of the secondary network.
struct AdSecondaryLoaded {
    std::string placement;
    bool operator==(const AdSecondaryLoaded&) const = default;
};

struct AdSecondaryLoadError {
    std::string placement;
    std::string message;
    bool operator==(const AdSecondaryLoadError&) const = default;
};

// Show-listener callbacks of the last show of a placement.
enum class SecondaryShowEvent { Start, Click, Complete };

struct AdSecondaryShow {
    std::string placement;
    SecondaryShowEvent event = SecondaryShowEvent::Start;
    bool operator==(const AdSecondaryShow&) const = default;
};

struct AdSecondaryShowFailed {
    std::string placement;
    std::string error;
    std::string message;
    bool operator==(const AdSecondaryShowFailed&) const = default;
};

// The result callback of a rewarded show.
enum class SecondaryShowResult { Finished, Skipped, ShowFailed };

struct AdSecondaryResult {
    std::string placement;
    SecondaryShowResult result = SecondaryShowResult::Finished;
    bool operator==(const AdSecondaryResult&) const = default;
};

// `ad auto` / `ad manual`.
struct AdMode {
    bool automatic = false;
    bool operator==(const AdMode&) const = default;
};

struct AdThread {
    bool on = false;
    bool operator==(const AdThread&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Platform events: daily-reward calendar

struct CalendarClaim {
    bool operator==(const CalendarClaim&) const = default;
};

struct CalendarNotify {
    int day = 1;
    bool operator==(const CalendarNotify&) const = default;
};

struct CalendarAmount {
    int day = 1;
    std::int32_t amount = 0;
    bool operator==(const CalendarAmount&) const = default;
};

struct CalendarNextDay {
    bool operator==(const CalendarNextDay&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Platform events: shooter kit

// A failed check when fewer soldiers are alive than asked for.
struct KitKill {
    int count = 1;
    bool operator==(const KitKill&) const = default;
};

struct KitHeadshot {
    int count = 1;
    bool operator==(const KitHeadshot&) const = default;
};

struct KitDie {
    bool operator==(const KitDie&) const = default;
};

struct KitBlast {
    bool operator==(const KitBlast&) const = default;
};

struct KitHp {
    double value = 0;
    bool operator==(const KitHp&) const = default;
};

struct KitGrenade {
    bool operator==(const KitGrenade&) const = default;
};

struct KitSwap {
    int weapon = 0;
    bool operator==(const KitSwap&) const = default;
};

struct KitChooser {
    bool operator==(const KitChooser&) const = default;
};

enum class AimTarget { Enemy, Wall, Nothing };

struct KitAim {
    AimTarget target = AimTarget::Nothing;
    bool operator==(const KitAim&) const = default;
};

enum class PlayerFlag { Running, Unarmed, Aiming, Throwing, Reloading, Swapping, Driving, Scoped };

struct KitFlag {
    PlayerFlag flag = PlayerFlag::Running;
    bool value = false;
    bool operator==(const KitFlag&) const = default;
};

struct KitBot {
    bool on = false;
    bool operator==(const KitBot&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Checks

struct ExpectScene {
    Pattern scene;
    bool operator==(const ExpectScene&) const = default;
};

// The save holds this integer, or a string matching the pattern, under the key.
struct ExpectStore {
    std::string key;
    std::variant<std::int32_t, Pattern> value;
    bool operator==(const ExpectStore&) const = default;
};

struct ExpectStoreAbsent {
    std::string key;
    bool operator==(const ExpectStoreAbsent&) const = default;
};

// A string literal is a pattern; a tolerance is only ever set with a number.
struct ExpectValue {
    FieldRef field;
    Literal value;
    std::optional<double> tolerance;
    bool operator==(const ExpectValue&) const = default;
};

// `expect active` (true) / `expect inactive` (false): the object's own flag.
struct ExpectActive {
    ObjectRef object;
    bool active = true;
    bool operator==(const ExpectActive&) const = default;
};

// `expect shown` / `expect hidden`: active in the hierarchy.
struct ExpectShown {
    ObjectRef object;
    bool shown = true;
    bool operator==(const ExpectShown&) const = default;
};

struct ExpectText {
    ObjectRef object;
    Pattern text;
    bool operator==(const ExpectText&) const = default;
};

// `expect interactable` / `expect disabled`.
struct ExpectInteractable {
    ObjectRef object;
    bool interactable = true;
    bool operator==(const ExpectInteractable&) const = default;
};

struct ExpectFill {
    ObjectRef object;
    double value = 0;
    std::optional<double> tolerance;
    bool operator==(const ExpectFill&) const = default;
};

struct ExpectSprite {
    ObjectRef object;
    Pattern sprite;
    bool operator==(const ExpectSprite&) const = default;
};

struct ExpectColour {
    ObjectRef object;
    std::array<double, 4> rgba{};
    bool operator==(const ExpectColour&) const = default;
};

// `expect enabled` / `expect notenabled`: the animator, else the canvas.
struct ExpectEnabled {
    ObjectRef object;
    bool enabled = true;
    bool operator==(const ExpectEnabled&) const = default;
};

struct ExpectToast {
    Pattern text;
    bool operator==(const ExpectToast&) const = default;
};

struct ExpectNoToast {
    bool operator==(const ExpectNoToast&) const = default;
};

struct ExpectClicks {
    std::int64_t count = 0;
    bool operator==(const ExpectClicks&) const = default;
};

// The four "PATTERN = N" counters.
enum class CountedLines { Log, Sdk, Opened, Shared };

struct ExpectCount {
    CountedLines what = CountedLines::Log;
    Pattern pattern;
    std::int64_t count = 0;
    bool operator==(const ExpectCount&) const = default;
};

struct ExpectVolume {
    double value = 0;
    bool operator==(const ExpectVolume&) const = default;
};

struct ExpectTimeScale {
    double value = 0;
    bool operator==(const ExpectTimeScale&) const = default;
};

struct ExpectQuality {
    int level = 0;
    bool operator==(const ExpectQuality&) const = default;
};

struct ExpectAwake {
    bool operator==(const ExpectAwake&) const = default;
};

struct ExpectQuit {
    bool operator==(const ExpectQuit&) const = default;
};

struct ExpectErrors {
    std::int64_t count = 0;
    bool operator==(const ExpectErrors&) const = default;
};

struct ExpectKitHp {
    double value = 0;
    bool operator==(const ExpectKitHp&) const = default;
};

struct ExpectKitWeapon {
    std::optional<int> weapon;  // none: unarmed
    bool operator==(const ExpectKitWeapon&) const = default;
};

enum class Crosshair { Enemy, Peaceful, Hidden };

struct ExpectKitCrosshair {
    Crosshair crosshair = Crosshair::Hidden;
    bool operator==(const ExpectKitCrosshair&) const = default;
};

struct ExpectKitSoldiers {
    std::int64_t count = 0;
    bool operator==(const ExpectKitSoldiers&) const = default;
};

struct ExpectKitThrowing {
    bool operator==(const ExpectKitThrowing&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Inputs a played session records that the commands above cannot say

// `typing REF TEXT`: the field's text while the player is still typing (onValueChanged
// fires, onEndEdit does not).
struct Typing {
    ObjectRef object;
    std::string text;
    bool operator==(const Typing&) const = default;
};
// `timescale V`: the time scale a front end sets while it holds a mission.
struct TimeScale {
    double value = 1;
    bool operator==(const TimeScale&) const = default;
};
// `kit move X Z`: the move stick's ground direction.
struct KitMove {
    double x = 0, z = 0;
    bool operator==(const KitMove&) const = default;
};
// `kit aimat X Y Z`: the aim on a world point.
struct KitAimAt {
    double x = 0, y = 0, z = 0;
    bool operator==(const KitAimAt&) const = default;
};
// `kit trigger BOOL`: the trigger held or let go.
struct KitTrigger {
    bool held = false;
    bool operator==(const KitTrigger&) const = default;
};
// `kit pull`: one pull of the trigger (a tap fires once).
struct KitPull {
    bool operator==(const KitPull&) const = default;
};
struct KitReload {
    bool operator==(const KitReload&) const = default;
};
// `kit vehicle enter|exit`.
struct KitVehicle {
    bool enter = true;
    bool operator==(const KitVehicle&) const = default;
};
// `kit draw I`: the swap request a weapon key makes while the chooser is closed.
struct KitDraw {
    int weapon = 0;
    bool operator==(const KitDraw&) const = default;
};
// `ad secondary PLACEMENT shown`: the shown callback of the last banner show.
struct AdSecondaryBannerShown {
    std::string placement;
    bool operator==(const AdSecondaryBannerShown&) const = default;
};
// `ad secondary PLACEMENT complete skipped`: a listened show closed before its end.
struct AdSecondarySkipped {
    std::string placement;
    bool operator==(const AdSecondarySkipped&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Pictures

// `screen W H`: the size of the terminal picture later checks and snapshots use.
struct Screen {
    int width = 80, height = 24;
    bool operator==(const Screen&) const = default;
};
// `expect screen PATTERN` (present) / `expect noscreen PATTERN`.
struct ExpectScreen {
    Pattern text;
    bool present = true;
    bool operator==(const ExpectScreen&) const = default;
};
// `snapshot FILE`: .txt the terminal picture, .png the window's.
struct Snapshot {
    std::string file;
    bool operator==(const Snapshot&) const = default;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Output

struct Dump {
    bool operator==(const Dump&) const = default;
};

// ---------------------------------------------------------------------------------------

using Command = std::variant<
    // application and time
    Seed, Platform, StoreInt, StoreString, Start, Restart, Crash, Dt, Frame, Wait, UntilScene, Set, LocalTime,
    // player input
    Call, Click, KeyBack, TypeText, Toggle, Slide, Pointer,
    // ad networks
    AdPrimaryInit, AdPrimaryEvent, AdPrimaryEarned, AdSecondaryLoaded, AdSecondaryLoadError, AdSecondaryShow,
    AdSecondaryShowFailed, AdSecondaryResult, AdMode, AdThread,
    // calendar
    CalendarClaim, CalendarNotify, CalendarAmount, CalendarNextDay,
    // shooter kit
    KitKill, KitHeadshot, KitDie, KitBlast, KitHp, KitGrenade, KitSwap, KitChooser, KitAim, KitFlag, KitBot,
    // checks
    ExpectScene, ExpectStore, ExpectStoreAbsent, ExpectValue, ExpectActive, ExpectShown, ExpectText,
    ExpectInteractable, ExpectFill, ExpectSprite, ExpectColour, ExpectEnabled, ExpectToast, ExpectNoToast,
    ExpectClicks, ExpectCount, ExpectVolume, ExpectTimeScale, ExpectQuality, ExpectAwake, ExpectQuit,
    ExpectErrors, ExpectKitHp, ExpectKitWeapon, ExpectKitCrosshair, ExpectKitSoldiers, ExpectKitThrowing,
    // output
    Dump,
    // recorded inputs, pictures
    Typing, TimeScale, KitMove, KitAimAt, KitTrigger, KitPull, KitReload, KitVehicle, KitDraw,
    AdSecondaryBannerShown, AdSecondarySkipped, Screen, ExpectScreen, Snapshot>;

struct Step {
    int line = 0;  // 1-based, counting blank and comment lines
    Command command;
    bool operator==(const Step&) const = default;
};

struct Script {
    std::string file;
    std::vector<Step> steps;
};

}  // namespace script
