/*
 * Turns short requests from the scene builders into engine objects. placed() creates the object
 * with its Layout and active state; the other creating helpers go through it, directly or by way
 * of another helper, and add what makes the object a panel, button, text or picture. The widget
 * helpers return the component, from which object() leads back to the object. Roles are set
 * afterwards on the Layout that placed() left there.
 */
#include "scenes/ui_builder.hpp"

#include "engine/errors.hpp"

namespace scenes {

engine::Object& placed(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                       const std::string& label, bool active) {
    engine::Object& object = e.createObject(name, parent);
    auto& layout = object.addComponent<engine::Layout>();
    layout.x = rect.x;
    layout.y = rect.y;
    layout.width = rect.width;
    layout.height = rect.height;
    layout.label = label;
    object.setActive(active);
    return object;
}

engine::Object& panel(engine::Engine& e, engine::Object* parent, const std::string& name, Rect rect,
                      const std::string& label, bool active) {
    engine::Object& object = placed(e, parent, name, rect, label, active);
    object.addComponent<engine::Image>().sprite = "panel";
    return object;
}

engine::Button& button(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                       const std::string& label) {
    engine::Object& object = placed(e, &parent, name, rect, label);
    object.addComponent<engine::Image>().sprite = "button";
    return object.addComponent<engine::Button>();
}

engine::Text& text(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                   const std::string& content) {
    auto& widget = placed(e, &parent, name, rect, "").addComponent<engine::Text>();
    widget.text = content;
    return widget;
}

engine::Image& image(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                     const std::string& sprite, bool active) {
    auto& widget = placed(e, &parent, name, rect, "", active).addComponent<engine::Image>();
    widget.sprite = sprite;
    return widget;
}

engine::Image& icon(engine::Engine& e, engine::Object& parent, const std::string& name, Rect rect,
                    const std::string& sprite, const std::string& word, bool active) {
    engine::Image& picture = image(e, parent, name, rect, sprite, active);
    // The result is dereferenced unchecked because image() has just made this object through
    // placed(), which gives it a Layout.
    engine::Layout& layout = *picture.object().getComponent<engine::Layout>();
    layout.label = word;
    layout.roles |= engine::Role::Icon;
    return picture;
}

// Roles add up over repeated calls, while a later item replaces the earlier one. Item 0 is a real
// index, so only a negative item leaves the stored one alone. An object without a Layout throws.
engine::Object& withRoles(engine::Object& object, engine::Roles roles, int item) {
    auto* layout = object.getComponent<engine::Layout>();
    if (!layout) throw engine::EngineError("\"" + object.name + "\" has no layout to carry a role");
    layout->roles |= roles;
    if (item >= 0) layout->item = item;
    return object;
}

}  // namespace scenes
