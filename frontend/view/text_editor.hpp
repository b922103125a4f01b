// Typing into a text field, apart from how it is drawn: Enter (or a character) on a field
// starts typing into it; each key changes the field's text at once (onValueChanged, as a
// phone keyboard does); Enter, Escape, Tab, the up and down arrows or a click elsewhere
// end the typing with InputField::type, which fires onEndEdit. The caret stays at the end
// of the text, as the field's own text is all a phone's keyboard edits.
#pragma once

#include <string>

#include "engine/ref.hpp"
#include "engine/widgets.hpp"
#include "frontend/view/input_event.hpp"

namespace view {

class TextEditor {
public:
    // What a key did while typing.
    enum class Outcome {
        Typed,   // the text changed (or the key did nothing)
        Ended,   // the typing ended with the key
        Handoff  // the typing ended, and the key goes on to the controls (Tab, arrows)
    };

    void start(engine::InputField& field);
    // Ends the typing, giving the field what was typed; nothing when not typing.
    void stop();
    // A key while typing.
    Outcome key(const KeyPress& key);
    // The field was taken out of the scene: the typing is dropped.
    void forget() { field_ = nullptr; }

    [[nodiscard]] engine::InputField* field() const { return field_.get(); }
    [[nodiscard]] bool editing() const { return static_cast<bool>(field_); }
    // What has been typed so far (UTF-8, as the player typed it: draw it safely).
    [[nodiscard]] const std::string& typed() const { return typed_; }
    // Where the caret is, in bytes into typed(): always its end.
    [[nodiscard]] std::size_t caret() const { return typed_.size(); }

private:
    engine::Ref<engine::InputField> field_;
    std::string typed_;
};

}  // namespace view
