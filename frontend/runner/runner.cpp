/*
 * Runs a parsed script against one session. For each step, run notes the line and hands the
 * command to Visitor, whose overloads drive the session, press a widget or compare a value through
 * check. A check that does not hold is counted and printed and the script goes on, while an
 * exception ends it. Commands without a handler here reach their runStep overload through a
 * template. Wherever frames are run here, clock_ advances by frameSeconds_ before the engine's
 * frame.
 */
#include "frontend/runner/runner.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

#include "engine/widgets.hpp"
#include "frontend/runner/kit_steps.hpp"
#include "frontend/runner/picture_steps.hpp"
#include "frontend/runner/platform_steps.hpp"
#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

// The clip every button click plays; scenes name their click sound so.
constexpr const char* kClickClip = "click";
// A guard against scripts that would run for days: no command runs more frames.
constexpr std::int64_t kMaxFrames = 10'000'000;

std::string quote(const std::string& s) { return "\"" + s + "\""; }

std::string describe(const engine::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return quote(*s);
    return engine::toString(v);
}

// Engine numbers are 32 bits wide, so a literal that does not fit is refused instead of being cut
// down: 3000000000 is above INT32_MAX (2147483647) and throws.
engine::Value toValue(const script::Literal& literal) {
    struct Visitor {
        engine::Value operator()(std::int64_t i) const {
            if (i < INT32_MIN || i > INT32_MAX)
                throw ScriptError(std::to_string(i) + " does not fit a 32-bit integer");
            return {static_cast<int>(i)};
        }
        engine::Value operator()(double d) const {
            // Checked before the cast because converting a double outside float's range is
            // undefined in C++. 1e39 is above the largest float, about 3.4e38, and throws.
            if (std::fabs(d) > std::numeric_limits<float>::max())
                throw ScriptError(script::toString(script::Literal(d)) + " does not fit a float");
            return {static_cast<float>(d)};
        }
        engine::Value operator()(bool b) const { return {b}; }
        engine::Value operator()(const std::string& s) const { return {s}; }
    };
    return std::visit(Visitor{}, literal);
}

const char* fieldKindName(engine::FieldKind kind) {
    switch (kind) {
        case engine::FieldKind::Bool:
            return "a boolean";
        case engine::FieldKind::Int:
            return "an integer";
        case engine::FieldKind::Float:
            return "a float";
        case engine::FieldKind::String:
            return "a string";
        case engine::FieldKind::Ref:
            return "an object";
    }
    // Reached only when kind holds a number that is none of the enumerators.
    return "?";
}

// The value to write into a plain field, converted to its kind.
engine::Value valueForField(const PlainField& field, const script::Literal& literal,
                            const std::string& what) {
    const engine::FieldKind kind = field.info->kind;
    engine::Value v = toValue(literal);
    const engine::ValueKind given = engine::kindOf(v);
    // The one conversion allowed is an integer given for a float field. A floating-point literal
    // does not fit an integer field even when it is whole, and no literal fits a Ref field, so
    // such a field is always refused here.
    const bool fits = (kind == engine::FieldKind::Bool && given == engine::ValueKind::Bool) ||
                      (kind == engine::FieldKind::Int && given == engine::ValueKind::Int) ||
                      (kind == engine::FieldKind::Float &&
                       (given == engine::ValueKind::Float || given == engine::ValueKind::Int)) ||
                      (kind == engine::FieldKind::String && given == engine::ValueKind::String);
    if (!fits) {
        throw ScriptError(what + " is " + fieldKindName(kind) + ", so the value must be " +
                          fieldKindName(kind) + ", not " + script::toString(literal));
    }
    // The integer becomes a real float here because callers rely on the kind: ExpectValue reads
    // the result with std::get<float>, which would throw on an int.
    if (kind == engine::FieldKind::Float) {
        if (const int* i = std::get_if<int>(&v)) return {static_cast<float>(*i)};
    }
    return v;
}

