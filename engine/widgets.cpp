/*
 * Turns input on widgets into calls on bound objects. Binding looks an operation up by name
 * through reflection and keeps a pointer to its entry; firing later calls that entry through the
 * engine. Widget methods that fire an event first tell the input observer, if there is one, then
 * store any new value and fire last, so handlers read the settled state.
 */
#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/input_observer.hpp"

namespace engine {

namespace {

const OpInfo& findBindable(Behaviour& target, const std::string& operation) {
    const OpInfo* op = target.type().findOp(operation);
    if (!op) throw EngineError(target.type().name + " has no public operation named " + operation);
    return *op;
}

}  // namespace

void Event::bind(Behaviour& target, const std::string& operation, Value argument) {
    const OpInfo& op = findBindable(target, operation);
    const ValueKind given = kindOf(argument);
    // An int may stand in for a float, but not the reverse; the stored argument stays an int.
    const bool fits = given == op.argument || (op.argument == ValueKind::Float && given == ValueKind::Int);
    if (!fits) {
        throw EngineError(target.type().name + "." + operation + " takes " + kindName(op.argument) +
                          ", but " + kindName(given) + " was bound");
    }
    bindings_.push_back({Ref<Behaviour>(target), target.type().name, &op, std::move(argument), false});
}

void Event::bindValue(Behaviour& target, const std::string& operation) {
    bindings_.push_back(
        {Ref<Behaviour>(target), target.type().name, &findBindable(target, operation), {}, true});
}

void Event::fire(Engine& engine, const Value& value) const {
    // A binding may change this event's list (a panel rebinding itself): walk a copy.
    const std::vector<Binding> bindings = bindings_;
    for (const Binding& b : bindings) {
        if (Behaviour* target = b.target.get()) {
            engine.callOperation(*target, *b.op, b.passValue ? value : b.argument);
        } else {
            // A destroyed target can no longer give its type, so the error uses the names kept at
            // binding.
            engine.guarded(b.targetType, b.op->name, [] {
                throw NullReferenceError("the object bound to this event has been destroyed");
            });
        }
    }
    for (const auto& listener : listeners_) engine.guarded("Event", "listener", [&] { listener(value); });
}

// NaN (a bar of 0 / 0) reads as empty: std::clamp would let it through.
void Image::setFillAmount(float value) {
    fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    const InputScope input;
    if (InputObserver* o = input.observer()) o->clicked(*this);
    onClick.fire(engine());
    return true;
}

void Toggle::setIsOn(bool value) {
    if (isOn_ == value) return;
    const InputScope input;
    if (InputObserver* o = input.observer()) o->toggled(*this, value);
    // Stored before firing: a handler that sets the same state again returns at the first check
    // instead of recursing.
    isOn_ = value;
    onValueChanged.fire(engine(), Value(value));
}

namespace {

float clampSlider(float v, float lo, float hi) {
    // std::clamp needs lo <= hi, so an inverted range collapses to lo: with 5 and 2, every v gives
    // 5.
    return std::isnan(v) ? lo : std::clamp(v, lo, std::max(lo, hi));
}

}  // namespace

void Slider::setValue(float v) {
    const float clamped = clampSlider(v, minValue, maxValue);
    // Compared after clamping: dragging to 1.5 on a 0..1 slider already at 1 fires nothing.
    if (clamped == value_) return;
    const InputScope input;
    // The observer gets the requested v, while the event carries the clamped value.
    if (InputObserver* o = input.observer()) o->slid(*this, v);
    value_ = clamped;
    onValueChanged.fire(engine(), Value(value_));
}

void Slider::setValueWithoutNotify(float v) { value_ = clampSlider(v, minValue, maxValue); }

namespace {

// Cuts UTF-8 text after `limit` characters (0: no limit).
std::string limitCharacters(const std::string& text, int limit) {
    if (limit <= 0) return text;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes of the form 10xxxxxx continue a character and are not counted. With limit 2, "aéb"
        // is cut at the b, byte 3, leaving "aé" whole.
        if ((byte & 0xC0) != 0x80 && characters++ == limit) return text.substr(0, i);
    }
    return text;
}

}  // namespace

void InputField::type(const std::string& typed) {
    const InputScope input;
    if (InputObserver* o = input.observer()) o->typed(*this, typed);
    setText(typed);
    // Fires even when setText found no change, and carries the cut text rather than what was
    // typed.
    onEndEdit.fire(engine(), Value(text_));
}

void InputField::setText(const std::string& value) {
    std::string limited = limitCharacters(value, characterLimit);
    if (limited == text_) return;
    const InputScope input;
    if (InputObserver* o = input.observer()) o->typing(*this, value);
    text_ = std::move(limited);
    onValueChanged.fire(engine(), Value(text_));
}

void PointerEvents::fire(Kind kind) {
    // The order must match Kind, whose value is the index.
    const Event* events[] = {&onPointerDown, &onPointerUp, &onPointerEnter, &onPointerExit};
    if (!isActiveAndEnabled()) return;
    const InputScope input;
    if (InputObserver* o = input.observer()) o->pointer(*this, static_cast<int>(kind));
    events[static_cast<int>(kind)]->fire(engine());
}

}  // namespace engine
