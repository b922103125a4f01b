// User-interface widgets: plain components that hold what a screen shows and the
// events a player triggers. Front ends draw them from the scene tree and call the
// same entry points a touch would (Button::click, Toggle::setIsOn, ...).
//
// Events hold bindings to public operations by name, resolved through reflection and
// checked when bound, so a misspelt binding fails while the scene is being built.
// An event's operation runs inside the engine's callback boundary.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/reflection.hpp"
#include "engine/value.hpp"

namespace engine {

// A list of bound operations. A binding either passes a fixed argument set in the
// scene, or (passValue) the value the event carries, as a toggle passes its new state.
class Event {
public:
    struct Binding {
        Ref<Behaviour> target;
        std::string targetType;  // for the error line once the target is gone
        const OpInfo* op = nullptr;
        Value argument;
        bool passValue = false;
    };

    // Binds `operation` of `target`; an unknown operation or a wrong argument kind
    // is an EngineError.
    void bind(Behaviour& target, const std::string& operation, Value argument = {});
    // Binds an operation that receives the event's own value.
    void bindValue(Behaviour& target, const std::string& operation);
    // A plain C++ listener (the engine's own widgets and tests use these).
    void listen(std::function<void(const Value&)> listener) { listeners_.push_back(std::move(listener)); }

    // Runs every binding in order, each inside the callback boundary.
    void fire(Engine& engine, const Value& value = {}) const;

    [[nodiscard]] const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<Binding> bindings_;
    std::vector<std::function<void(const Value&)>> listeners_;
};

class Text : public Component {
public:
    std::string text;
    Color color = Color::kWhite;
    int fontSize = 14;
};

class Image : public Component {
public:
    std::string sprite;
    Color color = Color::kWhite;

    [[nodiscard]] float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1, as a fill bar cannot show more than full.
    void setFillAmount(float value);

private:
    float fillAmount_ = 1;
};

struct ColorBlock {
    Color normal = Color::kWhite;
    Color highlighted = Color::kWhite;
    Color pressed = Color::kWhite;
    Color selected = Color::kWhite;
    Color disabled = Color::kWhite;
};

class Button : public Component {
public:
    bool interactable = true;
    ColorBlock colors;
    Event onClick;

    // A press: nothing happens unless the object is active in the hierarchy, the
    // button enabled and interactable. Returns whether the click went through.
    bool click();
};

class Toggle : public Component {
public:
    Event onValueChanged;  // carries the new state (bool)

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value) { isOn_ = value; }

private:
    bool isOn_ = false;
};

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    Event onValueChanged;  // carries the new value (float)

    [[nodiscard]] float value() const { return value_; }
    // Clamped to [minValue, maxValue]; fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);

private:
    float value_ = 0;
};

class InputField : public Component {
public:
    // 0: no limit.
    int characterLimit = 0;
    Event onValueChanged;  // carries the text (string)
    Event onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // As if typed: cut to the character limit (in characters, not bytes), then
    // onValueChanged and onEndEdit fire.
    void type(const std::string& typed);
    void setText(const std::string& value);

private:
    std::string text_;
};

// Pointer events on an object: down, up, enter, exit.
class PointerEvents : public Component {
public:
    enum class Kind { Down, Up, Enter, Exit };
    Event onPointerDown, onPointerUp, onPointerEnter, onPointerExit;

    void fire(Kind kind);
};

// Whether a panel's canvas is drawn at all.
class Canvas : public Component {};

// An animated object; the engine only keeps its switch and the last state asked for.
class Animator : public Component {
public:
    std::string state;
    void play(const std::string& stateName) { state = stateName; }
};

