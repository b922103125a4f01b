// Who hears of a player's input where it reaches the game: the widgets' entry points a
// touch makes (Button::click, Toggle::setIsOn, Slider::setValue, InputField::setText and
// type, PointerEvents::fire) and the back key (Input::press). A session recorder listens
// here, so it records what the player did whatever front end turned keys, clicks or
// touches into it.
//
// Only an input that goes through is told (a click on a hidden button is not), and only
// the outermost one: a click whose handler moves a slider is one input. Calls the game
// makes itself during a frame are told too; the observer knows when frames run and
// leaves those out. One observer at a time, on the main thread.
#pragma once

#include <string>

namespace engine {

class Button;
class Toggle;
class Slider;
class InputField;
class PointerEvents;
enum class Key;

class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void clicked(const Button& button) = 0;
    virtual void toggled(const Toggle& toggle, bool on) = 0;
    virtual void slid(const Slider& slider, float value) = 0;
    // The field's text changes while the player is still typing (no end of edit).
    virtual void typing(const InputField& field, const std::string& text) = 0;
    // The typing ends with this text (InputField::type).
    virtual void typed(const InputField& field, const std::string& text) = 0;
    virtual void pointer(const PointerEvents& events, int kind) = 0;
    virtual void keyPressed(Key key) = 0;
};

// The observer told of inputs, or nullptr.
InputObserver* inputObserver();
void setInputObserver(InputObserver* observer);

// Marks one input's call for as long as it lasts; the observer is told only when the
// scope is the outermost one.
class InputScope {
public:
    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;
    // The observer to tell of this input: set, and this is the outermost input.
    [[nodiscard]] InputObserver* observer() const { return outermost_ ? inputObserver() : nullptr; }
    [[nodiscard]] bool outermost() const { return outermost_; }

private:
    bool outermost_;
};

}  // namespace engine
