/*
 * Keeps a copy of a field's text while it is typed into. Each edit goes to the field and is read
 * back, and stop() hands over the final text and lets go of the field.
 */
#include "frontend/view/text_editor.hpp"

#include "frontend/view/safe_text.hpp"

namespace view {

namespace {

// Drops the last UTF-8 character.
void eraseLast(std::string& s) {
    // Continuation bytes have the form 10xxxxxx and are dropped until a lead byte has gone too:
    // for "é" (C3 A9), A9 goes first and C3 ends the loop.
    while (!s.empty()) {
        const auto byte = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((byte & 0xC0) != 0x80) break;
    }
}

}  // namespace

void TextEditor::start(engine::InputField& field) {
    field_ = engine::Ref<engine::InputField>(&field);
    typed_ = field.text();
}

void TextEditor::stop() {
    if (engine::InputField* field = field_.get()) field->type(typed_);
    field_ = nullptr;
    typed_.clear();
}

TextEditor::Outcome TextEditor::key(const KeyPress& key) {
    engine::InputField* field = field_.get();
    if (!field) return Outcome::Ended;
    switch (key.code) {
        case KeyCode::Char:
            typed_ += toUtf8(std::u32string(1, key.ch));
            break;
        case KeyCode::Backspace:
            eraseLast(typed_);
            break;
        case KeyCode::Enter:
        case KeyCode::Escape:
            stop();
            return Outcome::Ended;
        case KeyCode::Tab:
        case KeyCode::BackTab:
        case KeyCode::Up:
        case KeyCode::Down:
            stop();
            return Outcome::Handoff;
        default:
            // Returns before setText(), so a key that edits nothing does not touch the field.
            return Outcome::Typed;
    }
    field->setText(typed_);
    // The field cuts to its limit (and its listeners may change it): show what it holds.
    typed_ = field->text();
    return Outcome::Typed;
}

}  // namespace view
