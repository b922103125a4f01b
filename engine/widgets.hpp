// User-interface widgets: plain components that hold what a screen shows and the
// events a player triggers. Front ends draw them from the scene tree and call the
// same entry points a touch would (Button::click, Toggle::setIsOn, ...).
//
// Events hold bindings to public operations by name, resolved through reflection and
// checked when bound, so a misspelt binding fails while the scene is being built.
// An event's operation runs inside the engine's callback boundary.
#pragma once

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

// Where a widget sits on the screen, for the front ends: a rectangle in a 160 x 90
// grid of a landscape phone screen, relative to the parent's rectangle.
class Layout : public Component {
public:
    float x = 0, y = 0, width = 160, height = 90;
    std::string label;
};

}  // namespace engine