std::string colourText(const engine::Color& c) {
    // %g prints at most six significant digits, so a float takes about 12 characters at its
    // longest, as in -1.17549e-38. Four of them with their spaces fit well within the buffer.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%g %g %g %g", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
    return buffer;
}

}  // namespace

// The session's arguments read options_ and not the parameter, which has been moved from. Members
// are built in the order the class declares them, so options_ must stay declared before session_.
Runner::Runner(Game game, RunOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      session_(std::move(game), clock_, options_.savePath,
               options_.scratchSave ? engine::SaveDurability::Scratch : engine::SaveDurability::Full) {}

Runner::~Runner() = default;

// Handlers that need the live game come through here, so a line placed before 'start' ends the
// script with this message. Handlers that also work without a running application use session_
// directly.
engine::Engine& Runner::engine() {
    if (!session_.running())
        throw ScriptError("the application is not running: add 'start' before this line");
    return session_.engine();
}

// Does not throw when a check fails, so the steps after it still run. A handler whose next action
// depends on the result has to test the condition itself, as Click does. The place printed is the
// file_ and line_ that run set for the current step.
void Runner::check(bool held, const std::string& expected, const std::string& got) {
    if (held) {
        ++passed_;
        return;
    }
    ++failed_;
    // What a check got can come from the save (a key, a player's name in a text widget): its
    // bytes never reach the tester's terminal raw.
    err_ << file_ << ":" << line_ << ": expected " << engine::escapeControls(expected) << ", got "
         << engine::escapeControls(got) << "\n";
}

void Runner::frames(std::int64_t count) {
    // The limit holds for one call, not for the script as a whole: two commands of kMaxFrames
    // frames each are both accepted.
    if (count > kMaxFrames) {
        throw ScriptError("that would run " + std::to_string(count) + " frames; at most " +
                          std::to_string(kMaxFrames) + " at a time");
    }
    // Asked for before the loop, so a count of zero still needs a running application although it
    // runs no frame.
    engine::Engine& e = engine();
    for (std::int64_t i = 0; i < count; ++i) {
        // The clock moves first, so the frame that follows already sees the new time.
        clock_.advance(frameSeconds_);
        e.frame();
    }
}

std::filesystem::path Runner::picturesFolder() const {
    if (!options_.picturesFolder.empty()) return options_.picturesFolder;
    // A script at tests/a.txt gives the folder tests. A bare a.txt has an empty parent path, which
    // becomes "." so that there is a folder to open.
    const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// One handler per command. Platform subjects that do not exist yet are reported as
// such, so a script that needs them stops clearly instead of passing by accident.
struct Runner::Visitor {
    Runner& r;

    // Goes through Runner::engine, so each command that names an object also needs a running
    // application.
    engine::Object& object(const script::ObjectRef& ref) const { return resolveObject(r.engine(), ref); }

    // [SECTION] Application and time
    void operator()(const script::Seed& c) const { r.session_.setSeed(c.value); }
    // Only two devices are told apart: any kind other than Desktop selects Android.
    void operator()(const script::Platform& c) const {
        r.session_.setDevice(c.kind == script::PlatformKind::Desktop ? platform::Device::Desktop
                                                                     : platform::Device::Android);
    }
    // Uses the session's store and not engine(), so the line does not ask for a running
    // application and a script can fill the save before 'start'.
    void operator()(const script::StoreInt& c) const {
        auto& store = r.session_.store();
        store.setInt(c.key, c.value);
        store.flush();
    }
    void operator()(const script::StoreString& c) const {
        auto& store = r.session_.store();
        store.setString(c.key, c.value);
        store.flush();
    }
    void operator()(const script::Start& c) const {
        if (r.session_.running()) throw ScriptError("the application is already running; use 'restart'");
        try {
            r.session_.start(c.scene);
        } catch (const engine::EngineError& e) {
            throw ScriptError(e.what());
        }
    }
    void operator()(const script::Restart&) const {
        if (!r.session_.running()) throw ScriptError("the application is not running: use 'start'");
        r.session_.restart();
    }
    void operator()(const script::Crash&) const {
        if (!r.session_.running()) throw ScriptError("the application is not running: nothing to crash");
        r.session_.crash();
    }
    // Changes the length of the frames run from here on, including how many frames a later 'wait'
    // needs.
    void operator()(const script::Dt& c) const { r.frameSeconds_ = c.seconds; }
    void operator()(const script::Frame& c) const { r.frames(c.count); }
    // Rounds up so that the wait is not shorter than asked, and takes 1e-9 off first so that
    // rounding in the division adds no extra frame: a quotient of 6.0000000000001 runs 6 frames,
    // one of 6.2 runs 7.
    void operator()(const script::Wait& c) const {
        // Counted in floating point first: a long wait at a short frame time is more frames
        // than any integer holds.
        const double count = std::ceil(c.seconds / r.frameSeconds_ - 1e-9);
        // Written as a negated <= so that NaN is refused too, since every comparison with NaN is
        // false. The cast to an integer below is then reached only with a count in range.
        if (!(count <= static_cast<double>(kMaxFrames))) {
            char what[96];
            std::snprintf(what, sizeof what, "'wait %g' at %g s a frame would run %.3g frames", c.seconds,
                          r.frameSeconds_, count);
            throw ScriptError(std::string(what) + "; at most " + std::to_string(kMaxFrames) + " at a time");
        }
        r.frames(static_cast<std::int64_t>(count));
    }
    // The scene is tested before the first frame, so a scene that is already active passes without
    // running one. The 1e-9 absorbs the rounding that builds up in waited: within 1 s at 0.25 s a
    // frame, at most 4 frames run.
    void operator()(const script::UntilScene& c) const {
        engine::Engine& e = r.engine();
        double waited = 0;
        std::int64_t count = 0;
        while (!c.scene.matches(e.activeSceneName()) && waited < c.within - 1e-9) {
            // Counts frames as well as time, since with a very short frame time waited may take
            // too many frames to reach the limit.
            if (++count > kMaxFrames) throw ScriptError("'until scene' would run too many frames");
            r.clock_.advance(r.frameSeconds_);
            e.frame();
            waited += r.frameSeconds_;
        }
        char within[32];
        std::snprintf(within, sizeof within, "%g", c.within);
        // Matched again because the loop ends both on a match and when the time is used up. The
        // last frame may have brought the scene in, and that still passes.
        r.check(c.scene.matches(e.activeSceneName()), "scene " + c.scene.text() + " within " + within + " s",
                "scene " + e.activeSceneName());
    }
    void operator()(const script::Set& c) const {
        // Without a running application a null engine is passed instead of calling engine(), which
        // would throw. A static field needs no instance: its self is null.
        const PlainField field = resolveField(r.session_.running() ? &r.engine() : nullptr, c.field);
        // The value is converted before set is called, so a literal of the wrong kind throws and
        // leaves the field as it was.
        field.info->set(field.self, field.index, valueForField(field, c.value, script::toString(c.field)));
    }
    void operator()(const script::LocalTime& c) const {
        r.clock_.setLocalTime({c.year, c.month, c.day, c.hour, c.minute, c.second});
    }

    // [SECTION] Player input
    void operator()(const script::Call& c) const {
        engine::Engine& e = r.engine();
        const engine::TypeInfo& type = findType(c.operation.className);
        const engine::OpInfo* op = type.findOp(c.operation.operation);
        if (!op) throw ScriptError(type.name + " has no public operation named " + c.operation.operation);
        engine::Behaviour* self = liveInstance(e, type);
        if (!self) throw ScriptError("there is no live instance of " + type.name);
        // A call without an argument gets a default Value, and its kind is compared with the
        // operation's like that of any given argument.
        const engine::Value argument = c.argument ? toValue(*c.argument) : engine::Value{};
        const engine::ValueKind given = engine::kindOf(argument);
        // An integer is accepted for a float operation but is passed on as the int it is.
        // valueForField, by contrast, converts it.
        const bool fits = given == op->argument ||
                          (op->argument == engine::ValueKind::Float && given == engine::ValueKind::Int);
        if (!fits) {
            throw ScriptError(script::toString(c.operation) + " takes " + engine::kindName(op->argument) +
                              ", not " + engine::kindName(given));
        }
        e.callOperation(*self, *op, argument);
    }
    // A press between frames reaches the game after the starts the next frame would run.
    engine::Engine& beforePress() const {
        engine::Engine& e = r.engine();
        e.runStartsBeforeInput();
        return e;
    }
    void operator()(const script::Click& c) const {
        // Comes before the object is looked up, so the reference is resolved and the button tested
        // in the state the pending starts leave behind. The other presses below keep the same
        // order.
        beforePress();
        engine::Object& o = object(c.object);
        auto& button = componentOf<engine::Button>(o, "button", c.object);
        // The message tells two cases apart: "hidden" for an object not active in the hierarchy,
        // and "not interactable" for both a button component that is not enabled and one whose
        // interactable flag is off.
        const bool clickable = o.activeInHierarchy() && button.enabled() && button.interactable;
        r.check(clickable,
                script::toString(c.object) + " to be clickable (shown, with an interactable button)",
                !o.activeInHierarchy() ? "hidden" : "a button that is not interactable");
        // check returns even when it fails, so the press needs its own condition. Otherwise a
        // hidden button would still be clicked.
        if (clickable) button.click();
    }
    void operator()(const script::KeyBack&) const { beforePress().input().press(engine::Key::Back); }
    void operator()(const script::TypeText& c) const {
        beforePress();
        componentOf<engine::InputField>(object(c.object), "text input field", c.object).type(c.text);
    }
    void operator()(const script::Toggle& c) const {
        beforePress();
        componentOf<engine::Toggle>(object(c.object), "toggle", c.object).setIsOn(c.value);
    }
    void operator()(const script::Slide& c) const {
        beforePress();
        componentOf<engine::Slider>(object(c.object), "slider", c.object)
            .setValue(static_cast<float>(c.value));
    }
    void operator()(const script::Pointer& c) const {
        beforePress();
        auto& events = componentOf<engine::PointerEvents>(object(c.object), "pointer events", c.object);
        // The event is carried over by its number, so the script's enum and PointerEvents::Kind
        // must give the same numbers to the same events.
        events.fire(static_cast<engine::PointerEvents::Kind>(static_cast<int>(c.event)));
    }

    // Platform events and checks live with their subjects (platform_steps.cpp, kit_steps.cpp).
    template <class C>
    requires requires(StepContext& ctx, const C& c) { runStep(ctx, c); }
    // The constraint limits this overload to commands that have a runStep. A command with neither
    // a handler in this struct nor a runStep makes the std::visit in run fail to compile, so a new
    // command cannot be forgotten.
    void operator()(const C& c) const { runStep(r, c); }

    // [SECTION] Checks
    void operator()(const script::ExpectScene& c) const {
        const std::string& scene = r.engine().activeSceneName();
        r.check(c.scene.matches(scene), "scene " + c.scene.text(), "scene " + scene);
    }
    void operator()(const script::ExpectStore& c) const {
        auto& store = r.session_.store();
        const auto entries = store.entries();
        const engine::SaveValue* held = nullptr;
        // held points into entries, so that local has to live until the checks below are done.
        for (const auto& [key, value] : entries) {
            if (key == c.key) held = &value;
        }
        // A string is quoted and an integer is not, so the message shows a difference of type: an
        // integer 5 prints as 5 and a string as "5". The two do not match each other in the checks
        // below.
        const std::string got = !held ? "nothing"
                                : std::holds_alternative<std::int32_t>(*held)
                                    ? std::to_string(std::get<std::int32_t>(*held))
                                    : quote(std::get<std::string>(*held));
        if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
            const bool holds =
                held && std::holds_alternative<std::int32_t>(*held) && std::get<std::int32_t>(*held) == *i;
            r.check(holds, "store " + c.key + " = " + std::to_string(*i), got);
        } else {
            const auto& pattern = std::get<script::Pattern>(c.value);
            const bool holds = held && std::holds_alternative<std::string>(*held) &&
                               pattern.matches(std::get<std::string>(*held));
            r.check(holds, "store " + c.key + " = " + quote(pattern.text()), got);
        }
    }
    void operator()(const script::ExpectStoreAbsent& c) const {
        auto& store = r.session_.store();
        std::string got = "nothing";
        // This loop only finds the text for the message. Whether the check holds is decided by
        // hasKey.
        for (const auto& [key, value] : store.entries()) {
            if (key != c.key) continue;
            got = std::holds_alternative<std::int32_t>(value) ? std::to_string(std::get<std::int32_t>(value))
                                                              : quote(std::get<std::string>(value));
        }
        r.check(!store.hasKey(c.key), "store " + c.key + " absent", got);
    }
    void operator()(const script::ExpectValue& c) const {
        const PlainField field = resolveField(r.session_.running() ? &r.engine() : nullptr, c.field);
        const engine::Value got = field.get();
        const std::string what = script::toString(c.field);
        const std::string expected = "value " + what + " = " + script::toString(c.value);
        // A string field is matched as a pattern, so it returns before valueForField, which would
        // give a plain value to compare for equality.
        if (field.info->kind == engine::FieldKind::String) {
            const auto* text = std::get_if<std::string>(&c.value);
            if (!text) throw ScriptError(what + " is a string; compare it with a quoted pattern");
            r.check(script::matches(*text, std::get<std::string>(got)), expected, describe(got));
            return;
        }
        const engine::Value want = valueForField(field, c.value, what);
        if (field.info->kind == engine::FieldKind::Float) {
            const double tolerance = c.tolerance.value_or(script::kDefaultTolerance);
            // want has been through the same narrowing to float as the field, so a script's 0.1
            // and a field set to 0.1f differ by exactly 0. The subtraction is done in double, and
            // the 1e-12 leaves a little room at the edge of the tolerance.
            const double diff = std::fabs(static_cast<double>(std::get<float>(got)) - std::get<float>(want));
            r.check(diff <= tolerance + 1e-12, expected, describe(got));
            return;
        }
        r.check(got == want, expected, describe(got));
    }
    void operator()(const script::ExpectActive& c) const {
        engine::Object& o = object(c.object);
        // Looks at the object's own flag, where ExpectShown asks activeInHierarchy. Click uses the
        // latter too, so an object that passes here may still be refused as hidden there.
        r.check(o.activeSelf() == c.active, script::toString(c.object) + (c.active ? " active" : " inactive"),
                o.activeSelf() ? "active" : "inactive");
    }
    void operator()(const script::ExpectShown& c) const {
        engine::Object& o = object(c.object);
        r.check(o.activeInHierarchy() == c.shown,
                script::toString(c.object) + (c.shown ? " shown" : " hidden"),
                o.activeInHierarchy() ? "shown" : "hidden");
    }
    void operator()(const script::ExpectText& c) const {
        engine::Object& o = object(c.object);
        std::string text;
        // A Text is preferred: the input field's own text is read only when the object has no Text
        // component.
        if (auto* t = o.getComponent<engine::Text>()) {
            text = t->text;
        } else if (auto* field = o.getComponent<engine::InputField>()) {
            text = field->text();
        } else {
            throw ScriptError(script::toString(c.object) + " (" + o.name + ") has no text widget");
        }
        r.check(c.text.matches(text), "text " + script::toString(c.object) + " = " + quote(c.text.text()),
                quote(text));
    }
    void operator()(const script::ExpectInteractable& c) const {
        auto& button = componentOf<engine::Button>(object(c.object), "button", c.object);
        r.check(button.interactable == c.interactable,
                script::toString(c.object) + (c.interactable ? " interactable" : " disabled"),
                button.interactable ? "interactable" : "disabled");
    }
    void operator()(const script::ExpectFill& c) const {
        auto& image = componentOf<engine::Image>(object(c.object), "image", c.object);
        const double tolerance = c.tolerance.value_or(script::kDefaultTolerance);
        char expected[64], got[32];
        std::snprintf(expected, sizeof expected, "%g", c.value);
        std::snprintf(got, sizeof got, "%g", static_cast<double>(image.fillAmount()));
        r.check(std::fabs(image.fillAmount() - c.value) <= tolerance + 1e-12,
                "fill " + script::toString(c.object) + " = " + expected, got);
    }
    void operator()(const script::ExpectSprite& c) const {
        auto& image = componentOf<engine::Image>(object(c.object), "image", c.object);
        r.check(c.sprite.matches(image.sprite),
                "sprite " + script::toString(c.object) + " = " + quote(c.sprite.text()), quote(image.sprite));
    }
    void operator()(const script::ExpectColour& c) const {
        engine::Object& o = object(c.object);
        engine::Color colour;
        // The image's colour is taken when the object has both an image and a text.
        if (auto* image = o.getComponent<engine::Image>()) {
            colour = image->color;
        } else if (auto* text = o.getComponent<engine::Text>()) {
            colour = text->color;
        } else {
            throw ScriptError(script::toString(c.object) + " (" + o.name + ") has no image or text widget");
        }
        const float want[4] = {static_cast<float>(c.rgba[0]), static_cast<float>(c.rgba[1]),
                               static_cast<float>(c.rgba[2]), static_cast<float>(c.rgba[3])};
        const float have[4] = {colour.r, colour.g, colour.b, colour.a};
        bool same = true;
        // Each channel has to be within 0.001, alpha included: 0.5 against 0.5005 passes, and 0.5
        // against 0.502 fails the whole colour.
        for (int i = 0; i < 4; ++i) same = same && std::fabs(want[i] - have[i]) <= 0.001f;
        r.check(
            same,
            "colour " + script::toString(c.object) + " = " + colourText({want[0], want[1], want[2], want[3]}),
            colourText(colour));
    }
    void operator()(const script::ExpectEnabled& c) const {
        engine::Object& o = object(c.object);
        // The canvas is looked at only when the object has no animator, so with both present the
        // animator alone decides.
        engine::Component* component = o.getComponent<engine::Animator>();
        if (!component) component = o.getComponent<engine::Canvas>();
        if (!component)
            throw ScriptError(script::toString(c.object) + " (" + o.name + ") has no animator or canvas");
        r.check(component->enabled() == c.enabled,
                script::toString(c.object) + (c.enabled ? " enabled" : " notenabled"),
                component->enabled() ? "enabled" : "not enabled");
    }
    void operator()(const script::ExpectClicks& c) const {
        const std::int64_t total = r.session_.plays(kClickClip);
        const std::int64_t since = total - r.clicksChecked_;
        // Moved on before the check and whatever its result, so each 'expect clicks' counts from
        // the one before. With 3 plays at the first and 5 in total at the second, the second sees
        // 2, even if the first failed.
        r.clicksChecked_ = total;
        r.check(since == c.count, std::to_string(c.count) + " clicks", std::to_string(since));
    }
    void operator()(const script::ExpectCount& c) const {
        std::vector<std::string> lines;
        const char* what = "";
        // Each case picks the list to search and the noun for the message. No mark is kept as it
        // is for clicks, so asking twice counts the same lines again.
        switch (c.what) {
            case script::CountedLines::Log:
                lines = r.session_.logLines();
                what = "log lines";
                break;
            case script::CountedLines::Opened:
                lines = r.session_.openedLinks();
                what = "links opened";
                break;
            case script::CountedLines::Sdk:
                lines = sdkCalls(r);
                what = "ad network calls";
                break;
            case script::CountedLines::Shared:
                lines = sharedTexts(r);
                what = "shared texts";
                break;
        }
        std::int64_t n = 0;
        // Counts lines and not occurrences: a line that matches adds 1 however often the text
        // appears in it.
        for (const auto& line : lines) n += c.pattern.matches(line) ? 1 : 0;
        r.check(n == c.count, std::to_string(c.count) + " " + what + " matching " + quote(c.pattern.text()),
                std::to_string(n));
    }
    void operator()(const script::ExpectVolume& c) const {
        const float v = r.engine().audio().volume;
        r.check(std::fabs(v - c.value) <= script::kDefaultTolerance,
                "volume " + engine::toString(static_cast<float>(c.value)), engine::toString(v));
    }
    void operator()(const script::ExpectTimeScale& c) const {
        const float v = r.engine().time().timeScale;
        // The allowance grows with the value because the scale is stored as a float. 0.1 is held
        // as about 0.1000000015, which is 1.5e-9 off, and the allowance there is about 1e-7. For
        // an expected 0 only the 1e-9 is left.
        r.check(std::fabs(v - c.value) <= 1e-9 + 1e-6 * std::fabs(c.value),
                "timescale " + engine::toString(static_cast<float>(c.value)), engine::toString(v));
    }
    void operator()(const script::ExpectQuality& c) const {
        const int q = r.engine().app().qualityLevel;
        r.check(q == c.level, "quality " + std::to_string(c.level), std::to_string(q));
    }
    void operator()(const script::ExpectAwake&) const {
        r.check(r.engine().app().keepAwake, "the screen kept awake", "a screen allowed to sleep");
    }
    void operator()(const script::ExpectQuit&) const {
        r.check(r.engine().app().quitRequested(), "the application to have asked to quit", "no quit");
    }
    void operator()(const script::ExpectErrors& c) const {
        // Reads the session's running total and leaves it as it is, so a later check includes the
        // errors already counted by an earlier one.
        const std::int64_t n = r.session_.errorCount();
        r.check(n == c.count, std::to_string(c.count) + " errors", std::to_string(n));
    }
    void operator()(const script::Dump&) const { r.dump(); }
};

// Returns 0 when all checks held, 1 when a check failed or the session reports a save loss, and 2
// when an exception stopped the script. A stopped script returns from its catch block, before the
// quit and the totals line.
int Runner::run(const script::Script& script) {
    file_ = script.file;
    try {
        for (const script::Step& step : script.steps) {
            // Set before the command runs, so that both a failed check and the catch blocks below
            // name this step's line.
            line_ = step.line;
            std::visit(Visitor{*this}, step.command);
        }
    } catch (const ScriptError& e) {
        err_ << file_ << ":" << line_ << ": " << engine::escapeControls(e.what()) << "\n";
        return 2;
    } catch (const engine::SaveError& e) {
        err_ << file_ << ":" << line_ << ": " << engine::escapeControls(e.what()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        err_ << file_ << ":" << line_ << ": " << engine::escapeControls(e.what()) << "\n";
        return 2;
    }
    // Comes before saveLoss is read, so a loss noted while quitting is reported as well.
    session_.quit();
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    // A loss gives 1 even when every check held, and its message follows the totals already
    // printed.
    if (!session_.saveLoss().empty()) {
        err_ << file_ << ": " << session_.saveLoss() << "\n";
        return 1;
    }
    return failed_ > 0 ? 1 : 0;
}

}  // namespace frontend