// What a placed object is for, so a front end can draw and drive it without guessing
// from names or captions. An object may have several (a Buy button is the main action
// and shows a price); the scene builders set them where they place the object.
enum class Role : std::uint32_t {
    // Controls: what Enter lands on first, and what Escape presses.
    MainAction = 1u << 0,   // the screen's or panel's main action: its first focus
    Back = 1u << 1,         // the panel's Back, No or Close
    PauseToggle = 1u << 2,  // the mission's pause / resume button
    // Pictures the front ends draw themselves.
    Character = 1u << 3,  // the player's figure; its children with a costume role dress it
    Shirt = 1u << 4,      // a worn item of the figure (`item` is its index)
    Bottom = 1u << 5,
    Shoes = 1u << 6,
    Cap = 1u << 7,
    Glasses = 1u << 8,
    Gloves = 1u << 9,
    GunModel = 1u << 10,      // a gun (`item` is its place in the gun store)
    VehicleModel = 1u << 11,  // a vehicle (`item` is its index)
    Avatar = 1u << 12,        // a profile picture (`item` is its index)
    Icon = 1u << 13,          // a small symbol beside a text: cash, gems, video, lock, tick
    Backdrop = 1u << 14,      // a full-screen background
    Fade = 1u << 15,          // a full-screen fade
    DayCard = 1u << 16,       // a day of the daily reward (`item` is the day, from 0)
    // Bars and numbers.
    Bar = 1u << 17,        // a fill bar (loading, a gun's stat)
    HealthBar = 1u << 18,  // the player's health
    Minimap = 1u << 19,    // the map of the whole yard
    Stick = 1u << 20,      // the phone's move stick
    Crosshair = 1u << 21,  // the aim mark
    Price = 1u << 22,      // a text or button that shows a price
    Counter = 1u << 23,    // a text that counts: cash, gems, kills, ammo, videos
    // Panels.
    SeeThrough = 1u << 24,  // a panel whose background lets what stands behind it show (the
                            // costume studio's stage, where the costume model stands)
    // Controls again: the mission's phone-only toggles, which the keyboard flips by a key.
    AimToggle = 1u << 25,  // aim without firing
    RunToggle = 1u << 26,  // run instead of walking
    // A mark that follows the game's state: a price (or a button that pays one) above the
    // balance it is paid from. The scene sets and clears it; a control with a price text on
    // it that has the mark is marked as well.
    Unaffordable = 1u << 27,
    // The mission's own counters and controls a display draws or hides by what they do.
    KillCounter = 1u << 28,   // the enemies killed of the mission's total ("3/10"); also a Counter
    VehicleEnter = 1u << 29,  // the control that gets the player into the vehicle in reach
    VehicleExit = 1u << 30,   // the control that gets the player out of the one driven
    Supply = 1u << 31,        // a control that uses up what the player carries and shows how
                              // many are left: `item` 0 the health kits, 1 the grenades
};

class Roles {
public:
    constexpr Roles() = default;
    constexpr Roles(Role role)
        : bits_(static_cast<std::uint32_t>(role)) {}  // NOLINT(google-explicit-constructor)
    [[nodiscard]] constexpr bool has(Role role) const {
        return (bits_ & static_cast<std::uint32_t>(role)) != 0;
    }
    [[nodiscard]] constexpr bool any() const { return bits_ != 0; }
    constexpr Roles operator|(Roles other) const { return Roles(bits_ | other.bits_); }
    constexpr Roles& operator|=(Roles other) {
        bits_ |= other.bits_;
        return *this;
    }
    // These roles without those of `other`.
    [[nodiscard]] constexpr Roles without(Roles other) const { return Roles(bits_ & ~other.bits_); }
    // The roles both sets have.
    constexpr Roles operator&(Roles other) const { return Roles(bits_ & other.bits_); }
    friend constexpr bool operator==(Roles, Roles) = default;

private:
    constexpr explicit Roles(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

constexpr Roles operator|(Role a, Role b) { return Roles(a) | Roles(b); }

// Where a widget sits on the screen, for the front ends: a rectangle in a 160 x 90
// grid of a landscape phone screen, relative to the parent's rectangle, with what the
// object is for.
class Layout : public Component {
public:
    float x = 0, y = 0, width = 160, height = 90;
    std::string label;
    Roles roles;
    int item = -1;  // which gun, vehicle, avatar, costume item or day it shows
};

}  // namespace engine
